// What the voice says for an amount, a date and time or a number put into a sentence's gap:
// the keys of the voice pieces that say it, in the order they are said, in the destination's
// language, and the son value that plays those pieces.
//
// The pieces are the elements <mot cle="KEY" son="..."> of the destination document's
// <voix><mots langue="CN">...</mots></voix>, one set per language; the conversation page and
// the search read only the lines of the categories and the address book, so a player that
// does not know them never meets them.
#pragma once

#include <string>
#include <vector>

#include "platform/xml/dom.h"

enum class Currency { Yuan, Euro, Dollar, None };
enum class DayWord { Today, Tomorrow, DayAfterTomorrow, Date };

struct CalendarDate {
  int year = 0, month = 0, day = 0;  // month 1 to 12
  int weekday = 0;                   // 1 = Sunday to 7 = Saturday
};

// The keys of the pieces, in the order said; empty when the value cannot be said (negative,
// not finite, a billion or more).
using SpokenWords = std::vector<std::u16string>;

// An amount as the calculator puts it in (two decimals with a currency; a whole number or two
// decimals without): 268 元 is 两 百 六 十 八 元, 12.50 元 十 二 元 五 毛, 268 € deux cent
// soixante-huit euros. A whole number without a currency of three digits or more in Chinese
// and English (five or more in French, Italian and Spanish) names a room, a telephone, a bus:
// it is said digit by digit (Chinese 1 as 幺, English 0 as "oh").
SpokenWords SayAmount(double value, Currency currency, int language);

// A time and its day as the date-and-time phrase writes them, in the phrase's order: Chinese
// 明天 下午 两 点 半 (day, part of the day, 12-hour clock; :30 as 半), French quatorze heures
// trente demain, English two thirty PM tomorrow, Italian quattordici e trenta domani,
// Spanish catorce y treinta mañana. Today names no day, as the phrase does not.
SpokenWords SayTime(int hour, int minute, DayWord day, const CalendarDate& date, int language);

// Every key SayAmount and SayTime can give in the language, sorted: what a destination's set
// of pieces for it must hold.
std::vector<std::u16string> SpokenWordKeys(int language);

// The son value that plays the words from the document's pieces of the language (their son
// values joined by ";"); empty when a piece or its son is missing, so that a number is said
// whole or not at all.
std::u16string SpokenWordsSound(const platform::xml::DomDocument& document, int language, const SpokenWords& words);
// The reading of the words (their readings between blanks: liang3 bai3 liu4 shi2 ba1 yuan2);
// empty when a word has none.
std::u16string SpokenWordsReading(const platform::xml::DomDocument& document, int language, const SpokenWords& words);
