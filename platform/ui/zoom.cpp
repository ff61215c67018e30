#include "platform/ui/zoom.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <algorithm>
#include <cmath>

#include "platform/ui/shell.h"

namespace platform::ui {

namespace {

constexpr char kZoomKey[] = "screen/zoom";
constexpr char kFittedZoomKey[] = "screen/fitted";

QSettings UserSettings() { return QSettings(QSettings::IniFormat, QSettings::UserScope, "kalimo", "kalimo"); }

// A remembered factor under `key`, or 0 when there is none or it is out of range.
int RememberedZoom(const char* key) {
  bool ok = false;
  const int zoom = UserSettings().value(key).toInt(&ok);
  return ok && zoom >= 1 && zoom <= kMaxZoom ? zoom : 0;
}

}  // namespace

int ZoomForDisplayHeight(int height) { return std::clamp(height * 3 / 4 / kScreenHeight, 1, kMaxZoom); }

int ChooseZoom(int requested) {
  if (requested >= 1 && requested <= kMaxZoom) {
    UserSettings().setValue(kZoomKey, requested);
    return requested;
  }
  return RememberedZoom(kZoomKey);
}

int LastFittedZoom() { return std::max(RememberedZoom(kFittedZoomKey), 1); }

void RememberFittedZoom(int zoom) { UserSettings().setValue(kFittedZoomKey, zoom); }

int FittedZoom(double scale) {
  // Without a factor of the program's the height is in the display's own logical pixels (a
  // display the desktop already scales counts at that scale).
  const QScreen* screen = QGuiApplication::primaryScreen();
  return ZoomForDisplayHeight(screen ? int(std::lround(screen->geometry().height() * scale)) : 0);
}

}  // namespace platform::ui
