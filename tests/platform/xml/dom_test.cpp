/*
 * Checks the XML document model from parsing to queries. A DomDocument made by CreateDomDocument
 * parses UTF-16 with loadXML or takes over UTF-8 with loadXMLInPlace. Failures are reported
 * through parseError with UTF-16 offsets and lines, and the size of the tree is bounded while
 * parsing. Nodes and lists from selectNodes, selectSingleNode and getElementsByTagName give kinds,
 * names, values and text, and stay readable after their document is reloaded or destroyed. The
 * last test checks the SSE2 and plain forms of the parser's encoding against Utf16ToUtf8 on random
 * text.
 */
#include "platform/xml/dom.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/core/text.h"
#include "platform/xml/parser_text.h"

namespace {

using platform::xml::CreateDomDocument;
using platform::xml::DomDocument;
using platform::xml::DomNode;
using platform::xml::DomNodeList;

// keepPositions asks the parse to record source offsets. The failure message narrows each UTF-16
// unit to a char, so it reads well only for ASCII.
DomDocument Load(std::u16string_view text, bool keepPositions = false) {
  DomDocument doc;
  EXPECT_TRUE(CreateDomDocument(&doc));
  EXPECT_TRUE(doc.loadXML(text, keepPositions)) << std::string(text.begin(), text.end());
  return doc;
}

// Node names in list order, so whole lists can be compared at once.
std::vector<std::u16string> Names(const DomNodeList& list) {
  std::vector<std::u16string> names;
  for (long i = 0; i < list.length(); ++i) names.push_back(list.item(i).nodeName());
  return names;
}

// The root donnees holds three contexte elements: the first has two pages of one FR line each, and
// a comment lies between the second and third. The XML declaration becomes the document node's
// first child.
const char16_t kSample[] =
    u"<?xml version=\"1.0\"?>\n"
    u"<donnees langue=\"CN\">\n"
    u"  <contexte titre=\"hotel\"><page><locuteur><ligne><FR>Bonjour</FR></ligne></locuteur></page>"
    u"<page><locuteur><ligne><FR>Merci</FR></ligne></locuteur></page></contexte>\n"
    u"  <contexte titre=\"gare\"/>\n"
    u"  <!-- between two categories -->\n"
    u"  <contexte titre=\"rue\"/>\n"
    u"</donnees>\n";

TEST(DomParse, ErrorsCarryReasonAndLine) {
  struct Case {
    const char16_t* text;
    long line;
  } cases[] = {
      {u"", 1},
      {u"   ", 1},
      {u"<a>", 1},
      {u"<a/><b/>", 1},
      {u"<r>\n<t>\u4e2d\u6587</t>\n</x>", 3},
      {u"<r>\n<t a=\"1></t>", 2},
  };
  for (const Case& c : cases) {
    DomDocument doc;
    ASSERT_TRUE(CreateDomDocument(&doc));
    EXPECT_FALSE(doc.loadXML(c.text));
    const auto& error = doc.parseError();
    EXPECT_NE(error.errorCode, 0);
    EXPECT_FALSE(error.reason.empty());
    EXPECT_EQ(error.line, c.line) << std::string(c.text, c.text + 3);
    EXPECT_GE(error.linepos, 1);
    EXPECT_FALSE(doc.documentElement());
  }
}

// Millions of empty elements fit in the text a read may give, but their tree would not
// fit in the device: the parse stops once the tree passes kMaxTreeBytes, with the place.
TEST(DomParse, ATreeLargerThanADocumentMayTakeIsRefusedWhileParsing) {
  std::u16string text = u"<r>";
  // Each <y/> is four UTF-16 units, so the text is 8,000,007 units long. A stop position between 4
  // and 8 million shows the parse failed partway, after about a million elements.
  for (int i = 0; i < 2000000; ++i) text += u"<y/>";
  text += u"</r>";
  DomDocument doc;
  ASSERT_TRUE(CreateDomDocument(&doc));
  EXPECT_FALSE(doc.loadXML(text));
  EXPECT_FALSE(doc.documentElement());
  EXPECT_EQ(doc.parseError().errorCode, 101);
  EXPECT_EQ(platform::Utf16ToUtf8(doc.parseError().reason),
            "Too many nodes: the document's tree would take more than 96 MB");
  EXPECT_GT(doc.parseError().filepos, 4000000);
  EXPECT_LT(doc.parseError().filepos, 8000000);
  // The limit is the parse's own: the next document loads as usual.
  EXPECT_TRUE(doc.loadXML(u"<r><y/></r>"));
}

TEST(DomParse, FailedLoadEmptiesTheDocumentAndSuccessClearsTheError) {
  DomDocument doc = Load(u"<a><b/></a>");
  // The failed load drops the earlier tree, so b is no longer found, and the next good load resets
  // errorCode to 0.
  EXPECT_FALSE(doc.loadXML(u"<a>"));
  EXPECT_FALSE(doc.selectSingleNode(u"//b"));
  EXPECT_TRUE(doc.loadXML(u"<c/>"));
  EXPECT_EQ(doc.parseError().errorCode, 0);
  EXPECT_EQ(doc.documentElement().nodeName(), u"c");
}

TEST(DomParse, ErrorOffsetCountsUtf16Characters) {
  // The stray end tag's name stands at the same UTF-16 offset however long the UTF-8 before it.
  struct Case {
    const char16_t* text;
    long filepos;
  } cases[] = {
      {u"<r>abcd</x>", 9}, {u"<r>\u4e2d\u6587\U0001F600</x>", 9}, {u"<r>\u00e9\u00e8\u4e2d\u6587</r></x>", 13}};
  // In the first text, < r > a b c d < / fill offsets 0 to 8 and x is at 9; the two CJK characters
  // and the emoji's surrogate pair fill the same four units as abcd. In the third, é è and the CJK
  // pair end at 6, </r> fills 7 to 10, and x is at 13.
  for (const Case& c : cases) {
    DomDocument doc;
    ASSERT_TRUE(CreateDomDocument(&doc));
    EXPECT_FALSE(doc.loadXML(c.text));
    EXPECT_EQ(doc.parseError().filepos, c.filepos);
    // linepos counts from 1 while filepos counts from 0, so on a single line they differ by one.
    EXPECT_EQ(doc.parseError().linepos, c.filepos + 1);
  }
}

// The program's loader hands its UTF-8 text over: the document keeps it alive itself, its
// strings come out as UTF-16, and errors and the tree's bound are those of loadXML.
TEST(DomParse, Utf8TextIsTakenOverAndParsedInPlace) {
  DomDocument doc;
  ASSERT_TRUE(CreateDomDocument(&doc));
  {
    std::string text = platform::Utf16ToUtf8(kSample) + "<!-- \u00e9t\u00e9 \u5317\u4eac -->";
    ASSERT_TRUE(doc.loadXMLInPlace(std::move(text)));
    EXPECT_TRUE(text.empty());  // NOLINT(bugprone-use-after-move): taken over, not copied
  }
  EXPECT_EQ(Names(doc.selectNodes(u"//contexte")),
            (std::vector<std::u16string>{u"contexte", u"contexte", u"contexte"}));
  EXPECT_EQ(doc.selectSingleNode(u"//page[2]//FR").text(), u"Merci");
  EXPECT_EQ(doc.documentElement().attributes().getNamedItem(u"langue").nodeValue(), u"CN");
  // Item 2 of the document node is the appended comment, after the declaration and the root, given
  // back in UTF-16.
  EXPECT_EQ(doc.documentNode().childNodes().item(2).nodeValue(), u" \u00e9t\u00e9 \u5317\u4eac ");

  std::string manyElements = "<r>";
  for (int i = 0; i < 2000000; ++i) manyElements += "<y/>";
  manyElements += "</r>";
  struct Case {
    std::string text;
    long code;  // 0: any parser error
  } cases[] = {{"<a>", 0}, {"<a/><b/>", 100}, {"", 0}, {std::move(manyElements), 101}};
  // Each failing load follows a successful one, so the empty documentElement shows the earlier
  // tree is dropped. 101 is the same tree-limit code loadXML gives.
  for (Case& c : cases) {
    EXPECT_FALSE(doc.loadXMLInPlace(std::move(c.text)));
    EXPECT_FALSE(doc.documentElement());
    EXPECT_NE(doc.parseError().errorCode, 0);
    if (c.code != 0) {
      EXPECT_EQ(doc.parseError().errorCode, c.code);
    }
    EXPECT_FALSE(doc.parseError().reason.empty());
  }
  EXPECT_TRUE(doc.loadXMLInPlace("<c/>"));  // short enough to be held inside the string
  EXPECT_EQ(doc.documentElement().nodeName(), u"c");
}

TEST(DomParse, UncreatedDocumentRefusesToLoad) {
  DomDocument doc;
  EXPECT_FALSE(doc.loadXML(u"<a/>"));
  EXPECT_FALSE(doc.documentElement());
}

TEST(DomTree, CommentsStaySiblingsAndBlankTextIsDropped) {
  DomDocument doc = Load(kSample);
  const DomNode root = doc.documentElement();
  // Blank text between the children is dropped, while the comment keeps its place among the
  // elements.
  EXPECT_EQ(Names(root.childNodes()),
            (std::vector<std::u16string>{u"contexte", u"contexte", u"#comment", u"contexte"}));
  const DomNode third = doc.selectNodes(u"//donnees/contexte").item(2);
  EXPECT_EQ(third.previousSibling().nodeType(), platform::xml::NODE_COMMENT);
  EXPECT_EQ(third.previousSibling().nodeValue(), u" between two categories ");
  EXPECT_EQ(doc.documentNode().childNodes().item(0).nodeType(), platform::xml::NODE_PROCESSING_INSTRUCTION);
}

TEST(DomTree, NodeKinds) {
  // The type numbers 3, 4, 8, 7 and 1 are the DOM's standard text, CDATA, comment, processing
  // instruction and element kinds. &#20013; becomes U+4E2D, and &amp; in the attribute becomes &.
  DomDocument doc = Load(u"<a x=\"1 &amp; 2\">t&#20013;<![CDATA[<c>]]><!--n--><?p q?><b/></a>");
  const DomNodeList kids = doc.documentElement().childNodes();
  struct Expect {
    int type;
    std::u16string name, value;
  } expected[] = {
      {3, u"#text", u"t\u4e2d"},
      {4, u"#cdata-section", u"<c>"},
      {8, u"#comment", u"n"},
      {7, u"p", u"q"},
      {1, u"b", u""},
  };
  ASSERT_EQ(kids.length(), 5);
  for (long i = 0; i < 5; ++i) {
    EXPECT_EQ(kids.item(i).nodeType(), expected[i].type) << i;
    EXPECT_EQ(kids.item(i).nodeName(), expected[i].name) << i;
    EXPECT_EQ(kids.item(i).nodeValue(), expected[i].value) << i;
  }
  const DomNode attr = doc.documentElement().attributes().getNamedItem(u"x");
  EXPECT_EQ(attr.nodeType(), platform::xml::NODE_ATTRIBUTE);
  EXPECT_EQ(attr.nodeValue(), u"1 & 2");
  // An attribute has no parent, unlike the root element, whose parent is the document node.
  EXPECT_FALSE(attr.parentNode());
  EXPECT_EQ(doc.documentNode().nodeType(), platform::xml::NODE_DOCUMENT);
  EXPECT_EQ(doc.documentElement().parentNode(), doc.documentNode());
  EXPECT_FALSE(kids.item(5));
  EXPECT_FALSE(kids.item(-1));
}

TEST(DomTree, TextIsTheWholeUntrimmedContent) {
  DomDocument doc = Load(u"<FR>  Bon<b>jour</b> <i/> <![CDATA[ x ]]><!--not text--></FR>");
  // The text and CDATA of all descendants are joined. "  Bon" keeps its leading blanks and "jour"
  // follows. The two blank-only runs around <i/> are dropped, " x " comes from the CDATA, and the
  // comment adds nothing.
  EXPECT_EQ(doc.documentElement().text(), u"  Bonjour x ");
  EXPECT_EQ(doc.documentNode().text(), u"  Bonjour x ");
}

TEST(DomTree, Attributes) {
  DomDocument doc = Load(u"<c titre=\"hotel\" locuteur=\"client\"/>");
  const auto attrs = doc.documentElement().attributes();
  ASSERT_EQ(attrs.length(), 2);
  // Attributes keep their source order.
  EXPECT_EQ(attrs.item(1).nodeName(), u"locuteur");
  EXPECT_FALSE(attrs.item(2));
  EXPECT_FALSE(attrs.getNamedItem(u"interlocuteur"));
  EXPECT_FALSE(doc.documentNode().attributes());
}

TEST(DomSelect, PathForms) {
  DomDocument doc = Load(kSample);
  EXPECT_EQ(doc.selectNodes(u"//donnees/contexte").length(), 3);
  const DomNode first = doc.selectSingleNode(u"//donnees/contexte");
  EXPECT_EQ(first.attributes().getNamedItem(u"titre").nodeValue(), u"hotel");
  // Lines of every page of an opener are listed together.
  const DomNodeList lines = first.selectNodes(u"page/locuteur/ligne");
  ASSERT_EQ(lines.length(), 2);
  EXPECT_EQ(lines.item(1).selectSingleNode(u"FR").text(), u"Merci");
  EXPECT_FALSE(lines.item(1).selectSingleNode(u"CN"));
  // A path with no match gives an empty list that still tests true, unlike the result of an
  // invalid expression.
  EXPECT_EQ(doc.selectNodes(u"//donnees/absent").length(), 0);
  EXPECT_TRUE(doc.selectNodes(u"//donnees/absent"));
  EXPECT_EQ(doc.selectSingleNode(u"//donnees/@langue").nodeValue(), u"CN");
}

TEST(DomSelect, InvalidExpressionsFailCleanly) {
  DomDocument doc = Load(kSample);
  // Each of these gives a node and a list that both test false, rather than an error.
  for (const char16_t* bad : {u"//vocabulaire/a b/FR", u"//vocabulaire/[x/FR", u"", u"1 + 1", u"//x/{y}",
                              u"//donnees/contexte[", u"count(//contexte)", u"//\u4e2d\u6587 /"}) {
    EXPECT_FALSE(doc.selectSingleNode(bad));
    EXPECT_FALSE(doc.selectNodes(bad));
  }
}

TEST(DomSelect, ElementsByTagNameInDocumentOrder) {
  DomDocument doc = Load(u"<a><b n=\"1\"><b n=\"2\"/></b><c><b n=\"3\"/></c></a>");
  // Matches come in document order: the outer b, then the b nested in it, then the one under c.
  const DomNodeList bs = doc.getElementsByTagName(u"b");
  ASSERT_EQ(bs.length(), 3);
  for (long i = 0; i < 3; ++i)
    EXPECT_EQ(bs.item(i).attributes().getNamedItem(u"n").nodeValue(), std::u16string(1, u'1' + i));
  // The wildcard counts all five elements, a and c included. Starting from c finds only its own b.
  EXPECT_EQ(doc.getElementsByTagName(u"*").length(), 5);
  EXPECT_EQ(doc.documentElement().selectSingleNode(u"c").getElementsByTagName(u"b").length(), 1);
}

TEST(DomLifetime, NodesAndListsOutliveTheirDocument) {
  DomNode node;
  DomNodeList list;
  {
    DomDocument doc = Load(kSample);
    node = doc.selectSingleNode(u"//contexte/@titre");
    list = doc.selectNodes(u"//FR");
    // Reloading replaces the document's tree, yet node and list below still read the first one,
    // even after the document itself is destroyed.
    ASSERT_TRUE(doc.loadXML(u"<other/>"));
    EXPECT_FALSE(doc.selectSingleNode(u"//FR"));
  }
  EXPECT_EQ(node.nodeValue(), u"hotel");
  ASSERT_EQ(list.length(), 2);
  EXPECT_EQ(list.item(0).text(), u"Bonjour");
  EXPECT_EQ(list.item(0).parentNode().parentNode().nodeName(), u"locuteur");
}

TEST(DomPositions, SourceOffsetsAreUtf16) {
  std::u16string text = u"<r>\n<a>\u4e2d\u6587\U0001F600</a>";
  text += std::u16string(5000, u' ');  // past the first position checkpoint
  text += u"\u00e9<b/></r>";
  DomDocument doc = Load(text, true);
  const DomNode a = doc.selectSingleNode(u"//a");
  const DomNode b = doc.selectSingleNode(u"//b");
  // With positions kept, an element's offset points at its name, one past the <. Here a is at 5,
  // after <r>, the newline and <.
  EXPECT_EQ(text.substr(static_cast<size_t>(a.sourceOffset()), 1), u"a");
  EXPECT_EQ(text.substr(static_cast<size_t>(b.sourceOffset()), 1), u"b");
  EXPECT_EQ(Load(text).selectSingleNode(u"//b").sourceOffset(), -1);
}

// The SSE2 form of the parser's encoding and its plain form, both compiled in every build,
// give the UTF-8 of the text on inputs mixing ASCII runs that cross the sixteen-character
// blocks, markup characters the parser must see as they stand, characters whose low byte is
// ASCII, surrogate pairs, lone surrogates (U+FFFD) and zeros.
TEST(ParserText, VectorAndPlainEncodingsAgree) {
  const std::u16string pieces[] = {u"abcdefghijklmnop",
                                   u"abcdefg",
                                   u"<a b=\"c\">",
                                   u"&amp;",
                                   u"&",
                                   u"<",
                                   u"]]>",
                                   u"'",
                                   u"\u00e9",
                                   u"\u0080",
                                   u"\u07ff",
                                   u"\u0800",
                                   u"\u4100",
                                   u"\uff41",
                                   u"\u5317\u4eac",
                                   u"\U0001F600",
                                   std::u16string(1, u'\xD83D'),
                                   std::u16string(1, u'\xDE00'),
                                   std::u16string(1, u'\0'),
                                   u" "};
  // A fixed seed makes the 400 random texts, of up to 39 pieces each, the same on every run.
  std::mt19937 random(2026);
  for (int round = 0; round < 400; ++round) {
    std::u16string text;
    const int count = static_cast<int>(random() % 40);
    for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
    SCOPED_TRACE(round);

    const std::string expected = platform::Utf16ToUtf8(text);
    for (bool vector : {false, true}) {
      // Starts at 99 so that a size the encoder did not set would not match.
      size_t size = 99;
      const platform::xml::MallocBuffer bytes = platform::xml::EncodeForParser(text, &size, vector);
      ASSERT_TRUE(bytes);
      EXPECT_EQ(std::string(bytes.get(), size), expected) << "vector " << vector;
      // The buffer also holds a zero byte just past size.
      EXPECT_EQ(bytes.get()[size], '\0');
    }
  }
}

}  // namespace
