// Editing attributes and writing documents and fragments back as text.
#include "platform/xml/dom_edit.h"

#include <gtest/gtest.h>

#include "platform/core/text.h"

namespace {

using namespace platform::xml;

// Uses EXPECT rather than ASSERT because Google Test's ASSERT macros can only appear in functions
// returning void.
DomDocument Parse(std::u16string_view text) {
  DomDocument document;
  EXPECT_TRUE(CreateDomDocument(&document));
  EXPECT_TRUE(document.loadXML(text));
  return document;
}

TEST(DomEdit, AttributesAreSetReplacedAndRemoved) {
  DomDocument document = Parse(u"<ligne><FR son=\"old\">Oui</FR><US>Yes</US></ligne>");
  DomNode fr = document.selectSingleNode(u"//FR");
  DomNode us = document.selectSingleNode(u"//US");
  // FR's son is replaced, and US gains one.
  EXPECT_TRUE(SetAttribute(fr, u"son", u"0:01.000-0:02.000"));
  // Quotes, angle brackets and an ampersand must be escaped on saving and come back unchanged
  // after reparsing below.
  EXPECT_TRUE(SetAttribute(us, u"son", u"a \"quoted\" <value> & more"));
  EXPECT_EQ(fr.attributes().getNamedItem(u"son").nodeValue(), u"0:01.000-0:02.000");
  EXPECT_TRUE(RemoveAttribute(fr, u"son"));
  EXPECT_TRUE(RemoveAttribute(fr, u"son"));  // already gone
  EXPECT_FALSE(fr.attributes().getNamedItem(u"son"));
  // Item 0 of FR is its text node "Oui", and setting an attribute on it fails.
  EXPECT_FALSE(SetAttribute(fr.childNodes().item(0), u"son", u"x"));  // a text node

  // SaveChildren gives UTF-8, which is turned back into UTF-16 for parsing.
  DomDocument again = Parse(platform::Utf8ToUtf16(SaveChildren(document.documentNode())));
  EXPECT_EQ(again.selectSingleNode(u"//US/@son").nodeValue(), u"a \"quoted\" <value> & more");
  EXPECT_EQ(again.selectSingleNode(u"//FR").text(), u"Oui");
}

TEST(DomEdit, FragmentComesBackWithoutItsWrapperAndWithItsDirectives) {
  const std::u16string fragment =
      u"<ligne><FR>J'ai réservé &amp; payé</FR></ligne>\n<!--include \"Hotels1\" -->\n<ligne><CN>你好</CN></ligne>";
  DomDocument document = Parse(u"<w>" + fragment + u"</w>");
  SetAttribute(document.selectSingleNode(u"//CN"), u"son", u"0:00.100-0:00.900");
  // Saving the element's children leaves out the element's own tags.
  const std::string text = SaveChildren(document.documentElement());
  EXPECT_EQ(text.find("<w>"), std::string::npos);
  EXPECT_NE(text.find("<!--include \"Hotels1\" -->"), std::string::npos);
  EXPECT_NE(text.find("<CN son=\"0:00.100-0:00.900\">你好</CN>"), std::string::npos);
  // Parsed again inside a wrapper, the same nodes come back.
  DomDocument again = Parse(u"<w>" + platform::Utf8ToUtf16(text) + u"</w>");
  // Three children: two ligne elements and the comment. The newlines between them are blank text,
  // which is dropped.
  EXPECT_EQ(again.documentElement().childNodes().length(), 3);
  EXPECT_EQ(again.selectSingleNode(u"//FR").text(), u"J'ai réservé & payé");
}

}  // namespace
