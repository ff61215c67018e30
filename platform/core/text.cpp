/*
 * Converts text between UTF-8 and the UTF-16 the program keeps in memory, and trims, replaces,
 * changes case, formats and parses numbers over std::u16string. Both converters replace malformed
 * input with U+FFFD rather than failing, so any byte string yields some text. Case folding and
 * number parsing each use a C library locale created on first use and kept for the process, so the
 * process locale does not change their results.
 */
#include "platform/core/text.h"

#include <locale.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwctype>

namespace platform {

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  AppendUtf8AsUtf16(utf8, out);
  return out;
}

void AppendUtf8AsUtf16(std::string_view utf8, std::u16string& out) {
  // Never more UTF-16 units than UTF-8 bytes: write into room made once, then cut.
  const size_t start = out.size();
  out.resize(start + utf8.size());
  char16_t* to = out.data() + start;
  size_t i = 0;
  const size_t n = utf8.size();
  // cont(k) is true only for an in-range byte of the form 10xxxxxx, so a sequence cut off by the
  // end of the input falls to the malformed branch instead of reading past it.
  auto cont = [&](size_t k) { return k < n && (static_cast<unsigned char>(utf8[k]) & 0xC0) == 0x80; };
  while (i < n) {
    // Runs of ASCII, the most of any text here, eight bytes at a time.
    for (uint64_t chunk; i + 8 <= n; i += 8, to += 8) {
      std::memcpy(&chunk, utf8.data() + i, 8);
      // Any byte with its top bit set ends the fast path, and decoding then resumes at that
      // chunk's first byte, so no byte is skipped.
      if (chunk & 0x8080808080808080ull) break;
      for (size_t k = 0; k < 8; ++k) to[k] = static_cast<unsigned char>(utf8[i + k]);
    }
    if (i == n) break;
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    char32_t cp;
    size_t len;
    if (b < 0x80) {
      cp = b;
      len = 1;
    } else if ((b & 0xE0) == 0xC0 && cont(i + 1)) {
      // Example: "é" is C3 A9, giving (0x03 << 6) | 0x29 = 0xE9.
      cp = ((b & 0x1Fu) << 6) | (utf8[i + 1] & 0x3Fu);
      len = 2;
    } else if ((b & 0xF0) == 0xE0 && cont(i + 1) && cont(i + 2)) {
      cp = ((b & 0x0Fu) << 12) | ((utf8[i + 1] & 0x3Fu) << 6) | (utf8[i + 2] & 0x3Fu);
      len = 3;
    } else if ((b & 0xF8) == 0xF0 && cont(i + 1) && cont(i + 2) && cont(i + 3)) {
      cp = ((b & 0x07u) << 18) | ((utf8[i + 1] & 0x3Fu) << 12) | ((utf8[i + 2] & 0x3Fu) << 6) | (utf8[i + 3] & 0x3Fu);
      len = 4;
    } else {
      // Only the lead byte is consumed, so the bytes after it are decoded afresh; a lone 0x80
      // gives one U+FFFD.
      cp = 0xFFFD;
      len = 1;
    }  // malformed byte: replacement character
    i += len;
    // Example: U+1F600 less 0x10000 is 0xF600; 0xF600 >> 10 = 0x3D gives 0xD83D, and 0xF600 &
    // 0x3FF = 0x200 gives 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      *to++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *to++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    } else {
      *to++ = static_cast<char16_t>(cp);
    }
  }
  // Shrinks to the units actually written, leaving whatever out held before start untouched.
  out.resize(static_cast<size_t>(to - out.data()));
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = utf16[i];
    // A high surrogate followed by a low one forms one code point and consumes both units: D83D
    // DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // lone surrogate
    }
    // One to four bytes by the code point's range; the U+FFFD put in for a lone surrogate takes
    // three.
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

bool IsSpace(char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

std::u16string TrimLeft(std::u16string_view text) {
  size_t b = 0;
  while (b < text.size() && IsSpace(text[b])) ++b;
  return std::u16string(text.substr(b));
}

std::u16string TrimRight(std::u16string_view text) {
  size_t e = text.size();
  while (e > 0 && IsSpace(text[e - 1])) --e;
  return std::u16string(text.substr(0, e));
}

// TrimRight builds a temporary string that TrimLeft then copies from; TrimInPlace avoids both
// strings.
std::u16string Trim(std::u16string_view text) { return TrimLeft(TrimRight(text)); }

void TrimInPlace(std::u16string& text) {
  size_t e = text.size();
  while (e > 0 && IsSpace(text[e - 1])) --e;
  // Cutting the end first leaves fewer characters for erase to shift; an all-space text is already
  // empty here, so the front scan finds nothing.
  text.resize(e);
  size_t b = 0;
  while (b < text.size() && IsSpace(text[b])) ++b;
  text.erase(0, b);
}

int ReplaceAll(std::u16string& text, std::u16string_view what, std::u16string_view with) {
  // An empty pattern would match at every position without end, so nothing is replaced and 0 is
  // returned.
  if (what.empty()) return 0;
  int count = 0;
  // The search resumes just past the inserted text, so a replacement holding the pattern is not
  // replaced again: "a" by "aa" in "aa" gives "aaaa" and a count of 2.
  for (size_t at = text.find(what); at != std::u16string::npos; at = text.find(what, at + with.size())) {
    text.replace(at, what.size(), with);
    ++count;
  }
  return count;
}

namespace {
// Adding 32 maps 'A'..'Z' to 'a'..'z'; every other unit, non-ASCII included, is kept.
char16_t AsciiLowerChar(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; }
}  // namespace

std::u16string AsciiLower(std::u16string_view text) {
  std::u16string out(text);
  for (auto& c : out) c = AsciiLowerChar(c);
  return out;
}

std::u16string AsciiUpper(std::u16string_view text) {
  std::u16string out(text);
  for (auto& c : out)
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
  return out;
}

bool EqualsNoCase(std::u16string_view a, std::u16string_view b) {
  // The four-iterator std::equal is false for different lengths, so a prefix never counts as
  // equal.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char16_t x, char16_t y) { return AsciiLowerChar(x) == AsciiLowerChar(y); });
}

std::u16string FoldCase(std::u16string_view text) {
  // The C library's Unicode case tables; without the locale only ASCII letters fold.
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t{});
  std::u16string out(text);
  for (auto& c : out) {
    if (c < 0x80) {
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - 32);
    } else if (unicode && (c < 0xD800 || c > 0xDFFF)) {
      const wint_t upper = towupper_l(c, unicode);
      // An upper case that would need two units is not used; the character stays as it was.
      if (upper <= 0xFFFF) c = static_cast<char16_t>(upper);
    }
  }
  return out;
}

std::u16string ToText(long long value) {
  const std::string s = std::to_string(value);
  // to_string yields only ASCII digits and a minus sign, so widening each byte gives the same text
  // in UTF-16.
  return std::u16string(s.begin(), s.end());
}

double TextToDouble(std::u16string_view text) {
  // Only ASCII can belong to a number: the text stops at the first other character, which
  // becomes one that no number holds.
  std::string ascii;
  ascii.reserve(text.size());
  for (char16_t c : text) {
    // A zero unit also ends the copy, since the C string handed to strtod_l would end there
    // anyway.
    if (c == 0 || c >= 0x80) break;
    ascii.push_back(char(c));
  }
  // Created once on first call and kept for the process; strtod_l parses with it instead of the
  // thread's locale.
  static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
  return strtod_l(ascii.c_str(), nullptr, c);
}

}  // namespace platform
