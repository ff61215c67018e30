// Whether espeak-ng said a reading as written: its phoneme output (-x) for the reading,
// syllable by syllable, against the phonemes it gives each of the reading's syllables alone.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tools/kalimo-content/readings/pinyin.h"

// The syllables of a reading piece as they are compared: "na3r" for an erhua syllable, as
// PinyinForEspeak writes it, keeps its base and tone.
std::vector<Syllable> ReadingSyllables(std::u16string_view piece);

// What espeak-ng is given to learn a syllable's phonemes alone: the syllable in its tone
// (its vowels change with the tone: chang1 "ts.hA55N", chang4 "ts.ha51N"), an erhua
// syllable as PinyinForEspeak writes it ("na4r"), a Latin letter as it is.
std::string SyllableProbe(const Syllable& syllable);

// Compares the phonemes said for a piece with its syllables. `alone` holds, for every
// syllable of the piece (by Syllable::Plain), espeak-ng's phonemes of its SyllableProbe. Empty when every syllable is
// said with its own sounds and a contour of its tone; else the first difference.
std::string CompareReadingPhonemes(const std::vector<Syllable>& syllables, std::string_view phonemes,
                                   const std::map<std::string, std::string>& alone);
