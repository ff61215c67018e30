// Message boxes of the framework. Once InstallMessageBoxHandler has run, platform::MessageBox
// (platform/core/message_box.h, used by the application) shows them on the screen.
#pragma once

#include <string_view>

#include "platform/ui/window.h"

namespace platform::ui {

// Flags and results are those of platform/core/message_box.h (MB_OK, MB_ICONSTOP, IDOK ...).
int MessageBox(CWnd* owner, std::u16string_view text, std::u16string_view caption, UINT flags);
void InstallMessageBoxHandler();

// The language of the buttons' labels ("Oui", "Yes", "是"). The handheld's system speaks
// French (the default); a desktop program sets the language its user reads, also when the
// user switches it.
enum class ButtonLanguage { French, English, Chinese };
void SetMessageBoxLanguage(ButtonLanguage language);

}  // namespace platform::ui
