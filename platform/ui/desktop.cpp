#include "platform/ui/desktop.h"

#include <QDesktopServices>
#include <QLocale>
#include <QUrl>

#include "platform/ui/internal.h"

namespace platform::ui {

std::u16string GetUserDefaultLanguageName() {
  QLocale locale = QLocale::system();
  if (locale.language() == QLocale::C) return {};
  return FromQ(QLocale::languageToString(locale.language()));
}

bool ShellOpen(std::u16string_view target) { return QDesktopServices::openUrl(QUrl(ToQ(target))); }

void SetHandCursor(CWnd* wnd) {
  if (wnd && wnd->m_hWnd && wnd->m_hWnd->widget) wnd->m_hWnd->widget->setCursor(Qt::PointingHandCursor);
}

}  // namespace platform::ui
