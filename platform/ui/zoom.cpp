#include "platform/ui/zoom.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <algorithm>

#include "platform/ui/shell.h"

namespace platform::ui {

namespace {

constexpr char kZoomKey[] = "screen/zoom";

QSettings UserSettings() { return QSettings(QSettings::IniFormat, QSettings::UserScope, "kalimo", "kalimo"); }

// The primary display's height in its own logical pixels (a display the desktop already
// scales counts at that scale), from a short-lived start of the window system.
int PrimaryDisplayHeight() {
  int argc = 1;
  char name[] = "kalimo";
  char* argv[] = {name, nullptr};
  QGuiApplication probe(argc, argv);
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().height() : 0;
}

}  // namespace

int ZoomForDisplayHeight(int height) { return std::clamp(height * 3 / 4 / kScreenHeight, 1, kMaxZoom); }

int ChooseZoom(int requested) {
  if (requested >= 1 && requested <= kMaxZoom) {
    UserSettings().setValue(kZoomKey, requested);
    return requested;
  }
  bool ok = false;
  const int remembered = UserSettings().value(kZoomKey).toInt(&ok);
  if (ok && remembered >= 1 && remembered <= kMaxZoom) return remembered;
  return ZoomForDisplayHeight(PrimaryDisplayHeight());
}

}  // namespace platform::ui
