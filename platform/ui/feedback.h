// What the user hears and sees while the program works: beeps (counted, so tests can hear
// them) and the wait cursor (platform/core/message_box.h WaitCursor), recorded for the driver.
#pragma once

#include "platform/ui/wintypes.h"

namespace platform::ui {

enum : UINT { MB_SIMPLEBEEP = 0xFFFFFFFFu, MB_ICONASTERISK_BEEP = 0x40, MB_OK_BEEP = 0 };
BOOL MessageBeep(UINT type);
int BeepCount();

// Shows the wait cursor while a platform::WaitCursor lives (the application start does it).
void InstallWaitCursorHandler();
// Whether the wait cursor is shown now.
bool IsWaitCursorShown();

}  // namespace platform::ui
