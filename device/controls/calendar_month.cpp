/*
 * Computes Gregorian month lengths and lays a month's day numbers into a 42-cell grid whose weeks
 * start on Sunday or Monday, from the weekday COleDateTime gives the first.
 */
#include "device/controls/calendar_month.h"

#include "platform/ui/date_time.h"

using platform::ui::COleDateTime;

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  switch (month) {
    case 2: return IsLeapYear(year) ? 29 : 28;
    case 4:
    case 6:
    case 9:
    case 11: return 30;
    default: return 31;
  }
}

std::array<int, kCalendarCells> MonthGrid(int year, int month, int firstDay) {
  std::array<int, kCalendarCells> cells{};
  // 1 = Sunday ... 7 = Saturday; the first day's column counts from 1.
  const int weekday = COleDateTime(year, month, 1, 0, 0, 0).GetDayOfWeek();
  const int column = firstDay == 0 ? weekday : (weekday == 1 ? 7 : weekday - 1);
  const int length = DaysInMonth(year, month);
  for (int day = 1; day <= length; ++day) {
    // A Wednesday first (weekday 4) in a Monday week gives column 3, so day 1 lands in cell 2.
    const int cell = column - 2 + day;
    cells[size_t(cell)] = day;
  }
  return cells;
}
