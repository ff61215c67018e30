#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

#include "device/content/content_file.h"
#include "device/content/content_loops.h"

namespace {

// k steps of the generator at once: s(n+k) = A * s(n) + C, so that k words are worked on
// side by side while the stream stays the same.
struct Leap {
  uint32_t multiplier, addend;
};
constexpr Leap LeapOf(int steps) {
  Leap leap{1, 0};
  for (int k = 0; k < steps; ++k)
    leap = {leap.multiplier * kScrambleMultiplier, leap.addend * kScrambleMultiplier + kScrambleAddend};
  return leap;
}
constexpr uint32_t kA4 = LeapOf(4).multiplier;
constexpr uint32_t kC4 = LeapOf(4).addend;

void XorWord(unsigned char* p, uint32_t state) {
  // Words are little-endian in the file.
  const uint32_t key = std::endian::native == std::endian::little ? state : __builtin_bswap32(state);
  uint32_t word;
  std::memcpy(&word, p, 4);
  word ^= key;
  std::memcpy(p, &word, 4);
}

#if defined(__SSE2__)
// Thirty-two words per step in four 256-bit registers, where the processor has AVX2 (its
// 32-bit multiplication needs no shuffling). Advances p, words and the states s[0..31].
__attribute__((target("avx2"))) void DescrambleAvx2(unsigned char*& p, size_t& words, uint32_t* s) {
  constexpr Leap kLeap = LeapOf(32);
  const __m256i multiplier = _mm256_set1_epi32(static_cast<int>(kLeap.multiplier));
  const __m256i addend = _mm256_set1_epi32(static_cast<int>(kLeap.addend));
  __m256i state[4];
  for (int r = 0; r < 4; ++r) state[r] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 8 * r));
  for (; words >= 32; words -= 32, p += 128) {
    for (int r = 0; r < 4; ++r) {
      __m256i* const at = reinterpret_cast<__m256i*>(p + 32 * r);
      _mm256_storeu_si256(at, _mm256_xor_si256(_mm256_loadu_si256(at), state[r]));
      state[r] = _mm256_add_epi32(_mm256_mullo_epi32(state[r], multiplier), addend);
    }
  }
  for (int r = 0; r < 4; ++r) _mm256_storeu_si256(reinterpret_cast<__m256i*>(s + 8 * r), state[r]);
}
#endif

}  // namespace

void content_loops::Descramble(void* buffer, size_t byteCount, [[maybe_unused]] bool vector) {
  unsigned char* p = static_cast<unsigned char*>(buffer);
  size_t words = byteCount / 4;
  // The states of the next thirty-two words; each loop leaves them so for the next.
  uint32_t s[32];
  s[0] = kScrambleSeed * kScrambleMultiplier + kScrambleAddend;
  for (int k = 1; k < 32; ++k) s[k] = s[k - 1] * kScrambleMultiplier + kScrambleAddend;
#if defined(__SSE2__)
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (vector && avx2) DescrambleAvx2(p, words, s);
  if (vector) {
    // Sixteen words per step in four registers (x86 is little-endian like the files): four
    // independent chains of multiplications, so that one's latency hides behind the others.
    constexpr Leap kLeap = LeapOf(16);
    const __m128i multiplier = _mm_set1_epi32(static_cast<int>(kLeap.multiplier));
    const __m128i addend = _mm_set1_epi32(static_cast<int>(kLeap.addend));
    const auto advance = [&](__m128i state) {
      // The low 32 bits of each lane's product: lanes 0 and 2, then 1 and 3.
      const __m128i even = _mm_mul_epu32(state, multiplier);
      const __m128i odd = _mm_mul_epu32(_mm_srli_epi64(state, 32), multiplier);
      const __m128i product = _mm_unpacklo_epi32(_mm_shuffle_epi32(even, _MM_SHUFFLE(0, 0, 2, 0)),
                                                 _mm_shuffle_epi32(odd, _MM_SHUFFLE(0, 0, 2, 0)));
      return _mm_add_epi32(product, addend);
    };
    __m128i state[4];
    for (int r = 0; r < 4; ++r) state[r] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 4 * r));
    for (; words >= 16; words -= 16, p += 64) {
      for (int r = 0; r < 4; ++r) {
        __m128i* const at = reinterpret_cast<__m128i*>(p + 16 * r);
        _mm_storeu_si128(at, _mm_xor_si128(_mm_loadu_si128(at), state[r]));
        state[r] = advance(state[r]);
      }
    }
    for (int r = 0; r < 4; ++r) _mm_storeu_si128(reinterpret_cast<__m128i*>(s + 4 * r), state[r]);
  }
#endif
  // The rest, four words at a time: the first four of the sixteen states are those of the
  // next four words.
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
