#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "device/content/content_file.h"
#include "device/content/content_loops.h"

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

void content_loops::Descramble(void* buffer, size_t byteCount, [[maybe_unused]] bool vector) {
  unsigned char* p = static_cast<unsigned char*>(buffer);
  size_t words = byteCount / 4;
  uint32_t s[4];
  s[0] = kScrambleSeed * kScrambleMultiplier + kScrambleAddend;
  for (int k = 1; k < 4; ++k) s[k] = s[k - 1] * kScrambleMultiplier + kScrambleAddend;
#if defined(__SSE2__)
  if (vector) {
    // Four words per step in one register (x86 is little-endian like the files).
    const __m128i multiplier = _mm_set1_epi32(static_cast<int>(kA4));
    const __m128i addend = _mm_set1_epi32(static_cast<int>(kC4));
    __m128i state = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    for (; words >= 4; words -= 4, p += 16) {
      const __m128i data = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm_xor_si128(data, state));
      // The low 32 bits of each lane's product: lanes 0 and 2, then 1 and 3.
      const __m128i even = _mm_mul_epu32(state, multiplier);
      const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(state, 32), multiplier);
      const __m128i product = _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                                                 _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
      state = _mm_add_epi32(product, addend);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(s), state);
  }
#endif
  for (; words >= 4; words -= 4, p += 16) {
    for (int k = 0; k < 4; ++k) {
      XorWord(p + 4 * k, s[k]);
      s[k] = s[k] * kA4 + kC4;
    }
  }
  for (size_t k = 0; k < words; ++k) XorWord(p + 4 * k, s[k]);
}

void DescrambleBuffer(void* buffer, size_t byteCount) { content_loops::Descramble(buffer, byteCount); }

void ScrambleFileBytes(std::string& bytes) {
  const size_t size = bytes.size();
  bytes.append(4, '\0');
  DescrambleBuffer(bytes.data(), size + 4);
  bytes.resize(size);
}
