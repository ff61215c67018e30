/*
 * Tests the phrasebook navigation helpers against one fixed document: sibling and category
 * indexes, LocateLine rebuilding a PageStack from a line, and GetTranslation reading the selected
 * line of one level. The fixture parses kDocument into a new DOM before each test. Find reaches a
 * line through the exact text of its FR element, so each test starts from a node as the helpers
 * would receive it.
 */
#include <gtest/gtest.h>

#include <string>

#include "device/content/document_access.h"
#include "device/content/languages.h"
#include "platform/xml/dom.h"

namespace {

using platform::xml::DomDocument;
using platform::xml::DomNode;

// Three categories with a comment before the third; the second has a line whose
// follow-up page has a line with a follow-up page of its own, and a line whose follow-up
// page stands inside an extra element; the address book is outside every category.
const char16_t kDocument[] =
    uR"(<donnees langue="CN">
  <contexte titre="essentiel"><page><locuteur><ligne><FR>Oui</FR></ligne></locuteur></page></contexte>
  <contexte titre="hotel">
    <page tri="1">
      <locuteur>
        <ligne><FR>Bonjour</FR><CN>Ni hao</CN></ligne>
        <ligne><FR>Je voudrais...</FR>
          <page><locuteur>
            <ligne><FR>une chambre...</FR>
              <page><locuteur>
                <ligne><FR>simple</FR></ligne>
                <ligne><FR>double</FR><CN>Shuang</CN></ligne>
              </locuteur></page>
            </ligne>
          </locuteur></page>
        </ligne>
        <ligne><FR>Il y a...</FR><suite><page><locuteur><ligne><FR>un bruit</FR></ligne></locuteur></page></suite></ligne>
      </locuteur>
      <interlocuteur><ligne><FR>Votre nom ?</FR></ligne><!-- after the last line --></interlocuteur>
    </page>
  </contexte>
  <!-- between the second and third categories -->
  <contexte titre="restaurant"><page><locuteur><ligne><FR>Menu</FR></ligne></locuteur></page></contexte>
  <guide><page><locuteur><ligne><FR>Ambassades</FR></ligne></locuteur></page></guide>
</donnees>)";

class Navigation : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::xml::CreateDomDocument(&doc_));
    ASSERT_TRUE(doc_.loadXML(kDocument));
  }
  // Builds the XPath by pasting the text between single quotes, so a text holding an apostrophe
  // would not match; no text used here has one. It returns the FR element itself, not its ligne.
  DomNode Find(const char16_t* text) const {
    return doc_.selectSingleNode(std::u16string(u"//FR[text()='") + text + u"']");
  }
  DomDocument doc_;
};

TEST_F(Navigation, IndexesCountSiblings) {
  const auto contexts = doc_.selectNodes(u"//donnees/contexte");
  ASSERT_EQ(contexts.length(), 3);
  EXPECT_EQ(GetContextIndex(contexts.item(0)), 0);
  EXPECT_EQ(GetContextIndex(contexts.item(1)), 1);
  EXPECT_EQ(GetContextIndex(contexts.item(2)), 0);  // the comment breaks the run
  // GetSiblingIndex counts every earlier sibling, comment included: two contexte elements and the
  // comment put the third category at 3.
  EXPECT_EQ(GetSiblingIndex(contexts.item(2)), 3);
  EXPECT_EQ(GetSiblingIndex(Find(u"Je voudrais...").parentNode()), 1);
  EXPECT_EQ(GetSiblingIndex(doc_.selectSingleNode(u"//interlocuteur/comment()")), 1);
  EXPECT_EQ(GetSiblingIndex(doc_.documentElement()), 0);
}

// A line two pages deep, like double, gives three levels, top first, each selecting the ligne
// chosen at its depth. The category is GetContextIndex's count, so restaurant reads 0, not 2.
TEST_F(Navigation, LocateLineBuildsTheStackFromTheTop) {
  struct Case {
    const char16_t* line;
    std::vector<std::u16string> selectedTexts;  // per level, top first
    int category;
  } cases[] = {
      {u"double", {u"Je voudrais...", u"une chambre...", u"double"}, 1},
      {u"Bonjour", {u"Bonjour"}, 1},
      {u"Votre nom ?", {u"Votre nom ?"}, 1},
      {u"Menu", {u"Menu"}, 0},
      {u"Oui", {u"Oui"}, 0},
  };
  for (const Case& c : cases) {
    PageStack pages;
    int category = -1;
    // The failure message narrows the first three UTF-16 units to char; every case text is ASCII
    // and at least that long.
    ASSERT_TRUE(LocateLine(Find(c.line), pages, &category)) << std::string(c.line, c.line + 3);
    ASSERT_EQ(pages.size(), c.selectedTexts.size());
    for (size_t i = 0; i < pages.size(); ++i) {
      EXPECT_EQ(GetTranslation(ID_LANG_FR, pages[i]), c.selectedTexts[i]);
      EXPECT_FALSE(pages[i].sorted);
      EXPECT_EQ(pages[i].choice, -1);
    }
    EXPECT_EQ(category, c.category);
  }
}

// The page under the ligne holding Il y a... is wrapped in suite, so the climb from a page to its
// owning ligne has to pass that one element; un bruit is the first line of its page, hence
// selected 0.
TEST_F(Navigation, LocateLineClimbsOverOneElementBetweenLineAndPage) {
  PageStack pages;
  int category = -1;
  ASSERT_TRUE(LocateLine(Find(u"un bruit"), pages, &category));
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(GetTranslation(ID_LANG_FR, pages[0]), u"Il y a...");
  EXPECT_EQ(pages[1].selected, 0);
  EXPECT_EQ(category, 1);
}

// Both the line under guide and a null node fail, and leave the one-level stack and the category
// of 7 as they were.
TEST_F(Navigation, LocateLineOutsideCategoriesChangesNothing) {
  PageStack pages(1);
  int category = 7;
  EXPECT_FALSE(LocateLine(Find(u"Ambassades"), pages, &category));
  EXPECT_FALSE(LocateLine(DomNode(), pages, &category));
  EXPECT_EQ(pages.size(), 1u);
  EXPECT_EQ(category, 7);
}

TEST_F(Navigation, TranslationOfALevel) {
  // The fields in order are nodes, selected, sorted and choice; selected 0 points at the Bonjour
  // ligne.
  PageLevel level{doc_.selectNodes(u"//contexte[@titre='hotel']/page/locuteur/ligne"), 0, false, -1};
  ASSERT_EQ(level.nodes.length(), 3);
  EXPECT_EQ(GetTranslation(ID_LANG_CN, level), u"Ni hao");
  // An absent IT element and a language without a code both give an empty text, and so does
  // selected 3, one past the last of the three lines.
  EXPECT_EQ(GetTranslation(ID_LANG_IT, level), u"");
  EXPECT_EQ(GetTranslation(ID_LANG_RESERVED, level), u"");
  level.selected = 3;
  EXPECT_EQ(GetTranslation(ID_LANG_FR, level), u"");
}

}  // namespace
