#include "device/content/find_text.h"

#include <cstdint>

size_t FindChar(std::u16string_view text, char16_t c, size_t from) {
  // Whole blocks are compared without a branch per character, which the compiler turns
  // into vector compares; the block that holds `c` is then searched one by one.
  constexpr size_t kBlock = 16;
  const char16_t* chars = text.data();
  size_t i = from;
  for (; i + kBlock <= text.size(); i += kBlock) {
    uint16_t any = 0;
    for (size_t k = 0; k < kBlock; ++k) any |= uint16_t(chars[i + k] == c);
    if (any) break;
  }
  for (; i < text.size(); ++i)
    if (chars[i] == c) return i;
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
