// What the desktop offers the installer besides windows: opening a web address in the
// user's browser and the pointing-hand cursor of links.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/window.h"

namespace platform::ui {

// Asks the desktop to open a web address or file; false when nothing could open it.
bool ShellOpen(std::u16string_view target);
// The pointer shows a pointing hand over the window.
void SetHandCursor(CWnd* wnd);

}  // namespace platform::ui
