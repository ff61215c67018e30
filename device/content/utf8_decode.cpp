#include <cstring>

#include "device/content/content_file.h"

namespace {

// True when all eight bytes are ASCII and none is zero.
bool PlainAscii(uint64_t eight) {
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighs = 0x8080808080808080ull;
  const uint64_t zeroBytes = (eight - kOnes) & ~eight & kHighs;
  return ((eight & kHighs) | zeroBytes) == 0;
}

}  // namespace

void DecodeUtf8(std::u16string& text, const char* bytes, size_t byteCount) {
  const unsigned char* const p = reinterpret_cast<const unsigned char*>(bytes);
  size_t i = 0;
  if (byteCount > 0 && p[0] == 0xEF) i = byteCount < 3 ? byteCount : 3;
  // At most one character per byte: reserve once, cut to size at the end.
  text.resize(byteCount - i);
  char16_t* out = text.data();
  while (i < byteCount) {
    uint64_t eight;
    if (byteCount - i >= 8 && (std::memcpy(&eight, p + i, 8), PlainAscii(eight))) {
      for (int k = 0; k < 8; ++k) out[k] = p[i + k];
      out += 8;
      i += 8;
      continue;
    }
    const unsigned b = p[i];
    if (b == 0) break;
    // The sums below fix the result of malformed sequences as well as of well-formed ones.
    unsigned c;
    if (b < 0x80) {
      c = b;
      i += 1;
    } else if (b < 0xE0) {
      if (byteCount - i < 2) break;
      c = b * 64 + p[i + 1] + 53120;
      i += 2;
    } else if (b < 0xF0) {
      if (byteCount - i < 3) break;
      c = b * 4096 + p[i + 1] * 64 + p[i + 2] + 57216;
      i += 3;
    } else {
      if (byteCount - i < 4) break;
      c = p[i + 1] * 4096 + p[i + 2] * 64 + p[i + 3] + 57216;
      i += 4;
    }
    *out++ = static_cast<char16_t>(c & 0xFFFF);
  }
  text.resize(static_cast<size_t>(out - text.data()));
}
