// Searching UTF-16 text for a character or a piece of text with the C library's vectorised
// byte search: the search reads every line of a destination, and the standard library
// compares UTF-16 one character at a time.
#pragma once

#include <cstddef>
#include <string_view>

// The index of the first `c` at or after `from`; npos when there is none.
size_t FindChar(std::u16string_view text, char16_t c, size_t from = 0);

// The index of the first occurrence of `what` at or after `from`; npos when there is none.
// An empty `what` is found at `from`.
size_t FindText(std::u16string_view text, std::u16string_view what, size_t from = 0);
