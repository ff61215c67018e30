// Son values as written, read back by the handheld's own parsing.
#include "tools/kalimo-content/voices/son_value.h"

#include <gtest/gtest.h>

#include "device/audio/sentence_stretches.h"
#include "device/audio/son_time.h"
#include "device/content/document_access.h"

namespace {

// The stretches the conversation page plays for a son value and a chosen alternative.
std::vector<SoundStretch> Played(std::u16string son, int choice) {
  std::vector<std::u16string> alternatives;
  int position = 0;
  if (choice >= 0 && ExtractBracketList(son, alternatives, &position) && choice < static_cast<int>(alternatives.size()))
    son = son.substr(0, position) + alternatives[choice] + son.substr(position);
  std::vector<std::u16string> pieces;
  SplitSemicolonList(son, pieces);
  std::vector<SoundStretch> stretches;
  for (const std::u16string& piece : pieces) {
    SoundStretch s;
    if (ParseTimeRange(piece, &s)) stretches.insert(stretches.begin(), s);
  }
  return stretches;
}

TEST(SonValue, TimesAreMinutesSecondsAndMilliseconds) {
  EXPECT_EQ(FormatSonTime(0), u"0:00.000");
  EXPECT_EQ(FormatSonTime(1250), u"0:01.250");
  EXPECT_EQ(FormatSonTime(61005), u"1:01.005");
  EXPECT_EQ(FormatSonTime(42 * 60000 + 59999), u"42:59.999");
  EXPECT_EQ(ParseTime(FormatSonTime(61005)), 61005);
}

TEST(SonValue, EachChoicePlaysItsOwnStretchBetweenTheOthers) {
  SonStretches son;
  son.before = {{1250, 2100}};
  son.hasGroup = true;
  son.alternatives = {{{2600, 3000}}, {{3500, 3900}, {4000, 4500}}};
  son.after = {{5000, 5200}};
  const std::u16string value = FormatSonValue(son);
  EXPECT_EQ(value, u"0:01.250-0:02.100;[0:02.600-0:03.000,0:03.500-0:03.900;0:04.000-0:04.500];0:05.000-0:05.200");

  struct Case {
    int choice;
    std::vector<std::pair<int, int>> stretches;  // start, length
  } cases[] = {
      {0, {{1250, 850}, {2600, 400}, {5000, 200}}},
      {1, {{1250, 850}, {3500, 400}, {4000, 500}, {5000, 200}}},
  };
  for (const Case& c : cases) {
    std::vector<SoundStretch> played = Played(value, c.choice);
    ASSERT_EQ(played.size(), c.stretches.size()) << c.choice;
    for (size_t i = 0; i < played.size(); ++i) {
      EXPECT_EQ(played[i].startMs, c.stretches[i].first);
      EXPECT_EQ(played[i].lengthMs, c.stretches[i].second);
    }
  }
}

TEST(SonValue, GroupAloneOrWithoutGroup) {
  SonStretches group;
  group.hasGroup = true;
  group.alternatives = {{{100, 200}}, {{300, 400}}};
  EXPECT_EQ(FormatSonValue(group), u"[0:00.100-0:00.200,0:00.300-0:00.400]");
  SonStretches plain;
  plain.before = {{100, 200}, {300, 400}};
  EXPECT_EQ(FormatSonValue(plain), u"0:00.100-0:00.200;0:00.300-0:00.400");
}

// 请问，...在哪儿？ followed by 洗手间: the gap marker puts the follow-up line between the two
// stretches of the upper one, and the pieces read in order keep it where it was written.
TEST(SonValue, GapIsWrittenAsTheMarkerWhereTheFollowUpLineIsPlayed) {
  SonStretches upper;
  upper.before = {{1000, 1500}, {0, 0, true}, {2000, 2600}};
  const std::u16string value = FormatSonValue(upper);
  EXPECT_EQ(value, u"0:01.000-0:01.500;...;0:02.000-0:02.600");
  const std::vector<SoundStretch> played = SentenceStretches({value, u"0:05.000-0:05.800"});
  ASSERT_EQ(played.size(), 3u);
  EXPECT_EQ(played[0].startMs, 1000);
  EXPECT_EQ(played[1].startMs, 5000);
  EXPECT_EQ(played[2].startMs, 2000);
  // A player that knows only stretches skips the marker and plays the upper line whole.
  EXPECT_EQ(Played(value, -1).size(), 2u);

  EXPECT_EQ(
      SonPiecesInOrder(u"0:01-0:02;[0:03-0:04,0:05-0:06;0:07-0:08];...;0:09-0:10"),
      (std::vector<std::u16string>{u"0:01-0:02", u"0:03-0:04", u"0:05-0:06", u"0:07-0:08", u"...", u"0:09-0:10"}));
}

}  // namespace
