// Tone-numbered pinyin as a reader sees it: "ni3 hao3, lv4 zher4" becomes "nǐ hǎo, lǜ zhèr".
#pragma once

#include <string>
#include <string_view>

// Each syllable (a run of letters closed by a tone digit 1-5) loses its digit and takes the
// tone's mark on the vowel that carries it: a or e when present, else the o of "ou", else
// the last vowel; tone 5 (neutral) takes none. A "v" inside such a syllable is ü. Letters
// that no digit closes (words in another script, abbreviations) and every other character
// are kept as they are, except Chinese punctuation, which becomes its Latin counterpart.
// Syllables written together are split as pinyin spells words: a blank before a capital,
// an apostrophe before a, e or o.
std::u16string ToneMarks(std::u16string_view numbered);
