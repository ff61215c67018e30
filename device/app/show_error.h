// The handheld program's one error message routine.
#pragma once

#include <string_view>

// The caption of the program's message boxes.
inline constexpr char16_t kApplicationTitle[] = u"Kalimo";

// Shows format, with argument put in place of its "%s" when argument is not null, and
// "\n(Raison <reason>)" after it when reason is above 0, in an OK message box.
void ShowError(std::u16string_view format, const char16_t* argument, int reason);
