// Text helpers shared by every layer. All text is UTF-16 in memory (std::u16string).
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::u16string Utf8ToUtf16(std::string_view utf8);
// The same, appended to `out` (whose storage a caller can reuse from text to text).
void AppendUtf8AsUtf16(std::string_view utf8, std::u16string& out);
std::string Utf16ToUtf8(std::u16string_view utf16);

// White space as the handheld's string class trims it: space, tab, CR, LF, VT, FF.
bool IsSpace(char16_t c);
std::u16string TrimLeft(std::u16string_view text);
std::u16string TrimRight(std::u16string_view text);
std::u16string Trim(std::u16string_view text);
// The same in place, without a new string.
void TrimInPlace(std::u16string& text);

// Replaces every occurrence of `what` (not empty) by `with`, left to right; the number
// replaced.
int ReplaceAll(std::u16string& text, std::u16string_view what, std::u16string_view with);

// Lower and upper case of ASCII letters only (file names, language codes).
std::u16string AsciiLower(std::u16string_view text);
std::u16string AsciiUpper(std::u16string_view text);
bool EqualsNoCase(std::u16string_view a, std::u16string_view b);

// Upper case of every letter of the Basic Multilingual Plane ("Musées" -> "MUSÉES"): the
// key under which the handheld compares file and registry names without regard to case.
std::u16string FoldCase(std::u16string_view text);

// The text of a number, for messages and labels.
std::u16string ToText(long long value);

// The C library's text-to-double conversion (strtod) in the "C" locale, whatever the
// process locale: leading white space, an optional sign, digits with a dot, an exponent,
// "inf" and "nan", hexadecimal; it stops at the first other character. 0 when the text
// holds no number; +-HUGE_VAL (infinity) when the number is too large for a double.
double TextToDouble(std::u16string_view text);

}  // namespace platform
