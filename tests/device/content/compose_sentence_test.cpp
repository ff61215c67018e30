// The sentence of a page stack in a language, its reading, and pinyin's tone marks.
#include "device/content/compose_sentence.h"

#include <gtest/gtest.h>

#include "device/content/languages.h"
#include "device/content/tone_marks.h"
#include "platform/core/text.h"
#include "platform/xml/dom.h"

namespace {

TEST(ToneMarks, FollowThePlacementRule) {
  const struct {
    std::u16string in, out;
  } cases[] = {
      {u"ni3 hao3", u"nǐ hǎo"},
      {u"xie4xie5", u"xièxie"},                    // neutral tone: no mark
      {u"Shou3du1 ji1chang3", u"Shǒudū jīchǎng"},  // capitals, syllables written together
      {u"gui4", u"guì"},                           // the last vowel
      {u"liu2 dou1", u"liú dōu"},                  // o of ou
      {u"lv4 nv3 lve4 nve4", u"lǜ nǚ lüè nüè"},    // v is ü; e before ü
      {u"zher4 er2", u"zhèr ér"},                  // erhua joined
      {u"Bei3jing1Shi4 Tian1an1men2Guang3chang3", u"Běijīng Shì Tiān'ānmén Guǎngchǎng"},  // words of a name
      {u"Xi1'an1, nv3er2, hao3 a5", u"Xī'ān, nǚ'ér, hǎo a"},  // apostrophe only inside a word
      {u"yi2gong4, bu2 ke4qi5!", u"yígòng, bú kèqi!"},
      {u"shi1fu5, qu4 ...。ni3 hao3！", u"shīfu, qù .... nǐ hǎo!"},  // Chinese punctuation in Latin
      {u"WiFi, V, ...", u"WiFi, V, ..."},                            // no digit closes them: left as written
      {u"2号 m2", u"2号 m2"},                                        // no vowel to mark: the digit stays
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(ToneMarks(c.in), c.out) << platform::Utf16ToUtf8(c.in);
}

class ComposeLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::xml::CreateDomDocument(&doc_));
    ASSERT_TRUE(
        doc_.loadXML(uR"(<page>
      <ligne><FR>Emmenez-moi...</FR><CN lecture="qing3 dai4 wo3 qu4 ...">请带我去...</CN></ligne>
      <ligne><FR>à [la gare, l'aéroport] {vite}</FR><CN lecture="[huo3che1zhan4, ji1chang3]">[火车站, 机场]</CN></ligne>
      <ligne><FR>au musée</FR><CN>博物馆</CN></ligne>
      <ligne><FR>à l'aéroport...</FR><CN>{机场}...</CN></ligne>
      <ligne><CN son="0:01-0:02;...;0:03-0:04">请问，...在哪儿？</CN></ligne>
      <ligne><CN son=" [0:05-0:06, 0:07-0:08] ">[火车站, 机场]</CN></ligne>
    </page>)"));
  }
  PageLevel Level(int line, int choice) { return {doc_.selectNodes(u"page/ligne"), line, false, choice}; }
  platform::xml::DomDocument doc_;
};

TEST_F(ComposeLevelsTest, TextsAndReadingsFollowTheChoiceAndFillTheGap) {
  PageStack pages{Level(0, -1), Level(1, 1)};
  EXPECT_EQ(ComposeLevels(pages, ID_LANG_CN, SentencePart::Text, false), u"请带我去机场");
  EXPECT_EQ(ComposeLevels(pages, ID_LANG_FR, SentencePart::Text, true), u"Emmenez-moi à l'aéroport");
  bool complete = false;
  EXPECT_EQ(ComposeLevels(pages, ID_LANG_CN, SentencePart::Reading, true, &complete), u"qing3 dai4 wo3 qu4 ji1chang3");
  EXPECT_TRUE(complete);

  // A level with no choice yet takes its first alternative; settling it records that choice
  // on the level with the group only.
  pages.back().choice = -1;
  EXPECT_EQ(ComposeLevels(pages, ID_LANG_CN, SentencePart::Text, false), u"请带我去火车站");
  SettleChoices(pages, ID_LANG_CN);
  EXPECT_EQ(pages.front().choice, -1);
  EXPECT_EQ(pages.back().choice, 0);

  // A text with nothing to read needs no reading.
  PageStack gap{Level(0, -1), Level(3, -1), Level(1, 0)};
  EXPECT_EQ(ComposeLevels(gap, ID_LANG_CN, SentencePart::Reading, true, &complete),
            u"qing3 dai4 wo3 qu4 huo3che1zhan4");
  EXPECT_TRUE(complete);

  // A line without a reading leaves the reading incomplete.
  PageStack unread{Level(0, -1), Level(2, -1)};
  EXPECT_EQ(ComposeLevels(unread, ID_LANG_CN, SentencePart::Reading, true, &complete), u"qing3 dai4 wo3 qu4 ...");
  EXPECT_FALSE(complete);
}

// The sound of a sentence follows the choice its text shows; a line without son says nothing.
TEST_F(ComposeLevelsTest, SoundReferencesFollowTheChoiceOfEachLevel) {
  const struct {
    int choice;
    std::u16string chosen;
  } cases[] = {{-1, u"0:05-0:06"}, {0, u"0:05-0:06"}, {1, u"0:07-0:08"}, {2, u""}};
  for (const auto& c : cases) {
    const PageStack pages{Level(4, -1), Level(5, c.choice), Level(2, -1)};
    EXPECT_EQ(SentenceSoundReferences(pages, ID_LANG_CN),
              (std::vector<std::u16string>{u"0:01-0:02;...;0:03-0:04", c.chosen, u""}))
        << c.choice;
  }
  EXPECT_TRUE(SentenceSoundReferences({}, ID_LANG_CN).empty());
}

// What went into the gap is played as one more level where a gap is left (the player puts it
// at the gap marker, or after a line that ends in its gap), alone where the text became it.
TEST_F(ComposeLevelsTest, AnInsertionIsPlayedWhereTheTextShowsIt) {
  const std::u16string amount = u"0:09-0:10";
  const struct {
    const char* name;
    PageStack pages;
    std::vector<std::u16string> played;
  } cases[] = {
      {"gap with words after it", {Level(4, -1)}, {u"0:01-0:02;...;0:03-0:04", amount}},
      {"gap left by a level above", {Level(4, -1), Level(3, -1)}, {u"0:01-0:02;...;0:03-0:04", u"", amount}},
      {"no gap left: the amount alone", {Level(4, -1), Level(5, 0)}, {amount}},
  };
  for (const auto& c : cases) EXPECT_EQ(SentenceSoundReferences(c.pages, ID_LANG_CN, amount), c.played) << c.name;
}

TEST(JoinPiece, FillsEveryGapOrAppendsWithTheLanguagesBlank) {
  const struct {
    std::u16string sentence, piece;
    bool blanks;
    std::u16string joined;
  } cases[] = {
      {u"", u"Emmenez-moi...", true, u"Emmenez-moi..."},  // no blank before the first piece
      {u"Emmenez-moi...", u"à la gare", true, u"Emmenez-moi à la gare"},
      {u"请带我去...", u"机场", false, u"请带我去机场"},
      {u"Bonjour.", u"Merci.", true, u"Bonjour. Merci."},  // no gap: appended
      {u"A...", u"...", true, u"A..."},                    // a piece that is only the gap: no blank
      {u"A... et ...", u"B", true, u"A B et  B"},          // every gap is filled
  };
  for (const auto& c : cases) {
    std::u16string sentence = c.sentence;
    JoinPiece(sentence, c.piece, c.blanks);
    EXPECT_EQ(sentence, c.joined) << platform::Utf16ToUtf8(c.sentence + u" + " + c.piece);
  }
}

// What goes into a reading's gap stands as words of its own, one blank on each side.
TEST(FillReadingGap, PutsWordsBetweenBlanksNeverTwo) {
  const struct {
    std::u16string reading, words, filled;
  } cases[] = {
      {u"qing3 gei3 wo3... hao4 fang2jian1", u"yao1 er4 ling2 ba1",
       u"qing3 gei3 wo3 yao1 er4 ling2 ba1 hao4 fang2jian1"},
      {u"qu4 ... ba5", u" ji1chang3 ", u"qu4 ji1chang3 ba5"},
      {u"", u"ming2tian1", u"ming2tian1"},  // no gap: the words are the reading
  };
  for (const auto& c : cases) {
    std::u16string reading = c.reading;
    FillReadingGap(reading, c.words);
    EXPECT_EQ(reading, c.filled) << platform::Utf16ToUtf8(c.reading);
  }
}

TEST(PutChoice, PutsTheChosenAlternativeInPlaceOfTheFirstGroup) {
  const struct {
    std::u16string text;
    int choice;
    bool group;
    std::u16string result;
  } cases[] = {
      {u"à [la gare, l'aéroport] vite", 1, true, u"à l'aéroport vite"},
      {u"à [la gare, l'aéroport]", -1, true, u"à la gare"},  // no choice yet: the first
      {u"à [la gare, l'aéroport]", 5, true, u"à "},          // no such alternative: the group goes
      {u"[a, b] [c, d]", 1, true, u"b [c, d]"},              // the first group only
      {u"sans choix", 0, false, u"sans choix"},
      {u"[]", 0, false, u"[]"},  // an empty group is no group
  };
  for (const auto& c : cases) {
    std::u16string text = c.text;
    EXPECT_EQ(PutChoice(text, c.choice), c.group) << platform::Utf16ToUtf8(c.text);
    EXPECT_EQ(text, c.result) << platform::Utf16ToUtf8(c.text);
  }
}

TEST(HasHanCharacter, Table) {
  EXPECT_TRUE(HasHanCharacter(u" 268.00 元"));
  EXPECT_TRUE(HasHanCharacter(u"𠀀"));
  EXPECT_FALSE(HasHanCharacter(u" 12.50，"));
  EXPECT_FALSE(HasHanCharacter(u"nǐ hǎo"));
}

}  // namespace
