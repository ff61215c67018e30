// The content reader's loops that have a hand-vectorised (SSE2) form. Each is compiled in
// its plain form in every build as well, so that tests hold the two forms to the same
// results on the same inputs: `vector` false runs the plain form, true the SSE2 form where
// the build has one (the plain form otherwise).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace content_loops {

#if defined(__SSE2__)
inline constexpr bool kVector = true;
#else
inline constexpr bool kVector = false;
#endif

// The offset of the next "<!--include" at or after from, or npos; in UTF-16 or UTF-8 text.
size_t FindDirective(std::u16string_view text, size_t from, bool vector = kVector);
size_t FindDirective(std::string_view text, size_t from);
// DescrambleBuffer.
void Descramble(void* buffer, size_t byteCount, bool vector = kVector);
// DecodeUtf8.
void DecodeUtf8(std::u16string& text, const char* bytes, size_t byteCount, bool vector = kVector);
// How many characters DecodeUtf8 makes of well-formed UTF-8 text without a mark or a zero
// byte: one for each byte that does not continue a sequence.
size_t CountCharacters(std::string_view text, bool vector = kVector);

}  // namespace content_loops
