#include "device/content/spoken_numbers.h"

#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>

#include "device/content/languages.h"
#include "platform/core/text.h"

namespace {

using Words = SpokenWords;

std::u16string Key(int64_t n) {
  const std::string digits = std::to_string(n);
  return std::u16string(digits.begin(), digits.end());
}

// ---- Chinese: groups of four digits under 万 and 亿, 零 for the zeros between digits.

// One group (1 to 9999) followed by `unit` (empty, 万 or 亿); `leading`: nothing said before.
void ChineseGroup(int group, const std::u16string& unit, bool leading, Words& out) {
  static const char16_t* const kUnits[] = {u"", u"10", u"100", u"1000"};
  static const int kPowers[] = {1, 10, 100, 1000};
  bool said = false, zero = false;
  for (int position = 3; position >= 0; --position) {
    const int digit = group / kPowers[position] % 10;
    if (digit == 0) {
      zero = zero || said;
      continue;
    }
    if (zero) out.push_back(u"0");
    zero = false;
    if (position == 1 && digit == 1 && !said && leading) {
      // 十二, not 一十二, at the head of the number: the unit alone.
    } else if (digit == 2 && (position >= 2 || (position == 0 && !unit.empty() && !said))) {
      out.push_back(u"liang");  // 两百, 两千, 两万
    } else if (digit == 1 && position >= 2) {
      out.push_back(u"1-yi4");  // 一百, 一千: yi4 before their tones
    } else if (digit == 1 && position == 0 && !unit.empty() && !said) {
      out.push_back(u"1-yi2");  // 一万, 一亿: yi2 before the fourth tone
    } else {
      out.push_back(Key(digit));
    }
    if (position > 0) out.push_back(kUnits[position]);
    said = true;
  }
  if (!unit.empty()) out.push_back(unit);
}

void ChineseCardinal(int64_t n, Words& out) {
  if (n == 0) return out.push_back(u"0");
  const int groups[] = {int(n / 100000000 % 10000), int(n / 10000 % 10000), int(n % 10000)};
  const std::u16string units[] = {u"100000000", u"10000", u""};
  bool said = false, zero = false;
  for (int g = 0; g < 3; ++g) {
    if (groups[g] == 0) {
      zero = zero || said;
      continue;
    }
    if (said && groups[g] < 1000) zero = true;  // 一万零五十
    if (zero) out.push_back(u"0");
    zero = false;
    ChineseGroup(groups[g], units[g], !said, out);
    said = true;
  }
}

// A count before a measure word: 两 for 2 alone (两元, 两点, 两毛).
void ChineseCount(int64_t n, Words& out) {
  if (n == 2)
    out.push_back(u"liang");
  else
    ChineseCardinal(n, out);
}

// ---- French, English, Italian, Spanish: a piece for each of 0 to 99 and each hundred.

// `beforeNoun`: a noun follows (a currency, mil, millones), before which Spanish shortens
// uno to un (veintiún euros, ciento un mil).
void LatinBelow1000(int n, int language, bool beforeNoun, Words& out) {
  const int hundreds = n / 100, rest = n % 100;
  // Spanish says cien alone and ciento before more.
  if (hundreds > 0) out.push_back(language == ID_LANG_SP && hundreds == 1 && rest > 0 ? u"100+" : Key(hundreds * 100));
  if (rest == 0 && hundreds > 0) return;
  const bool shortened = language == ID_LANG_SP && beforeNoun && rest % 10 == 1 && rest != 11;
  out.push_back(Key(rest) + (shortened ? u"-un" : u""));
}

void LatinCardinal(int64_t n, int language, bool beforeNoun, Words& out) {
  const int millions = int(n / 1000000), thousands = int(n / 1000 % 1000), rest = int(n % 1000);
  // Un million, mille, mil: one of them alone has its own piece; more are counted.
  for (const auto& [count, one, many] :
       {std::tuple(millions, u"1000000", u"millions"), std::tuple(thousands, u"1000", u"thousands")}) {
    if (count == 1) {
      out.push_back(one);
    } else if (count > 1) {
      LatinBelow1000(count, language, true, out);
      out.push_back(many);
    }
  }
  if (rest > 0 || n == 0) LatinBelow1000(rest, language, beforeNoun, out);
}

void Cardinal(int64_t n, int language, Words& out) {
  if (language == ID_LANG_CN)
    ChineseCardinal(n, out);
  else
    LatinCardinal(n, language, false, out);
}

// Digit by digit, as a room or a telephone number; `yao`: Chinese 1 as 幺.
void Digits(std::u16string_view digits, int language, bool yao, Words& out) {
  for (char16_t c : digits) {
    if (c == u'1' && yao)
      out.push_back(u"yao");
    else if (c == u'0' && language == ID_LANG_US)
      out.push_back(u"oh");
    else
      out.push_back(std::u16string(1, c));
  }
}

// Two decimals after the point, the last 0 not said: .50 is "point five", .05 "point zero five".
void Decimals(int cents, Words& out) {
  out.push_back(u"point");
  std::u16string digits = Key(100 + cents).substr(1);
  if (digits.back() == u'0') digits.pop_back();
  for (char16_t c : digits) out.push_back(std::u16string(1, c));
}

const char16_t* CurrencyKey(Currency currency) {
  switch (currency) {
    case Currency::Yuan: return u"yuan";
    case Currency::Euro: return u"euro";
    case Currency::Dollar: return u"dollar";
    default: return u"";
  }
}

// ---- Dates and times.

void SayDayWord(DayWord day, const CalendarDate& date, int language, Words& out) {
  if (day == DayWord::Tomorrow) return out.push_back(u"tomorrow");
  if (day == DayWord::DayAfterTomorrow) return out.push_back(u"after-tomorrow");
  if (day != DayWord::Date || date.month < 1 || date.month > 12 || date.weekday < 1 || date.weekday > 7 ||
      date.day < 1 || date.day > 31 || date.year < 1 || date.year > 9999)
    return;
  const std::u16string weekday = u"day" + Key(date.weekday), month = u"month" + Key(date.month);
  switch (language) {
    case ID_LANG_CN:  // 二零二六年 十二月 十四 号 星期一
      Digits(Key(date.year), language, false, out);
      out.insert(out.end(), {u"year", month});
      ChineseCardinal(date.day, out);
      out.insert(out.end(), {u"date", weekday});
      return;
    case ID_LANG_US:  // on Monday December fourteenth twenty twenty-six
      out.insert(out.end(), {u"on", weekday, month, u"ord" + Key(date.day)});
      if (date.year % 100 >= 10 && date.year >= 1100) {
        LatinCardinal(date.year / 100, language, false, out);
        LatinCardinal(date.year % 100, language, false, out);
      } else {
        LatinCardinal(date.year, language, false, out);
      }
      return;
    case ID_LANG_SP:  // el lunes catorce de diciembre de dos mil veintiséis
      out.insert(out.end(), {u"on", weekday});
      LatinCardinal(date.day, language, false, out);
      out.insert(out.end(), {u"of", month, u"of"});
      LatinCardinal(date.year, language, false, out);
      return;
    default:  // le lundi quatorze décembre deux mille vingt-six; il primo dicembre
      out.insert(out.end(), {u"on", weekday});
      if (date.day == 1)
        out.push_back(u"ord1");  // le premier, il primo
      else
        LatinCardinal(date.day, language, false, out);
      out.push_back(month);
      LatinCardinal(date.year, language, false, out);
  }
}

void SayChineseTime(int hour, int minute, Words& out) {
  // The part of the day as Beijing says it before a 12-hour time.
  out.push_back(hour < 6    ? u"dawn"
                : hour < 9  ? u"morning"
                : hour < 12 ? u"forenoon"
                : hour < 13 ? u"noon"
                : hour < 18 ? u"afternoon"
                            : u"evening");
  ChineseCount(hour % 12 == 0 ? 12 : hour % 12, out);
  out.push_back(u"hours");
  if (minute == 30) return out.push_back(u"half");
  if (minute == 0) return;
  if (minute < 10) out.push_back(u"0");
  ChineseCardinal(minute, out);
  out.push_back(u"minutes");
}

void SayLatinTime(int hour, int minute, int language, Words& out) {
  if (language == ID_LANG_US) {
    LatinCardinal(hour % 12 == 0 ? 12 : hour % 12, language, false, out);
    if (minute > 0 && minute < 10) out.push_back(u"oh");
    if (minute > 0) LatinCardinal(minute, language, false, out);
    out.push_back(hour < 12 ? u"am" : u"pm");
    return;
  }
  // Une heure, vingt et une heures; l'una, la una: the hour is feminine.
  if (hour == 1 || (hour == 21 && language != ID_LANG_IT))
    out.push_back(Key(hour) + u"f");
  else
    LatinCardinal(hour, language, false, out);
  if (language == ID_LANG_FR) out.push_back(u"hours");
  if (minute == 0) return;
  if (language != ID_LANG_FR) out.push_back(u"and");
  LatinCardinal(minute, language, false, out);
}

constexpr int64_t kLargest = 999999999;

}  // namespace

SpokenWords SayAmount(double value, Currency currency, int language) {
  if (!std::isfinite(value) || value < 0 || value > double(kLargest)) return {};
  const int64_t cents = std::llround(value * 100), whole = cents / 100;
  const int fraction = int(cents % 100);
  Words out;
  const bool chinese = language == ID_LANG_CN;
  if (currency == Currency::None) {
    const std::u16string digits = Key(whole);
    const size_t fewestDigits = chinese || language == ID_LANG_US ? 3 : 5;
    if (fraction == 0 && digits.size() >= fewestDigits) {
      Digits(digits, language, chinese, out);
      return out;
    }
    Cardinal(whole, language, out);
    if (fraction > 0) Decimals(fraction, out);
    return out;
  }
  if (chinese && currency == Currency::Yuan) {
    // 两百六十八元, 十二元五毛, 五毛五分, 三元零五分: jiao said 毛 as in Beijing.
    const int jiao = fraction / 10, fen = fraction % 10;
    if (whole > 0 || fraction == 0) {
      ChineseCount(whole, out);
      out.push_back(u"yuan");
    }
    if (jiao > 0) {
      ChineseCount(jiao, out);
      out.push_back(u"mao");
    }
    if (fen > 0) {
      if (jiao == 0 && whole > 0) out.push_back(u"0");
      ChineseCount(fen, out);
      out.push_back(u"fen");
    }
    return out;
  }
  if (chinese) {  // 十二点五欧元
    ChineseCount(whole, out);
    if (fraction > 0) Decimals(fraction, out);
    out.push_back(CurrencyKey(currency));
    return out;
  }
  // Douze euros cinquante, twelve dollars fifty, dodici euro e cinquanta, doce euros con cincuenta;
  // one of a currency in the singular (un euro, one dollar, un dollaro, un dólar), a round
  // million with its preposition (un million d'euros, un milione di euro, un millón de euros).
  std::u16string noun = CurrencyKey(currency);
  if (whole == 1) {
    out.push_back(language == ID_LANG_IT || language == ID_LANG_SP ? u"1-un" : u"1");
    noun += u"-1";
  } else {
    LatinCardinal(whole, language, true, out);
    if (whole % 1000000 == 0 && language != ID_LANG_US) noun += u"-of";
  }
  out.push_back(noun);
  if (fraction == 0) return out;
  if (language == ID_LANG_IT) out.push_back(u"and");
  if (language == ID_LANG_SP) out.push_back(u"with");
  LatinCardinal(fraction, language, false, out);
  return out;
}

SpokenWords SayTime(int hour, int minute, DayWord day, const CalendarDate& date, int language) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return {};
  Words out;
  if (language == ID_LANG_CN) {
    SayDayWord(day, date, language, out);
    SayChineseTime(hour, minute, out);
  } else {
    SayLatinTime(hour, minute, language, out);
    SayDayWord(day, date, language, out);
  }
  return out;
}

std::vector<std::u16string> SpokenWordKeys(int language) {
  std::set<std::u16string> keys;
  auto add = [&](const Words& words) { keys.insert(words.begin(), words.end()); };
  // Every number below 1100 and a sweep of the larger ones, every decimal, each currency.
  for (int64_t n = 0; n < 1100; ++n) add(SayAmount(double(n), Currency::Euro, language));
  for (int64_t n : {2000, 10000, 12000, 20000, 100000, 1000000, 2000000, 100000000, 200000000, 123456789})
    add(SayAmount(double(n), Currency::Euro, language));
  for (Currency currency : {Currency::Yuan, Currency::Euro, Currency::Dollar})
    for (double amount : {1.0, 1000000.0}) add(SayAmount(amount, currency, language));  // singular, "of"
  for (int cents = 0; cents < 100; ++cents)
    for (Currency currency : {Currency::Yuan, Currency::Euro, Currency::Dollar, Currency::None})
      add(SayAmount(2 + cents / 100.0, currency, language));
  add(SayAmount(123456789, Currency::None, language));  // every digit said alone
  // Every time and day word, every date part.
  for (int hour = 0; hour < 24; ++hour)
    for (int minute = 0; minute < 60; ++minute) add(SayTime(hour, minute, DayWord::Today, {}, language));
  add(SayTime(0, 0, DayWord::Tomorrow, {}, language));
  add(SayTime(0, 0, DayWord::DayAfterTomorrow, {}, language));
  for (int day = 1; day <= 31; ++day)
    for (int year : {2000, 2009, 2026, 2100})
      add(SayTime(0, 0, DayWord::Date, {year, 1 + day % 12, day, 1 + day % 7}, language));
  return {keys.begin(), keys.end()};
}

namespace {

// The words' values of `attribute` in the document's set of the language, joined by
// `separator`; empty when a word or its value is missing.
std::u16string JoinWordAttributes(const platform::xml::DomDocument& document, int language, const SpokenWords& words,
                                  std::u16string_view attribute, std::u16string_view separator) {
  if (words.empty()) return {};
  const platform::xml::DomNode set =
      document.selectSingleNode(u"/donnees/voix/mots[@langue='" + GetLanguageCode(language) + u"']");
  if (!set) return {};
  std::u16string joined;
  for (const std::u16string& word : words) {
    std::u16string value =
        set.selectSingleNode(u"mot[@cle='" + word + u"']").attributes().getNamedItem(attribute).nodeValue();
    std::erase_if(value, platform::IsSpace);
    if (value.empty()) return {};
    if (!joined.empty()) joined += separator;
    joined += value;
  }
  return joined;
}

}  // namespace

std::u16string SpokenWordsSound(const platform::xml::DomDocument& document, int language, const SpokenWords& words) {
  return JoinWordAttributes(document, language, words, u"son", u";");
}

std::u16string SpokenWordsReading(const platform::xml::DomDocument& document, int language, const SpokenWords& words) {
  return JoinWordAttributes(document, language, words, u"lecture", u" ");
}
