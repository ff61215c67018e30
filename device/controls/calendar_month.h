// The arithmetic of a month calendar: the Gregorian length of a month and where its days
// fall in a grid of six weeks.
#pragma once

#include <array>

// Gregorian rule: every fourth year is a leap year, except centuries not divisible by 400
// (2000 is one, 1900 and 2100 are not).
bool IsLeapYear(int year);
// Days in `month` (1-12) of `year`.
int DaysInMonth(int year, int month);

inline constexpr int kCalendarCells = 42;  // six weeks of seven days

// The day numbers of a month laid out in weeks, one cell per day button, 0 for an empty
// cell. Weeks start on Sunday when `firstDay` is 0, on Monday when it is 1.
std::array<int, kCalendarCells> MonthGrid(int year, int month, int firstDay);
