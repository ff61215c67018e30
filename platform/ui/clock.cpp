/*
 * Gives the program its current time from the PC's clock, unless SetClock has fixed one. SetClock
 * also refreshes the screen so the new time shows at once, and the taskbar text comes from the
 * same GetLocalTime.
 */
#include "platform/ui/clock.h"

#include <QDateTime>

#include "platform/ui/qt_convert.h"
#include "platform/ui/screen_internal.h"

namespace platform::ui {

namespace {
QDateTime g_setTime;  // the time set by the driver (invalid: the PC's clock)
}

LocalTime GetLocalTime() {
  QDateTime now = g_setTime.isValid() ? g_setTime : QDateTime::currentDateTime();
  LocalTime t;
  t.year = now.date().year();
  t.month = now.date().month();
  t.day = now.date().day();
  t.hour = now.time().hour();
  t.minute = now.time().minute();
  t.second = now.time().second();
  // Qt numbers the days Monday 1 to Sunday 7, so % 7 turns Sunday into 0.
  t.dayOfWeek = now.date().dayOfWeek() % 7;
  return t;
}

bool SetClock(const std::string& isoMinute) {
  QDateTime when = QDateTime::fromString(QString::fromStdString(isoMinute), QStringLiteral("yyyy-MM-ddTHH:mm"));
  if (!when.isValid()) return false;
  g_setTime = when;
  RefreshScreen();
  return true;
}

std::u16string CurrentClockText() {
  LocalTime t = GetLocalTime();
  return FromQ(QString::asprintf("%02d:%02d", t.hour, t.minute));
}

}  // namespace platform::ui
