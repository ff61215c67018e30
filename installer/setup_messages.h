// The installer's private window messages between the wizard, its pages, the progress
// dialog and the transfer thread.
#pragma once

#include "platform/ui/wintypes.h"

enum : platform::ui::UINT {
  WM_APP_ENABLE_NEXT = 0x8000,      // wParam: 1 enables Next, 0 disables it
  WM_APP_STATUS = 0x8001,           // wParam: 0, a message number or a text; lParam: kStatus*
  WM_APP_TRANSFER_DONE = 0x8002,    // wParam: the transfer's outcome
  WM_APP_CANCEL_TRANSFER = 0x8003,  // the user confirmed cancelling
  WM_APP_CHUNK_WRITTEN = 0x8004,    // wParam: bytes written by one write
};

// lParam of WM_APP_STATUS: high 16 bits say wParam points to a text, low 16 bits ask a beep.
enum : platform::ui::LPARAM {
  kStatusMessage = 0x0,
  kStatusMessageBeep = 0x1,
  kStatusText = 0x10000,
  kStatusTextBeep = 0x10001,
};
