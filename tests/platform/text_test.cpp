/*
 * Tests UTF-8 and UTF-16 conversion, replacement characters for malformed input, trimming,
 * ASCII-only lowering, case-insensitive comparison and integer formatting.
 */
#include "platform/core/text.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Text, Utf8RoundTripsAccentsChineseAndAstralCharacters) {
  const std::string samples[] = {"", "Où est la gare ?", "北京欢迎你", "a\xF0\x9F\x98\x80z"};
  for (const auto& s : samples) EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(s)), s) << s;
  // The four bytes become a surrogate pair, two UTF-16 units.
  EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80").size(), 2u);  // a surrogate pair
}

TEST(Text, MalformedUtf8BecomesReplacementCharacters) {
  EXPECT_EQ(Utf8ToUtf16("a\xC3"), u"a\uFFFD");  // cut short at the end
  EXPECT_EQ(Utf8ToUtf16("\x80z"), u"\uFFFDz");  // stray continuation byte
}

TEST(Text, TrimAndCase) {
  EXPECT_EQ(Trim(u" \t beijing.klm \r\n"), u"beijing.klm");
  EXPECT_EQ(TrimRight(u"  a  "), u"  a");
  EXPECT_EQ(TrimLeft(u"  a  "), u"a  ");
  EXPECT_EQ(AsciiLower(u"Beijing É"), u"beijing É");
  EXPECT_TRUE(EqualsNoCase(u"Storage Card", u"STORAGE card"));
  // A prefix is not equal: a length difference alone makes the comparison false.
  EXPECT_FALSE(EqualsNoCase(u"Kalimo", u"Kalim"));
  EXPECT_EQ(ToText(-42), u"-42");
}
