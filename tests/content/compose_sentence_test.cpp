// The sentence of a page stack in a language, its reading, and pinyin's tone marks.
#include <gtest/gtest.h>

#include "device/content/compose_sentence.h"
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
      {u"xie4xie5", u"xièxie"},                     // neutral tone: no mark
      {u"Shou3du1 ji1chang3", u"Shǒudū jīchǎng"},  // capitals, syllables written together
      {u"gui4", u"guì"},                            // the last vowel
      {u"liu2 dou1", u"liú dōu"},                   // o of ou
      {u"lv4 nv3 lve4 nve4", u"lǜ nǚ lüè nüè"},     // v is ü; e before ü
      {u"zher4 er2", u"zhèr ér"},                   // erhua joined
      {u"Bei3jing1Shi4 Tian1an1men2Guang3chang3", u"Běijīng Shì Tiān'ānmén Guǎngchǎng"},  // words of a name
      {u"Xi1'an1, nv3er2, hao3 a5", u"Xī'ān, nǚ'ér, hǎo a"},  // apostrophe only inside a word
      {u"yi2gong4, bu2 ke4qi5!", u"yígòng, bú kèqi!"},
      {u"shi1fu5, qu4 ...。ni3 hao3！", u"shīfu, qù .... nǐ hǎo!"},  // Chinese punctuation in Latin
      {u"WiFi, V, ...", u"WiFi, V, ..."},  // no digit closes them: left as written
      {u"2号 m2", u"2号 m2"},              // no vowel to mark: the digit stays
      {u"", u""},
  };
  for (const auto& c : cases) EXPECT_EQ(ToneMarks(c.in), c.out) << platform::Utf16ToUtf8(c.in);
}

class ComposeLevelsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(platform::xml::CreateDomDocument(&doc_));
    ASSERT_TRUE(doc_.loadXML(uR"(<page>
      <ligne><FR>Emmenez-moi...</FR><CN lecture="qing3 dai4 wo3 qu4 ...">请带我去...</CN></ligne>
      <ligne><FR>à [la gare, l'aéroport] {vite}</FR><CN lecture="[huo3che1zhan4, ji1chang3]">[火车站, 机场]</CN></ligne>
      <ligne><FR>au musée</FR><CN>博物馆</CN></ligne>
      <ligne><FR>à l'aéroport...</FR><CN>{机场}...</CN></ligne>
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

  // A level with no choice yet takes its first alternative.
  pages.back().choice = -1;
  EXPECT_EQ(ComposeLevels(pages, ID_LANG_CN, SentencePart::Text, false), u"请带我去火车站");
  EXPECT_EQ(pages.back().choice, 0);

  // A text with nothing to read needs no reading.
  PageStack gap{Level(0, -1), Level(3, -1), Level(1, 0)};
  EXPECT_EQ(ComposeLevels(gap, ID_LANG_CN, SentencePart::Reading, true, &complete), u"qing3 dai4 wo3 qu4 huo3che1zhan4");
  EXPECT_TRUE(complete);

  // A line without a reading leaves the reading incomplete.
  PageStack unread{Level(0, -1), Level(2, -1)};
  EXPECT_EQ(ComposeLevels(unread, ID_LANG_CN, SentencePart::Reading, true, &complete), u"qing3 dai4 wo3 qu4 ...");
  EXPECT_FALSE(complete);
}

TEST(HasHanCharacter, Table) {
  EXPECT_TRUE(HasHanCharacter(u" 268.00 元"));
  EXPECT_TRUE(HasHanCharacter(u"𠀀"));
  EXPECT_FALSE(HasHanCharacter(u" 12.50，"));
  EXPECT_FALSE(HasHanCharacter(u"nǐ hǎo"));
}

}  // namespace
