// Whether a text is a number as the kit's numeric edits accept it.
#pragma once

#include <string_view>

// 0 when `text` is not numeric, else 1 (no sign) or 2 (a leading "+" or "-"), plus 10 when
// it holds a decimal point ("." or the decimal comma ","). The text is trimmed at both ends;
// after an optional sign only digits, spaces and one point may follow, so a lone sign or a
// lone point counts as numeric.
int NumericTextKind(std::u16string_view text);
