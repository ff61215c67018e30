#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "device/content/content_file.h"
#include "device/content/content_loops.h"

namespace {

// Widens a run of plain ASCII bytes (no zero) into out, sixteen at a time in the vector
// form; returns how many bytes it took. The plain form takes none: the decoding loop widens
// ASCII one byte at a time.
size_t WidenAscii(const unsigned char* p, size_t count, char16_t* out, [[maybe_unused]] bool vector) {
  size_t done = 0;
#if defined(__SSE2__)
  if (!vector) return 0;
  const __m128i zero = _mm_setzero_si128();
  for (; count - done >= 16; done += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + done));
    if (_mm_movemask_epi8(bytes) | _mm_movemask_epi8(_mm_cmpeq_epi8(bytes, zero))) break;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done), _mm_unpacklo_epi8(bytes, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done + 8), _mm_unpackhi_epi8(bytes, zero));
  }
#else
  (void)p;
  (void)count;
  (void)out;
#endif
  return done;
}

constexpr size_t kChunk = 4096;

}  // namespace

void content_loops::DecodeUtf8(std::u16string& text, const char* bytes, size_t byteCount, bool vector) {
  const unsigned char* const p = reinterpret_cast<const unsigned char*>(bytes);
  size_t i = 0;
  if (byteCount > 0 && p[0] == 0xEF) i = byteCount < 3 ? byteCount : 3;
  // At most one character per byte: reserved once. Characters go through a small buffer
  // so that the text is written once, without being cleared first.
  text.clear();
  text.reserve(byteCount - i);
  char16_t chunk[kChunk];
  size_t n = 0;
  while (i < byteCount) {
    if (n > kChunk - 64) {
      text.append(chunk, n);
      n = 0;
    }
    const size_t widened = WidenAscii(p + i, std::min(byteCount - i, kChunk - 64 - n), chunk + n, vector);
    n += widened;
    i += widened;
    if (i == byteCount) break;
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
    chunk[n++] = static_cast<char16_t>(c & 0xFFFF);
  }
  text.append(chunk, n);
}

size_t content_loops::CountCharacters(std::string_view text, [[maybe_unused]] bool vector) {
  const unsigned char* const p = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  size_t continuations = 0;
  size_t i = 0;
#if defined(__SSE2__)
  if (vector) {
    // As signed bytes, continuation bytes (0x80-0xBF) are -128..-65. Each byte of `counts`
    // counts them down in its lane; the lanes are summed every 255 blocks, before they wrap.
    const __m128i zero = _mm_setzero_si128();
    const __m128i firstNonContinuation = _mm_set1_epi8(-64);
    while (n - i >= 16) {
      __m128i counts = zero;
      for (int block = 0; block < 255 && n - i >= 16; ++block, i += 16) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        counts = _mm_add_epi8(counts, _mm_cmplt_epi8(b, firstNonContinuation));
      }
      const __m128i sums = _mm_sad_epu8(_mm_sub_epi8(zero, counts), zero);
      continuations += static_cast<size_t>(_mm_cvtsi128_si32(sums)) + static_cast<size_t>(_mm_extract_epi16(sums, 4));
    }
  }
#endif
  for (; i < n; ++i) continuations += (p[i] & 0xC0) == 0x80;
  return n - continuations;
}

void DecodeUtf8(std::u16string& text, const char* bytes, size_t byteCount) {
  content_loops::DecodeUtf8(text, bytes, byteCount);
}
