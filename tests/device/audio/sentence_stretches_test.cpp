// The order in which the stretches of a sentence composed across levels are played.
#include "device/audio/sentence_stretches.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A stretch of one second starting at that second ("0:5-0:6"), so that an expected order
// reads as a list of numbers.
std::u16string S(int second) {
  const std::string text = "0:" + std::to_string(second) + "-0:" + std::to_string(second + 1);
  return std::u16string(text.begin(), text.end());
}

std::vector<int> Seconds(const std::vector<SoundStretch>& stretches) {
  std::vector<int> seconds;
  for (const SoundStretch& s : stretches) seconds.push_back(s.lengthMs == 1000 ? s.startMs / 1000 : -1);
  return seconds;
}

TEST(SentenceStretches, LevelsWithoutGapMarkersPlayTopLevelFirstEachInTheOrderWritten) {
  struct Case {
    const char* name;
    std::vector<std::u16string> levels;
    std::vector<int> expected;
  } cases[] = {
      {"one level", {S(1) + u";" + S(2)}, {1, 2}},
      {"two levels", {S(1) + u";" + S(2), S(3)}, {1, 2, 3}},
      {"a level without son", {S(1), u"", S(3)}, {1, 3}},
      {"empty and broken pieces skipped", {S(1) + u";;0:05;" + S(2), u";"}, {1, 2}},
      {"no levels", {}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Seconds(SentenceStretches(c.levels)), c.expected) << c.name;
}

TEST(SentenceStretches, DeeperLevelsArePlayedAtTheGapMarker) {
  struct Case {
    const char* name;
    std::vector<std::u16string> levels;
    std::vector<int> expected;
  } cases[] = {
      // 请问，...在哪儿？ then 洗手间: heard as shown, 请问，洗手间在哪儿？
      {"words after the gap", {S(1) + u";...;" + S(2), S(5)}, {1, 5, 2}},
      {"gap first", {u"...;" + S(2), S(5)}, {5, 2}},
      {"nested gaps", {S(1) + u";...;" + S(2), S(3) + u";...;" + S(4), S(5)}, {1, 3, 5, 4, 2}},
      {"gap over a level that has no gap", {S(1) + u";...;" + S(2), S(3), S(4)}, {1, 3, 4, 2}},
      {"gap over a level without son", {S(1) + u";...;" + S(2), u"", S(4)}, {1, 4, 2}},
      {"gap on the last level", {S(1) + u";...;" + S(2)}, {1, 2}},
      {"two gaps: the deeper levels at each", {S(1) + u";...;" + S(2) + u";...", S(5)}, {1, 5, 2, 5}},
  };
  for (const Case& c : cases) EXPECT_EQ(Seconds(SentenceStretches(c.levels)), c.expected) << c.name;
}

TEST(SentenceStretches, StretchesThePlayerRefusesAreLeftOut) {
  // A stretch longer than 10 s or ending before its start has length 0: nothing to play.
  const std::vector<SoundStretch> stretches = SentenceStretches({S(1) + u";0:00-0:12;0:30-0:20;" + S(2)});
  EXPECT_EQ(Seconds(stretches), (std::vector<int>{1, 2}));
}

// A hostile value of a thousand pieces: the player takes its first kMostSonPieces only,
// then goes on with the deeper level.
TEST(SentenceStretches, PiecesBeyondTheBoundAreNotPlayed) {
  std::u16string value;
  std::vector<int> expected;
  for (int i = 0; i < 1000; ++i) {
    value += S(i) + u";";
    if (i < int(kMostSonPieces)) expected.push_back(i);
  }
  expected.push_back(5000);
  EXPECT_EQ(Seconds(SentenceStretches({value, S(5000)})), expected);
}

}  // namespace
