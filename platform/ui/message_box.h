// Message boxes of the framework. Once InstallMessageBoxHandler has run, platform::MessageBox
// (platform/core/message_box.h, used by the application) shows them on the screen.
#pragma once

#include <string_view>

#include "platform/ui/window.h"

namespace platform::ui {

// Flags and results are those of platform/core/message_box.h (MB_OK, MB_ICONSTOP, IDOK ...).
int MessageBox(CWnd* owner, std::u16string_view text, std::u16string_view caption, UINT flags);
void InstallMessageBoxHandler();

}  // namespace platform::ui
