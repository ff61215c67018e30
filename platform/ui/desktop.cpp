/*
 * Implements the desktop helpers with Qt: QDesktopServices opens targets, and the hand cursor is
 * set on the window's widget when one exists.
 */
#include "platform/ui/desktop.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/ui/qt_convert.h"
#include "platform/ui/window_record.h"

namespace platform::ui {

bool ShellOpen(std::u16string_view target) { return QDesktopServices::openUrl(QUrl(ToQ(target))); }

void SetHandCursor(CWnd* wnd) {
  if (wnd && wnd->m_hWnd && wnd->m_hWnd->widget) wnd->m_hWnd->widget->setCursor(Qt::PointingHandCursor);
}

}  // namespace platform::ui
