// What is said for a line: notes, dots, gaps, rows and the choice group.
#include "tools/kalimo-content/voices/spoken_text.h"

#include <gtest/gtest.h>

namespace {

using Pieces = std::vector<std::u16string>;

// Dots, "___" and the ellipsis character are dropped. Dots between words leave a single space, and
// a CRLF splits the text into separate pieces. A text of dots or punctuation only gives no piece.
TEST(SpokenText, PiecesLeaveOutWhatIsNotSaid) {
  struct Case {
    std::u16string text;
    Pieces pieces;
  } cases[] = {
      {u"Je cherche...", {u"Je cherche"}},
      {u"请问，...在哪儿？", {u"请问， 在哪儿？"}},
      {u"Il coûte ___ yuans.", {u"Il coûte yuans."}},
      {u"Attendez…", {u"Attendez"}},
      {u"...", {}},
      {u" ... 。", {}},
      {u"Première ligne\r\nseconde ligne", {u"Première ligne", u"seconde ligne"}},
      {u"¡Hola!\r\n\r\n", {u"¡Hola!"}},
      {u"12", {u"12"}},
  };
  for (const Case& c : cases) EXPECT_EQ(SpokenPieces(c.text), c.pieces) << std::string(c.text.begin(), c.text.end());
}

// Alternatives are trimmed, so "soif " becomes "soif". The note is not said. A "." after the group
// leaves nothing to say, while "人。" is kept as the text after the group.
TEST(SpokenText, LineWithChoiceGroupIsCutAroundIt) {
  SpokenLine line = ReadSpokenLine(u"J'ai [faim, soif , froid]. {poli}");
  EXPECT_TRUE(line.hasGroup);
  EXPECT_EQ(line.before, Pieces{u"J'ai"});
  ASSERT_EQ(line.alternatives.size(), 3u);
  EXPECT_EQ(line.alternatives[1], Pieces{u"soif"});
  EXPECT_TRUE(line.after.empty());  // only "." after the group

  line = ReadSpokenLine(u"我是[法国, 美国]人。");
  EXPECT_EQ(line.before, Pieces{u"我是"});
  EXPECT_EQ(line.after, Pieces{u"人。"});
}

// A line is silent when it has only dots, only a note, a note followed by dots, or nothing. A note
// inside words is dropped, and the words are joined around it.
TEST(SpokenText, LinesWithNothingToSayAreSilent) {
  for (const char16_t* text : {u"...", u"{une note}", u"{这}...。", u""}) {
    EXPECT_TRUE(ReadSpokenLine(text).Silent())
        << std::string(text, text + std::char_traits<char16_t>::length(text)).size();
  }
  EXPECT_FALSE(ReadSpokenLine(u"Bonjour {formel} madame").Silent());
  EXPECT_EQ(ReadSpokenLine(u"Bonjour {formel} madame").before, Pieces{u"Bonjour madame"});
}

// A gap with words after it cuts the line there; a gap at the end changes nothing.
TEST(SpokenText, GapWithWordsAfterItIsMarkedBetweenTwoPieces) {
  // The gap marker becomes a piece of its own only when words follow it. Dots at the end, or dots
  // before a note, are dropped. A gap followed by the group ends "before"; a gap after the group
  // opens "after".
  const std::u16string gap(kGapMarker);
  struct Case {
    std::u16string text;
    Pieces before, after;
  } cases[] = {
      {u"请问，...在哪儿？", {u"请问，", gap, u"在哪儿？"}, {}},
      {u"...在哪儿？", {gap, u"在哪儿？"}, {}},
      {u"Je cherche...", {u"Je cherche"}, {}},
      {u"Je cherche... {un lieu}", {u"Je cherche"}, {}},
      {u"Attendez… puis partez", {u"Attendez puis partez"}, {}},  // only "..." is a gap
      {u"Il coûte ___ yuans.", {u"Il coûte yuans."}, {}},
      {u"A ... B ... C", {u"A", gap, u"B", gap, u"C"}, {}},
      {u"Un...\r\nDeux", {u"Un", gap, u"Deux"}, {}},
      {u"Je voudrais ... [du thé, du café]", {u"Je voudrais", gap}, {}},
      {u"Je voudrais [du thé, du café] ... merci", {u"Je voudrais"}, {gap, u"merci"}},
  };
  for (const Case& c : cases) {
    const SpokenLine line = ReadSpokenLine(c.text);
    const std::string name(c.text.begin(), c.text.end());
    EXPECT_EQ(line.before, c.before) << name;
    EXPECT_EQ(line.after, c.after) << name;
  }
  EXPECT_TRUE(IsGapPiece(kGapMarker));
}

// A run of two or more capitals is spelt with spaces between the letters. A lone capital (A口), or
// capitals inside a mixed-case word (WiFi), are left as they are.
TEST(SpokenText, RunsOfCapitalsAreSpeltForTheChineseVoice) {
  EXPECT_EQ(SpellCapitalRuns(u"我是AB型血。"), u"我是A B型血。");
  EXPECT_EQ(SpellCapitalRuns(u"IT"), u"I T");
  EXPECT_EQ(SpellCapitalRuns(u"USB和A口"), u"U S B和A口");
  EXPECT_EQ(SpellCapitalRuns(u"WiFi密码"), u"WiFi密码");  // a word, not capitals only
  EXPECT_EQ(SpellCapitalRuns(u"请问"), u"请问");
}

// Accents are removed, and Æ and ß are written out as AE and ss. Signs such as × and ÷, and
// Chinese characters, are kept.
TEST(SpokenText, AccentsAreLeftOutForFlite) {
  EXPECT_EQ(WithoutAccents(u"sautéed seasonal greens"), u"sauteed seasonal greens");
  EXPECT_EQ(WithoutAccents(u"Ça, crème brûlée, Æsop, Straße"), u"Ca, creme brulee, AEsop, Strasse");
  EXPECT_EQ(WithoutAccents(u"2 × 3 ÷ 4, 北京"), u"2 × 3 ÷ 4, 北京");  // signs and other scripts stay
}

// A sentence ends after ". ", " !" or " ?" followed by a space, so "3.5" is not cut. 。 and ！ cut
// with no space after them. Text without a closing stop stays as the last sentence.
TEST(SpokenText, SentencesAreCutAfterTheirFullStop) {
  EXPECT_EQ(SplitSentences(u"Bonjour. Il fait 3.5 degrés ! Et vous ?"),
            (Pieces{u"Bonjour.", u"Il fait 3.5 degrés !", u"Et vous ?"}));
  EXPECT_EQ(SplitSentences(u"你好。我要去机场！快点"), (Pieces{u"你好。", u"我要去机场！", u"快点"}));
  EXPECT_EQ(SplitSentences(u"Sans fin de phrase"), Pieces{u"Sans fin de phrase"});
}

}  // namespace
