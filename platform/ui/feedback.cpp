/*
 * Counts each MessageBeep call before sounding Qt's beep, so BeepCount reports every beep asked
 * for. The handler that InstallWaitCursorHandler registers keeps g_waitCursor equal to the last
 * state requested and pushes or pops Qt's override wait cursor to match.
 */
#include "platform/ui/feedback.h"

#include <QApplication>
#include <QCursor>

#include "platform/core/message_box.h"

namespace platform::ui {

namespace {
int g_beeps = 0;
bool g_waitCursor = false;
}  // namespace

BOOL MessageBeep(UINT) {
  ++g_beeps;
  QApplication::beep();
  return TRUE;
}

int BeepCount() { return g_beeps; }
bool IsWaitCursorShown() { return g_waitCursor; }

void InstallWaitCursorHandler() {
  platform::SetWaitCursorHandler([](bool show) {
    g_waitCursor = show;
    if (show)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  });
}

}  // namespace platform::ui
