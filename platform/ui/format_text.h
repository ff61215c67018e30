// printf-style formatting of UTF-16 text: %s takes a const char16_t*, the numeric
// conversions (%d, %02d, %03d, %x, %.2f, %0.1f ...) are those of the C library in its "C"
// locale (a dot as decimal point whatever the PC's language), of any length.
#pragma once

#include <string>
#include <string_view>

namespace platform::ui {

std::u16string FormatText(std::u16string_view format, ...);

}  // namespace platform::ui
