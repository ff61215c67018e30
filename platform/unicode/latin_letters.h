// Latin letters without their marks, as ICU's Latin-ASCII transliteration spells them.
#pragma once

#include <string>

namespace platform {

// The plain capitals that a Latin letter is written with when its marks are dropped: "E"
// for "é" or "É", "OE" for "œ", "SS" for "ß", "A" for "a". Empty for anything else (digits,
// punctuation, other scripts, a Latin letter with no plain spelling).
std::u16string PlainLatinCapitals(char16_t letter);

}  // namespace platform
