#include <bit>
#include <cstring>

#include "device/content/content_file.h"

namespace {

// Four steps of the generator at once: s(n+4) = kA4 * s(n) + kC4, so that four words are
// worked on side by side while the stream stays the same.
constexpr uint32_t kA2 = kScrambleMultiplier * kScrambleMultiplier;
constexpr uint32_t kC2 = kScrambleMultiplier * kScrambleAddend + kScrambleAddend;
constexpr uint32_t kA4 = kA2 * kA2;
constexpr uint32_t kC4 = kA2 * kC2 + kC2;

void XorWord(unsigned char* p, uint32_t state) {
  // Words are little-endian in the file.
  const uint32_t key = std::endian::native == std::endian::little ? state : __builtin_bswap32(state);
  uint32_t word;
  std::memcpy(&word, p, 4);
  word ^= key;
  std::memcpy(p, &word, 4);
}

}  // namespace

void DescrambleBuffer(void* buffer, size_t byteCount) {
  unsigned char* p = static_cast<unsigned char*>(buffer);
  size_t words = byteCount / 4;
  uint32_t s[4];
  s[0] = kScrambleSeed * kScrambleMultiplier + kScrambleAddend;
  for (int k = 1; k < 4; ++k) s[k] = s[k - 1] * kScrambleMultiplier + kScrambleAddend;
  for (; words >= 4; words -= 4, p += 16) {
    for (int k = 0; k < 4; ++k) {
      XorWord(p + 4 * k, s[k]);
      s[k] = s[k] * kA4 + kC4;
    }
  }
  for (size_t k = 0; k < words; ++k) XorWord(p + 4 * k, s[k]);
}

void ScrambleFileBytes(std::string& bytes) {
  const size_t size = bytes.size();
  bytes.append(4, '\0');
  DescrambleBuffer(bytes.data(), size + 4);
  bytes.resize(size);
}
