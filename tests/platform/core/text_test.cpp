/*
 * Tests the text helpers: UTF-8 to UTF-16 round trips, replacement of malformed bytes, trimming,
 * ASCII-only lowering, case-insensitive comparison, integer formatting, and TextToDouble parsing
 * as strtod does in the C locale, whatever the process locale.
 */
#include "platform/core/text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

using namespace platform;

TEST(Text, Utf8RoundTripsAccentsChineseAndAstralCharacters) {
  const std::string samples[] = {"", "Où est la gare ?", "北京欢迎你", "a\xF0\x9F\x98\x80z"};
  for (const auto& s : samples) EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(s)), s) << s;
  // A four-byte UTF-8 sequence lies outside the 16-bit range, so it takes two UTF-16 units.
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
  // Only ASCII letters are lowered; É stays as it is.
  EXPECT_EQ(AsciiLower(u"Beijing É"), u"beijing É");
  EXPECT_TRUE(EqualsNoCase(u"Storage Card", u"STORAGE card"));
  EXPECT_FALSE(EqualsNoCase(u"Kalimo", u"Kalim"));
  EXPECT_EQ(ToText(-42), u"-42");
}

// The C library's conversion, with a dot whatever the process locale.
TEST(Text, TextToDoubleConvertsAsStrtodInTheCLocale) {
  // Parsing stops at the first character it cannot use: "12.5abc" gives 12.5, "1,5" gives 1.0, and
  // text with no number gives 0. "0x10" reads as hexadecimal 16, and "1e-400" underflows to 0.
  struct Case {
    const char16_t* text;
    double value;
  } cases[] = {
      {u"10.00", 10.0}, {u"+2.5", 2.5},     {u"  -7.25", -7.25}, {u"1e3", 1000.0}, {u"0x10", 16.0},
      {u".5", 0.5},     {u"12.5abc", 12.5}, {u"1,5", 1.0},       {u"", 0.0},       {u"abc", 0.0},
      {u"+", 0.0},      {u"1\u00e95", 1.0}, {u"1e-400", 0.0},
  };
  for (const Case& c : cases) EXPECT_EQ(TextToDouble(c.text), c.value) << Utf16ToUtf8(c.text);
  EXPECT_TRUE(std::isinf(TextToDouble(u"1e400")));
  EXPECT_TRUE(std::isinf(TextToDouble(u"-inf")));
  EXPECT_TRUE(std::isnan(TextToDouble(u"nan")));
  // A locale whose decimal point is a comma changes nothing.
  const std::string previous = setlocale(LC_NUMERIC, nullptr);
  // If neither locale is installed, the comma check is skipped.
  if (setlocale(LC_NUMERIC, "fr_FR.UTF-8") || setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
    EXPECT_EQ(TextToDouble(u"2.5"), 2.5);
    EXPECT_EQ(TextToDouble(u"2,5"), 2.0);
  }
  // Puts the numeric locale back so later tests in the process are unaffected.
  setlocale(LC_NUMERIC, previous.c_str());
}
