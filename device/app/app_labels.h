// What the controls need of the application: the language pair and labels from the
// vocabulary document, without the application's documents and services.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "device/app/language_pair.h"

// The label of `key` in `language`; false when the vocabulary has none.
bool AppLabel(int language, std::u16string_view key, std::u16string& label);
void AppDayAndMonthNames(int language, std::array<std::u16string, 7>& days, std::array<std::u16string, 12>& months);
