// The kit's date field: a sunken box showing a date in the traveller's language with a
// small down arrow. A tap opens the month calendar (CCalendarPopup); the day chosen there
// comes back into the field, which then tells its parent as a date picker does
// (DTN_DATETIMECHANGE). The field is empty (null date) until its first date.
#pragma once

#include <string>

#include "platform/ui/date_time.h"
#include "platform/ui/window.h"

// From the calendar popup to its field: lParam points to the COleDateTime chosen.
inline constexpr platform::ui::UINT WM_CALENDAR_PICKED = platform::ui::WM_USER + 100;

class CZetDateCtrl : public platform::ui::CWnd {
 public:
  virtual platform::ui::BOOL Create(platform::ui::DWORD style, const platform::ui::CRect& rect,
                                    platform::ui::CWnd* parent, int id);
  void SetDate(const platform::ui::COleDateTime& date);
  // FALSE while the field holds no valid date.
  platform::ui::BOOL GetDate(platform::ui::COleDateTime& date) const;

  // The date written out in `language` (day name, day, month name, year in that language's
  // order); empty for a date that is not valid.
  static std::u16string FormatDate(const platform::ui::COleDateTime& date, int language);

  platform::ui::COleDateTime m_date;  // null until the first SetDate

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  void OnPaint();
  void OnLButtonDown(platform::ui::UINT flags, platform::ui::CPoint point);
  platform::ui::LRESULT OnCalendarPicked(platform::ui::WPARAM, platform::ui::LPARAM);
};
