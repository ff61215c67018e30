#include <bit>
#include <cstring>

#include "device/content/content_file.h"

void DescrambleBuffer(void* buffer, size_t byteCount) {
  unsigned char* p = static_cast<unsigned char*>(buffer);
  uint32_t state = kScrambleSeed;
  for (size_t n = byteCount / 4; n > 0; --n, p += 4) {
    state = state * kScrambleMultiplier + kScrambleAddend;
    // Words are little-endian in the file.
    const uint32_t key = std::endian::native == std::endian::little ? state : __builtin_bswap32(state);
    uint32_t word;
    std::memcpy(&word, p, 4);
    word ^= key;
    std::memcpy(p, &word, 4);
  }
}

void ScrambleFileBytes(std::string& bytes) {
  const size_t size = bytes.size();
  bytes.append(4, '\0');
  DescrambleBuffer(bytes.data(), size + 4);
  bytes.resize(size);
}
