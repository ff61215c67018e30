// The clock the program reads: the PC's local time, or the time the driver has set (it
// then stays at that minute, so that runs are repeatable).
#pragma once

#include <string>

namespace platform::ui {

struct LocalTime {
  int year = 0, month = 0, day = 0;  // month 1-12
  int hour = 0, minute = 0, second = 0;
  int dayOfWeek = 0;  // 0 = Sunday
};

LocalTime GetLocalTime();
// Sets the clock from "YYYY-MM-DDTHH:MM"; false when the text is not such a time.
bool SetClock(const std::string& isoMinute);
// The time as the taskbar shows it (HH:MM).
std::u16string CurrentClockText();

}  // namespace platform::ui
