// Tone-numbered pinyin as the readings of Chinese texts are written: "zuo4 di4tie3",
// "bu2 ke4qi5", "zher4" (erhua joined to its syllable), "lv4" (v for u-umlaut).
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Syllable {
  std::string base;  // lower case, without the tone; an erhua syllable ends in "r" ("zher")
  int tone = 0;      // 1 to 4, 5 for the neutral tone
  bool Erhua() const { return base.size() > 1 && base.back() == 'r' && base != "er"; }
  std::string Plain() const;  // base and tone: "zher4"
};

// True for a syllable of Mandarin (lower case, without tone), erhua forms included.
bool IsMandarinSyllable(std::string_view base);
// True for letters a syllable could be made of: an initial (or none) and a final, even when
// Mandarin has no such syllable ("fai" in a loanword).
bool IsPinyinShaped(std::string_view base);

// What a reading (or a piece of it) is made of.
struct ReadingToken {
  enum Kind { kSyllable, kLatin, kMark } kind = kMark;
  std::u16string text;
  Syllable syllable;        // for kSyllable
  bool startsWord = false;  // after a blank, a mark or at the start
};
// Splits a reading: letters ending in a tone digit are a syllable (several may be joined in a
// word: "di4tie3"); letters without one are a Latin word ("A", "B"); everything else is a
// mark (punctuation). A run of letters with a digit that is not a tone, or a digit alone,
// is returned as kMark with text "?" + the run, which the checks report.
std::vector<ReadingToken> TokenizeReading(std::u16string_view reading);

// What a Chinese text is made of, for the reading's sake.
struct TextToken {
  enum Kind { kHan, kDigits, kLatin, kMark } kind = kMark;
  std::u16string text;
};
bool IsHan(char16_t c);
std::vector<TextToken> TokenizeChinese(std::u16string_view text);

// The readings of a run of digits as Mandarin says it: digit by digit (1 as yi1 or yao1) and
// as a number ("60" liu4 shi2, "118" yi4 bai3 yi1 shi2 ba1), each a list of syllables.
std::vector<std::vector<std::string>> NumberReadings(std::u16string_view digits);
// The usual reading: as a number below ten thousand, digit by digit (1 as yao1) otherwise.
std::vector<std::string> NumberReading(std::u16string_view digits);

// A reading as espeak-ng's cmn-latn-pinyin is given it: an erhua syllable with its tone
// before the r ("nar3" as "na3r"), which it reads as the syllable with a light r after it;
// written as "nar3" it says "na" in the first tone and a full "er3" after it.
std::u16string PinyinForEspeak(std::u16string_view reading);
