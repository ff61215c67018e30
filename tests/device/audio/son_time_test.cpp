/*
 * Tests ParseTime, which reads "minutes:seconds.milliseconds" into milliseconds, and
 * ParseTimeRange, which turns "start-end" into a start and a length. In "1:02.003", 60000 + 2000 +
 * 3 gives 62003. Digits after the dot count as milliseconds, so ".5" is 5. Without a colon only
 * minutes are read, so "2.5" gives 120000. Unreadable parts count 0, and a huge value stops at
 * INT32_MAX.
 */
#include "device/audio/son_time.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ParseTime, ReadsMinutesSecondsAndMilliseconds) {
  struct Case {
    std::u16string text;
    int32_t ms;
  } cases[] = {
      {u"0:01.500", 1500},
      {u"1:02.003", 62003},
      {u"0:00.5", 5},  // the digits after the dot are whole milliseconds
      {u"2", 120000},  // no ":": minutes only
      {u"2.5", 120000},
      {u"0:07", 7000},
      {u":3", 3000},
      {u"", 0},
      {u"x", 0},
      {u"1:x.7", 60007},
      {u"99999999999:00", INT32_MAX},  // saturates instead of overflowing
  };
  for (const Case& c : cases) EXPECT_EQ(ParseTime(c.text), c.ms) << std::string(c.text.begin(), c.text.end());
}

TEST(ParseTimeRange, GivesStartAndLength) {
  struct Case {
    std::u16string piece;
    bool parsed;
    int32_t start, length;
  } cases[] = {
      {u"0:01.000-0:02.500", true, 1000, 1500},
      {u"[0:01.000-0:02.500]", true, 1000, 1500},
      {u"0:05-0:04", true, 5000, 0},   // negative length
      {u"0:00-0:10.001", true, 0, 0},  // above 10 000 ms
      {u"0:00-0:10.000", true, 0, 10000},
      {u"0:03-0:03", true, 3000, 0},
      {u"0:03", false, 0, 0},
      {u"-0:02", true, 0, 2000},
      {u"0:01--5", true, 1000, 0},
      {u"0:00-99999999999:00", true, 0, 0},
  };
  // Brackets are allowed, and a missing start reads 0. A length below 0 or above 10000 becomes 0,
  // and a piece with no dash is not parsed.
  for (const Case& c : cases) {
    SoundStretch stretch;
    std::string name(c.piece.begin(), c.piece.end());
    ASSERT_EQ(ParseTimeRange(c.piece, &stretch), c.parsed) << name;
    if (!c.parsed) continue;
    EXPECT_EQ(stretch.startMs, c.start) << name;
    EXPECT_EQ(stretch.lengthMs, c.length) << name;
  }
}

}  // namespace
