// The month calendar that a date field opens: a small popup at the field's place with the
// month and year between two arrows, a header row of day initials (from Sunday in English,
// from Monday otherwise, Sunday in red), and six weeks of day buttons with today framed in
// blue. A tap on a day hands that date to the field; a tap outside closes it with no change.
#pragma once

#include <array>
#include <string>

#include "device/controls/calendar_month.h"
#include "platform/ui/controls.h"
#include "platform/ui/date_time.h"
#include "platform/ui/dialog.h"

class CCalendarPopup : public platform::ui::CDialog {
 public:
  // Creates the popup from `templateId` over `parent` (the field), which owns it.
  virtual platform::ui::BOOL Create(platform::ui::UINT templateId, platform::ui::CWnd* parent);

  void DoDataExchange(platform::ui::CDataExchange*) override {}
  platform::ui::BOOL OnInitDialog() override;

  platform::ui::COleDateTime m_date;           // today at first, then the day tapped
  std::array<std::u16string, 7> m_strDays;     // Sunday first
  std::array<std::u16string, 12> m_strMonths;  // January first
  platform::ui::CImageList m_imlArrows;
  int m_nTodayDay = 0, m_nTodayMonth = 0, m_nTodayYear = 0;  // day - 1, month - 1, year
  int m_nMonth = 0, m_nYear = 0;                             // the month shown (0-11)
  int m_nTodayId = -1;
  int m_nFirstDay = 1;  // 0: weeks start on Sunday, 1: on Monday
  int m_nSundayId = 0;  // the header of Sunday's column
  std::array<platform::ui::CButton, kCalendarCells> m_btnDays;

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 protected:
  void PostNcDestroy() override { delete this; }

 private:
  void FillMonth();
  void OnNext();
  void OnPrevious();
  void StepMonth(int by);  // months forward (or back)
  void OnDay(platform::ui::UINT id);
  void CloseWithoutChoice();
  platform::ui::BOOL OnEraseBkgnd(platform::ui::CDC* dc);
  void OnPaint();
  void OnDestroy();
  void OnLButtonDown(platform::ui::UINT flags, platform::ui::CPoint point);
  platform::ui::CBrush* OnCtlColor(platform::ui::CDC* dc, platform::ui::CWnd* control, platform::ui::UINT kind);
  void OnDrawItem(int id, platform::ui::DRAWITEMSTRUCT* dis);
};
