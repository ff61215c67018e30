// What the voice says for an amount, a time or a number put into a sentence, heard as the
// words of the destination's own pieces (content/beijing/Nombres.inc).
#include "device/content/spoken_numbers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "device/content/languages.h"
#include "platform/core/text.h"
#include "platform/xml/dom.h"

namespace {

// The number words are loaded once for the whole suite into the static words_, since every test
// only reads them.
class SpokenNumbersTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(platform::xml::CreateDomDocument(&words_));
    // KALIMO_NUMBER_WORDS names the content file. It is read as raw bytes and turned from UTF-8
    // into UTF-16 for loadXML; an unreadable file leaves an empty text, which fails the assertion
    // with the path shown.
    std::ifstream file(KALIMO_NUMBER_WORDS, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(words_.loadXML(platform::Utf8ToUtf16(text))) << KALIMO_NUMBER_WORDS;
  }

  // The words said, one blank between pieces; a key the content lacks shows as <key>.
  static std::string Heard(const SpokenWords& keys, int language) {
    // The word set is the mots element whose langue attribute equals the language's two-letter
    // code.
    const platform::xml::DomNode set =
        words_.selectSingleNode(u"/voix/mots[@langue='" + GetLanguageCode(language) + u"']");
    std::u16string heard;
    for (const std::u16string& key : keys) {
      // Each key is matched against the cle attribute of a mot inside that set.
      const platform::xml::DomNode word = set.selectSingleNode(u"mot[@cle='" + key + u"']");
      heard += (heard.empty() ? u"" : u" ") + (word ? word.text() : u"<" + key + u">");
    }
    return platform::Utf16ToUtf8(heard);
  }

  static platform::xml::DomDocument words_;
};

// A static data member needs this definition outside the class.
platform::xml::DomDocument SpokenNumbersTest::words_;

// SayAmount returns keys, not words; Heard turns them into the words of the content file. In
// Chinese, 2 before a unit reads 两 and a gap inside a number reads 零 once, as in 10050. Fractions
// of a yuan come as 毛 and 分, while a euro amount in Chinese uses 点 for the decimal point.
TEST_F(SpokenNumbersTest, AmountsAreSaidAsEachLanguageComposesNumbers) {
  const struct {
    double value;
    Currency currency;
    int language;
    const char* heard;
  } cases[] = {
      {268, Currency::Yuan, ID_LANG_CN, "两 百 六 十 八 元"},
      {12.5, Currency::Yuan, ID_LANG_CN, "十 二 元 五 毛"},
      {3.05, Currency::Yuan, ID_LANG_CN, "三 元 零 五 分"},
      {0.2, Currency::Yuan, ID_LANG_CN, "两 毛"},
      {2, Currency::Yuan, ID_LANG_CN, "两 元"},
      {12000, Currency::Yuan, ID_LANG_CN, "一 万 两 千 元"},
      {120000, Currency::Yuan, ID_LANG_CN, "十 二 万 元"},
      {10050, Currency::Yuan, ID_LANG_CN, "一 万 零 五 十 元"},
      {1005, Currency::Yuan, ID_LANG_CN, "一 千 零 五 元"},
      {110, Currency::Yuan, ID_LANG_CN, "一 百 一 十 元"},
      {12.5, Currency::Euro, ID_LANG_CN, "十 二 点 五 欧元"},
      {268, Currency::Euro, ID_LANG_FR, "deux cents soixante-huit euros"},
      {71.5, Currency::Euro, ID_LANG_FR, "soixante et onze euros cinquante"},
      {2021, Currency::Dollar, ID_LANG_FR, "deux mille vingt et un dollars"},
      {1000000, Currency::Euro, ID_LANG_FR, "un million d'euros"},
      {1.5, Currency::Euro, ID_LANG_FR, "un euro cinquante"},
      {1, Currency::Dollar, ID_LANG_US, "one dollar"},
      {1, Currency::Euro, ID_LANG_IT, "un euro"},
      {3000000, Currency::Euro, ID_LANG_IT, "tre milioni di euro"},
      {268.99, Currency::Dollar, ID_LANG_US, "two hundred sixty-eight dollars ninety-nine"},
      {12.5, Currency::Euro, ID_LANG_IT, "dodici euro e cinquanta"},
      {2500, Currency::Euro, ID_LANG_IT, "due mila cinquecento euro"},
      {101, Currency::Euro, ID_LANG_SP, "ciento un euros"},
      {21, Currency::Dollar, ID_LANG_SP, "veintiún dólares"},
      {21000, Currency::Euro, ID_LANG_SP, "veintiún mil euros"},
      {1, Currency::Euro, ID_LANG_SP, "un euro"},
      {100, Currency::Euro, ID_LANG_SP, "cien euros"},
      {12.5, Currency::Yuan, ID_LANG_SP, "doce yuanes con cincuenta"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Heard(SayAmount(c.value, c.currency, c.language), c.language), c.heard) << c.value;
}

// A number typed without a currency: a room, a telephone or a line is said digit by digit
// (Chinese 1 as 幺), a small count as a number.
TEST_F(SpokenNumbersTest, NumbersWithoutACurrencyAreRoomsOrCounts) {
  // As the cases show, Chinese and English say 1208 digit by digit but say 42 or 15 as counts.
  // French says 1208 as a number and stays silent on an eleven-digit value.
  const struct {
    double value;
    int language;
    const char* heard;
  } cases[] = {
      {1208, ID_LANG_CN, "幺 二 零 八"},
      {42, ID_LANG_CN, "四 十 二"},
      {12.5, ID_LANG_CN, "十 二 点 五"},
      {12.05, ID_LANG_CN, "十 二 点 零 五"},
      {1208, ID_LANG_US, "one two oh eight"},
      {15, ID_LANG_US, "fifteen"},
      {1208, ID_LANG_FR, "mille deux cents huit"},
      {13800138000, ID_LANG_FR, ""},  // too large to be an amount: silent, as before
      {12.5, ID_LANG_FR, "douze virgule cinq"},
      {60123, ID_LANG_IT, "sei zero uno due tre"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Heard(SayAmount(c.value, Currency::None, c.language), c.language), c.heard) << c.value;
}

// Chinese puts the part of the day before a twelve-hour clock, so 0:15 is said with 凌晨 and twelve
// o'clock. French keeps the twenty-four-hour clock and puts the day after the time.
TEST_F(SpokenNumbersTest, TimesAndDaysAreSaidInThePhrasesOrder) {
  // The fourth field numbers the weekday from Sunday as 1: 2 for Monday 14 December 2026, 6 for
  // Friday 1 May 2026.
  const CalendarDate monday{2026, 12, 14, 2}, first{2026, 5, 1, 6};
  const struct {
    int hour, minute;
    DayWord day;
    CalendarDate date;
    int language;
    const char* heard;
  } cases[] = {
      {14, 30, DayWord::Tomorrow, {}, ID_LANG_CN, "明天 下午 两 点 半"},
      {9, 5, DayWord::Today, {}, ID_LANG_CN, "上午 九 点 零 五 分"},
      {0, 15, DayWord::DayAfterTomorrow, {}, ID_LANG_CN, "后天 凌晨 十 二 点 十 五 分"},
      {12, 0, DayWord::Date, monday, ID_LANG_CN, "二 零 二 六 年 十二月 十 四 号 星期一 中午 十 二 点"},
      {19, 45, DayWord::Today, {}, ID_LANG_CN, "晚上 七 点 四 十 五 分"},
      {14, 30, DayWord::Tomorrow, {}, ID_LANG_FR, "quatorze heures trente demain"},
      {21, 0, DayWord::Date, first, ID_LANG_FR, "vingt et une heures le vendredi premier mai deux mille vingt-six"},
      {14, 30, DayWord::Tomorrow, {}, ID_LANG_US, "two thirty PM tomorrow"},
      {0, 5, DayWord::Date, monday, ID_LANG_US, "twelve oh five AM on Monday December fourteenth twenty twenty-six"},
      {1, 15, DayWord::DayAfterTomorrow, {}, ID_LANG_IT, "una e quindici dopodomani"},
      {14, 0, DayWord::Date, monday, ID_LANG_SP, "catorce el lunes catorce de diciembre de dos mil veintiséis"},
      {24, 0, DayWord::Today, {}, ID_LANG_FR, ""},  // no such time: silent
  };
  for (const auto& c : cases)
    EXPECT_EQ(Heard(SayTime(c.hour, c.minute, c.day, c.date, c.language), c.language), c.heard)
        << c.hour << ":" << c.minute;
}

// Whatever the program can ask for, each language's pieces hold it.
TEST_F(SpokenNumbersTest, EveryLanguageHasEveryPieceThatCanBeAskedFor) {
  // SpokenWordKeys lists each key the program can ask for in a language. Heard returns a missing
  // key as <key>, so a leading < marks it, and all the missing keys of one language are gathered
  // into a single failure message.
  for (int language : kCodedLanguages) {
    std::string missing;
    for (const std::u16string& key : SpokenWordKeys(language))
      if (Heard({key}, language).front() == '<') missing += " " + platform::Utf16ToUtf8(key);
    EXPECT_EQ(missing, "") << platform::Utf16ToUtf8(GetLanguageCode(language));
  }
}

// Uses a small document of its own, rooted at donnees. Readings are joined with blanks and sound
// stretches with semicolons; a missing word, a missing son, a missing language set or an empty key
// list each give an empty text.
TEST(SpokenWords, TheirStretchesAndReadingsJoinedOrNothing) {
  platform::xml::DomDocument document;
  ASSERT_TRUE(platform::xml::CreateDomDocument(&document));
  ASSERT_TRUE(
      document.loadXML(uR"(<donnees><voix><mots langue="CN">
      <mot cle="liang" son="0:01-0:02" lecture="liang3">两</mot><mot cle="100" son=" 0:03-0:04 " lecture="bai3">百</mot>
      <mot cle="yuan" lecture="yuan2">元</mot>
    </mots></voix></donnees>)"));
  EXPECT_EQ(SpokenWordsReading(document, ID_LANG_CN, {u"liang", u"100", u"yuan"}), u"liang3 bai3 yuan2");
  EXPECT_EQ(SpokenWordsReading(document, ID_LANG_CN, {u"liang", u"8"}), u"");  // a word missing
  // A repeated key repeats its stretch, and the blanks around the second son are trimmed away.
  EXPECT_EQ(SpokenWordsSound(document, ID_LANG_CN, {u"liang", u"100", u"liang"}), u"0:01-0:02;0:03-0:04;0:01-0:02");
  EXPECT_EQ(SpokenWordsSound(document, ID_LANG_CN, {u"liang", u"yuan"}), u"");  // a piece without son
  EXPECT_EQ(SpokenWordsSound(document, ID_LANG_CN, {u"liang", u"8"}), u"");     // a piece missing
  EXPECT_EQ(SpokenWordsSound(document, ID_LANG_FR, {u"100"}), u"");             // no set for the language
  EXPECT_EQ(SpokenWordsSound(document, ID_LANG_CN, {}), u"");
}

}  // namespace
