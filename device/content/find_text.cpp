#include "device/content/find_text.h"

#include <cstring>

size_t FindChar(std::u16string_view text, char16_t c, size_t from) {
  if (from >= text.size()) return std::u16string_view::npos;
  // The C library's memchr, vectorised, looks for one byte of the character: its first in
  // memory, or its second when the first is 0 (the other byte of every ASCII character). A
  // hit inside another character, or on a character with that byte and another one, is
  // passed over.
  unsigned char bytesOfC[sizeof c];
  std::memcpy(bytesOfC, &c, sizeof c);
  const size_t side = bytesOfC[0] == 0 ? 1 : 0;
  const char* const bytes = reinterpret_cast<const char*>(text.data());
  const size_t size = text.size() * sizeof c;
  for (size_t at = from * sizeof c + side; at < size;) {
    const void* hit = std::memchr(bytes + at, bytesOfC[side], size - at);
    if (!hit) break;
    const size_t offset = size_t(static_cast<const char*>(hit) - bytes);
    if (offset % sizeof c == side && text[offset / sizeof c] == c) return offset / sizeof c;
    at = offset + 1;
  }
  return std::u16string_view::npos;
}

size_t FindText(std::u16string_view text, std::u16string_view what, size_t from) {
  if (what.empty()) return from <= text.size() ? from : std::u16string_view::npos;
  for (size_t at = from; at + what.size() <= text.size(); ++at) {
    at = FindChar(text, what.front(), at);
    if (at == std::u16string_view::npos || at + what.size() > text.size()) break;
    if (text.substr(at, what.size()) == what) return at;
  }
  return std::u16string_view::npos;
}
