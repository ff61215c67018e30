/*
 * Converts UTF-16 text into the UTF-8 buffer that DomDocument parses in place. It also maps the
 * parser's byte offsets back to UTF-16 offsets, either by walking the original text or by counting
 * the bytes from a known checkpoint. Both ways agree with the encoder, because a lone surrogate is
 * written as the three bytes of U+FFFD, the same three the walk counts for it.
 */
#include "platform/xml/parser_text.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform::xml {

namespace {

bool IsLead(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsTrail(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

MallocBuffer EncodeForParser(std::u16string_view text, size_t* size, [[maybe_unused]] bool vector) {
  *size = 0;
  // Room for the worst case (three bytes a character); what is not written is never
  // touched and is handed back at the end.
  MallocBuffer buffer(static_cast<char*>(std::malloc(text.size() * 3 + 1)));
  if (!buffer) return buffer;
  const char16_t* p = text.data();
  const char16_t* const end = p + text.size();
  unsigned char* o = reinterpret_cast<unsigned char*>(buffer.get());
  while (p < end) {
    // Markup is mostly ASCII: copy runs of it sixteen characters at a time.
#if defined(__SSE2__)
    while (vector && end - p >= 16) {
      const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
      const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 8));
      // The OR of both halves masked with 0xFF80 is zero only when all sixteen units are below
      // 0x80; packus then narrows each unit to exactly its byte.
      const __m128i beyondAscii = _mm_and_si128(_mm_or_si128(low, high), _mm_set1_epi16(static_cast<short>(0xFF80)));
      if (_mm_movemask_epi8(_mm_cmpeq_epi16(beyondAscii, _mm_setzero_si128())) != 0xFFFF) break;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(low, high));
      o += 16;
      p += 16;
    }
#endif
    if (p == end) break;
    char32_t c = *p++;
    if (c < 0x80) {
      *o++ = static_cast<unsigned char>(c);
    } else if (c < 0x800) {
      *o++ = static_cast<unsigned char>(0xC0 | (c >> 6));
      *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else if (IsLead(static_cast<char16_t>(c)) && p < end && IsTrail(*p)) {
      // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F 98 80.
      c = 0x10000 + ((c - 0xD800) << 10) + (*p++ - 0xDC00);
      *o++ = static_cast<unsigned char>(0xF0 | (c >> 18));
      *o++ = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else {
      // A lead without a trail, or a trail alone, becomes U+FFFD, written as EF BF BD.
      if (IsLead(static_cast<char16_t>(c)) || IsTrail(static_cast<char16_t>(c))) c = 0xFFFD;
      *o++ = static_cast<unsigned char>(0xE0 | (c >> 12));
      *o++ = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
      *o++ = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
  }
  *o = 0;
  *size = static_cast<size_t>(o - reinterpret_cast<unsigned char*>(buffer.get()));
  // If realloc fails, the larger block stays valid and is returned. If it succeeds, realloc has
  // already freed the old block, so it is released rather than freed a second time.
  if (char* shrunk = static_cast<char*>(std::realloc(buffer.get(), *size + 1))) {
    (void)buffer.release();
    buffer.reset(shrunk);
  }
  return buffer;
}

size_t Utf16OffsetInText(std::u16string_view text, size_t utf8Offset) {
  size_t bytes = 0;
  size_t i = 0;
  // Stops at the first character that starts at or beyond utf8Offset. In "éa", offsets 1 and 2
  // both give 1, and offsets past the end give text.size().
  while (i < text.size() && bytes < utf8Offset) {
    const char16_t c = text[i];
    if (c < 0x80) {
      bytes += 1;
    } else if (c < 0x800) {
      bytes += 2;
    } else if (IsLead(c) && i + 1 < text.size() && IsTrail(text[i + 1])) {
      bytes += 4;
      ++i;
    } else {
      bytes += 3;
    }
    ++i;
  }
  return i;
}

size_t Utf16OffsetInUtf8(std::string_view utf8, size_t fromByte, size_t fromUtf16, size_t utf8Offset) {
  size_t units = fromUtf16;
  for (size_t i = fromByte; i < utf8Offset && i < utf8.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(utf8[i]);
    // Each byte that is not a continuation byte starts a character.
    if ((b & 0xC0) != 0x80) ++units;
    if (b >= 0xF0) ++units;  // a surrogate pair in UTF-16
  }
  return units;
}

}  // namespace platform::xml
