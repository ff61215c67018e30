// The UTF-8 form of a UTF-16 text that the parser reads, and the way back from offsets in
// it to offsets in the UTF-16 text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/xml/dom_tree.h"

namespace platform::xml {

#if defined(__SSE2__)
inline constexpr bool kVectorEncode = true;
#else
inline constexpr bool kVectorEncode = false;
#endif

// UTF-8 of the text in a malloc'd buffer with a terminating zero; size excludes the zero.
// A lone surrogate becomes U+FFFD. Runs of ASCII are copied sixteen characters at a time
// by an SSE2 loop; its plain form is compiled in every build too, so that tests hold the two
// to the same bytes: `vector` false runs the plain form, true the SSE2 form where the build
// has one (the plain form otherwise).
MallocBuffer EncodeForParser(std::u16string_view text, size_t* size, bool vector = kVectorEncode);

// The UTF-16 offset in text of the character at byte offset utf8Offset of its encoding.
size_t Utf16OffsetInText(std::u16string_view text, size_t utf8Offset);

// The same from the UTF-8 bytes themselves, starting from a known pair of offsets.
size_t Utf16OffsetInUtf8(std::string_view utf8, size_t fromByte, size_t fromUtf16, size_t utf8Offset);

}  // namespace platform::xml
