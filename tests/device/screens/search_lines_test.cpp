// The search over a small document: which lines a search text finds, in which composed
// form, and the words it is split into.
#include "device/screens/search_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/content/fold_text.h"
#include "device/content/languages.h"
#include "platform/core/text.h"
#include "platform/xml/dom.h"

namespace {

using Strings = std::vector<std::u16string>;

// Lines on a category's top page, on follow-up pages (one of them behind an extra element),
// on the local person's side, in the address book, and one outside any page; notes on lines
// that open pages, and a line break.
constexpr char16_t kDocument[] =
    uR"(<donnees langue="CN">
<contexte titre="essentiel" locuteur="voyageur" interlocuteur="habitant"><page>
 <locuteur>
  <ligne><FR>Un été chaud</FR><CN>炎热的夏天</CN></ligne>
  <ligne><FR>ete sans accent</FR></ligne>
  <ligne><FR>L'ETE EN CAPITALES</FR></ligne>
  <ligne><FR>Été en ville</FR></ligne>
  <ligne><FR>Une chambre pour deux {formel}</FR></ligne>
  <ligne><FR>Deux chambres, s'il vous plaît</FR></ligne>
  <ligne><FR>Je cherche {poliment}... (*)</FR><CN>我想{客气}...</CN><page><locuteur>
    <ligne><FR>la gare</FR><CN>去火车站</CN></ligne>
    <ligne><FR>un taxi {note} vite</FR></ligne>
    <ligne><FR>un billet {aller simple}...</FR><page><locuteur><ligne><FR>pour Xi'an demain</FR></ligne></locuteur></page></ligne>
    <ligne><FR>une carte</FR><suite><page><locuteur><ligne><FR>de métro</FR></ligne></locuteur></page></suite></ligne>
  </locuteur></page></ligne>
  <ligne><FR>Bon voyage\nà bientôt</FR></ligne>
  <ligne><FR>Bonne journée 😀</FR></ligne>
  <ligne><FR>Un œuf [dur, mollet]</FR></ligne>
  <ligne><FR>Où est le baño ?</FR></ligne>
 </locuteur>
 <interlocuteur><ligne><FR>Vous êtes combien ?</FR></ligne></interlocuteur>
</page></contexte>
<guide><page><locuteur>
  <ligne><FR><nom>Chambre d'hôte</nom><adresse>rue de l'été</adresse></FR></ligne>
</locuteur></page></guide>
<FR>été hors de toute page</FR>
</donnees>)";

class SearchLines : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::xml::CreateDomDocument(&document_));
    ASSERT_TRUE(document_.loadXML(kDocument));
  }

  // The sentences found for a text as typed, checking that each index leads back to an
  // element of the line.
  Strings Find(std::u16string typed, int language = ID_LANG_FR) {
    FoldText(typed);
    Strings found;
    const SearchFailure failure =
        FindLines(document_, language, SplitSearchWords(typed), [&](const std::u16string& sentence, long index) {
          found.push_back(sentence);
          EXPECT_TRUE(FoundElement(document_, language, index)) << index;
        });
    EXPECT_EQ(failure, SearchFailure::None);
    return found;
  }

  platform::xml::DomDocument document_;
};

TEST_F(SearchLines, FindsTheLinesHoldingEveryWordComposedThroughTheirPages) {
  struct Case {
    std::u16string typed;
    Strings found;
  } cases[] = {
      // Both sides folded: every Latin letter, small or capital, is its plain capital, and a
      // ligature the letters it joins.
      {u"été", {u"Un été chaud", u"ete sans accent", u"L'ETE EN CAPITALES", u"Été en ville", u"Vous êtes combien ?"}},
      {u"ETE", {u"Un été chaud", u"ete sans accent", u"L'ETE EN CAPITALES", u"Été en ville", u"Vous êtes combien ?"}},
      {u"Été", {u"Un été chaud", u"ete sans accent", u"L'ETE EN CAPITALES", u"Été en ville", u"Vous êtes combien ?"}},
      {u"oeuf", {u"Un œuf [dur, mollet]"}},
      {u"ŒUF", {u"Un œuf [dur, mollet]"}},
      {u"bano", {u"Où est le baño ?"}},
      {u"baño", {u"Où est le baño ?"}},
      // Both words, in any order, anywhere (also inside longer words); ", " gives two words.
      {u"deux chambre", {u"Une chambre pour deux", u"Deux chambres, s'il vous plaît"}},
      {u"chambre, deux", {u"Une chambre pour deux", u"Deux chambres, s'il vous plaît"}},
      {u"chambres deux", {u"Deux chambres, s'il vous plaît"}},
      // Follow-up pages: the sentence that leads to the line, "(*)" and notes removed.
      {u"gare", {u"Je cherche la gare"}},
      {u"taxi", {u"Je cherche un taxi vite"}},
      {u"xi'an", {u"Je cherche un billet pour Xi'an demain"}},
      {u"métro", {u"Je cherche une carte de métro"}},
      // A line's own text is searched, not the sentence composed for it; notes are not searched.
      {u"cherche gare", {}},
      {u"formel", {}},
      {u"poliment", {}},
      // The text as shown is searched: a line break is no letter "n".
      {u"bientôt", {u"Bon voyage\r\nà bientôt"}},
      {u"\\nà", {}},
      // The address book and elements outside any page are never listed.
      {u"hôte", {}},
      {u"rue", {}},
      {u"hors", {}},
      // Characters outside the folding table compare as they are.
      {u"😀", {u"Bonne journée 😀"}},
      {u"北京", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Find(c.typed), c.found) << platform::Utf16ToUtf8(c.typed);
}

// A found line is shown as text: its choice groups are written out, never a popup.
TEST(SpellOutChoices, Table) {
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u"Un œuf [dur, mollet]", u"Un œuf dur/mollet"},
      {u"[le thé, le café] ou [du lait,  de l'eau ]", u"le thé/le café ou du lait/de l'eau"},
      {u"sans choix", u"sans choix"},
      {u"vide [] et ouvert [sans fin", u"vide [] et ouvert [sans fin"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(SpellOutChoices(in), out) << platform::Utf16ToUtf8(in);
}

TEST_F(SearchLines, ChineseSentencesAreJoinedWithoutBlanks) {
  EXPECT_EQ(Find(u"火车站", ID_LANG_CN), Strings{u"我想去火车站"});
  EXPECT_EQ(Find(u"夏天", ID_LANG_CN), Strings{u"炎热的夏天"});
}

TEST_F(SearchLines, WordsThatMatchEveryLineListEveryPhrasebookLine) {
  // "E" is in every French line: all of the phrasebook in document order, each line through
  // its own pages (going down to a follow-up page and back up), nothing of the address book.
  EXPECT_EQ(Find(u"e"), (Strings{u"Un été chaud", u"ete sans accent", u"L'ETE EN CAPITALES", u"Été en ville",
                                 u"Une chambre pour deux", u"Deux chambres, s'il vous plaît", u"Je cherche...",
                                 u"Je cherche la gare", u"Je cherche un taxi vite", u"Je cherche un billet...",
                                 u"Je cherche un billet pour Xi'an demain", u"Je cherche une carte",
                                 u"Je cherche une carte de métro", u"Bon voyage\r\nà bientôt", u"Bonne journée 😀",
                                 u"Un œuf [dur, mollet]",
                                 u"Où est le baño ?", u"Vous êtes combien ?"}));
}

TEST(SplitSearchWords, Table) {
  struct Case {
    std::u16string folded;
    Strings words;
  } cases[] = {
      {u"A, B", {u"A", u"B"}},
      {u"A;B  C", {u"A", u"B", u"C"}},
      {u"", {}},
      {u" ,;, ;", {}},
      // Repeated words and words inside longer ones find nothing more; the longest first.
      {u"B A B", {u"B", u"A"}},
      {u"CHAMB CHAMBRE HAM", {u"CHAMBRE"}},
      {u"ETE CHAMBRE", {u"CHAMBRE", u"ETE"}},
      {u"北京 😀", {u"北京", u"😀"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitSearchWords(c.folded), c.words) << platform::Utf16ToUtf8(c.folded);

  // A text of 10,000 characters: one long word, or many copies of one.
  EXPECT_EQ(SplitSearchWords(std::u16string(10000, u'X')), Strings{std::u16string(10000, u'X')});
  std::u16string copies;
  for (int i = 0; i < 5000; ++i) copies += u"A ";
  EXPECT_EQ(SplitSearchWords(copies), Strings{u"A"});
}

TEST_F(SearchLines, ALongSearchTextFindsNothingWithoutFailing) {
  EXPECT_EQ(Find(std::u16string(10000, u'e')), Strings{});
  std::u16string words;
  for (int i = 0; i < 2000; ++i) words += u"mot" + platform::ToText(i) + u" ";
  EXPECT_EQ(Find(words), Strings{});
}

TEST(FindLines, ADocumentWithoutLinesFindsNothingAndNoDocumentFails) {
  platform::xml::DomDocument empty;
  const auto never = [](const std::u16string&, long) { ADD_FAILURE(); };
  EXPECT_EQ(FindLines(empty, ID_LANG_FR, {u"A"}, never), SearchFailure::NoElements);
  ASSERT_TRUE(platform::xml::CreateDomDocument(&empty));
  ASSERT_TRUE(empty.loadXML(u"<donnees/>"));
  EXPECT_EQ(FindLines(empty, ID_LANG_FR, {u"A"}, never), SearchFailure::None);
}

}  // namespace
