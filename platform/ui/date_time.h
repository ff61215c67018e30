// Dates and times: the framework's date-time value (days since 30 December 1899 with the
// time as a fraction, and a status), its span, and the date-time picker control with its
// up-down arrows.
#pragma once

#include <string>

#include "platform/ui/window.h"

namespace platform::ui {

struct SYSTEMTIME {
  WORD wYear = 0;
  WORD wMonth = 0;      // 1-12
  WORD wDayOfWeek = 0;  // 0 = Sunday
  WORD wDay = 0;
  WORD wHour = 0;
  WORD wMinute = 0;
  WORD wSecond = 0;
  WORD wMilliseconds = 0;
};

class COleDateTimeSpan {
 public:
  COleDateTimeSpan() = default;
  COleDateTimeSpan(long days, int hours, int minutes, int seconds)
      : m_span(double(days) + (hours * 3600.0 + minutes * 60.0 + seconds) / 86400.0) {}
  double GetTotalDays() const { return m_span; }
  double m_span = 0;
};

class COleDateTime {
 public:
  enum DateTimeStatus { valid = 0, invalid = 1, null = 2 };

  COleDateTime() = default;  // null
  COleDateTime(int year, int month, int day, int hour, int minute, int second) {
    SetDateTime(year, month, day, hour, minute, second);
  }
  explicit COleDateTime(const SYSTEMTIME& st) {
    SetDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond);
  }
  // The clock the program reads (clock.h).
  static COleDateTime GetCurrentTime();

  // Invalid (and status invalid) for a date or time out of range.
  int SetDateTime(int year, int month, int day, int hour, int minute, int second);
  DateTimeStatus GetStatus() const { return m_status; }
  void SetStatus(DateTimeStatus s) { m_status = s; }

  int GetYear() const;
  int GetMonth() const;
  int GetDay() const;
  int GetHour() const;
  int GetMinute() const;
  int GetSecond() const;
  int GetDayOfWeek() const;  // 1 = Sunday ... 7 = Saturday
  bool GetAsSystemTime(SYSTEMTIME& st) const;

  COleDateTime operator+(const COleDateTimeSpan& span) const;
  COleDateTime operator-(const COleDateTimeSpan& span) const;
  COleDateTimeSpan operator-(const COleDateTime& other) const;
  bool operator==(const COleDateTime& o) const { return m_status == o.m_status && m_dt == o.m_dt; }

  double m_dt = 0;
  DateTimeStatus m_status = null;

 private:
  SYSTEMTIME Parts() const;
};

// Picker styles, messages and notifications.
inline constexpr DWORD DTS_UPDOWN = 0x0001;
inline constexpr DWORD DTS_SHORTDATEFORMAT = 0x0000;
inline constexpr DWORD DTS_LONGDATEFORMAT = 0x0004;
inline constexpr DWORD DTS_TIMEFORMAT = 0x0009;
enum : UINT { DTM_GETSYSTEMTIME = 0x1001, DTM_SETSYSTEMTIME = 0x1002, DTM_SETFORMAT = 0x1032 };
enum : int { GDT_VALID = 0, GDT_NONE = 1, GDT_ERROR = -1 };
enum : int { DTN_DATETIMECHANGE = -759, UDN_DELTAPOS = -722 };

struct NMDATETIMECHANGE {
  NMHDR nmhdr;
  DWORD dwFlags = GDT_VALID;
  SYSTEMTIME st;
};

struct NMUPDOWN {
  NMHDR hdr;
  int iPos = 0;
  int iDelta = 0;  // the top arrow gives -1, the bottom arrow +1
};

// The picker's up-down arrows are its child window 1000.
inline constexpr int kPickerUpDownId = 1000;

class CDateTimeCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const CRect& r, CWnd* parent, int id) {
    return CreateEx(0, WindowClass::DateTime, u"", style, r, parent, id);
  }
  // Formats: HH (24-hour), hh (12-hour), mm, ss, tt (AM/PM), yyyy, MM, dd; other text stays.
  BOOL SetFormat(std::u16string_view format);
  DWORD GetTime(COleDateTime& time);
  BOOL SetTime(const COleDateTime& time);
  DWORD GetTime(SYSTEMTIME* st) { return DWORD(SendMessage(DTM_GETSYSTEMTIME, 0, LPARAM(st))); }
  BOOL SetTime(const SYSTEMTIME* st) { return BOOL(SendMessage(DTM_SETSYSTEMTIME, GDT_VALID, LPARAM(st))); }
};

}  // namespace platform::ui
