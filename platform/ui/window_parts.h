// What the window files share among themselves: the table of live windows and the steps of
// a window's life that another file owns.
#pragma once

#include <QRect>
#include <unordered_set>

#include "platform/ui/window_record.h"

class QWidget;

namespace platform::ui {

// Every window record not yet destroyed.
std::unordered_set<const WindowImpl*>& LiveWindows();
// Translates the Qt events of the window's widgets into its messages.
void TranslateEvents(HWND w);
// Moves a widget at once, also while it is hidden.
void ApplyGeometry(QWidget* q, const QRect& g);
// A destroyed window is no longer the active window nor the pointer's capture.
void ForgetWindowState(HWND w);
// Frees a destroyed window's record once the event being handled is done with it.
void FreeWindowRecordLater(WindowImpl* w);

}  // namespace platform::ui
