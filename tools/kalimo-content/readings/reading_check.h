// The checks of a reading (the lecture attribute) against the Chinese text it is read from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Checks one piece of a Chinese text (as SpokenPieces gives it) against the same piece of its
// reading: one syllable for each Han character (an erhua syllable "zher4" for the character
// and its 儿), each a Mandarin syllable that the dictionary gives that character, or a
// tone change made by rule (一 as yi2 or yi4, 不 as bu2, a neutral tone); a number as
// Mandarin reads it, digit by digit or as a number; a Latin word spelt with the same letters
// or said as pinyin syllables in one word ("wai1fai1"). Returns one message per fault.
std::vector<std::string> CheckChineseReading(std::u16string_view text, std::u16string_view reading);

// Checks a whole language element's text against its spoken form: the same pieces, choices
// and gaps; for Chinese (chinese true) every piece as above. One message per fault.
std::vector<std::string> CheckSpokenForm(std::u16string_view text, std::u16string_view spoken, bool chinese);
