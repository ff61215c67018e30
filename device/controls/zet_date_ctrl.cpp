/*
 * Runs a date field that paints its formatted date with a drop arrow, and that opens a calendar
 * popup on every tap. SetDate stores the date and keeps the window text as the date written out in
 * the current language (g_nOrigin). OnPaint draws that text. The popup reports back with
 * WM_CALENDAR_PICKED. The field then takes the date through SetDate and sends its parent WM_NOTIFY
 * with DTN_DATETIMECHANGE.
 */
#include "device/controls/zet_date_ctrl.h"

#include <array>

#include "device/app/app_labels.h"
#include "device/controls/calendar_popup.h"
#include "device/controls/zet_shared.h"
#include "device/res/resource_ids.h"
#include "platform/ui/format_text.h"

using namespace platform::ui;

namespace {

// The arrow list is created on the first paint and then kept.
CImageList& ArrowImages() {
  static CImageList arrow;
  if (arrow.IsNull()) arrow.Create(IDB_ARROW_DOWN, 7, 0, RGB(255, 255, 255));
  return arrow;
}

}  // namespace

const MessageMap CZetDateCtrl::messageMap{&CWnd::messageMap,
                                          {
                                              msgmap::Paint<&CZetDateCtrl::OnPaint>(),
                                              msgmap::LButtonDown<&CZetDateCtrl::OnLButtonDown>(),
                                              msgmap::Message<&CZetDateCtrl::OnCalendarPicked>(WM_CALENDAR_PICKED),
                                          }};

BOOL CZetDateCtrl::Create(DWORD style, const CRect& rect, CWnd* parent, int id) {
  return CreateEx(0, WindowClass::Generic, u"", style, rect, parent, id);
}

void CZetDateCtrl::SetDate(const COleDateTime& date) {
  m_date = date;
  // A date that is not valid sets empty text, so the field paints no text.
  SetWindowText(FormatDate(date, g_nOrigin));
  Invalidate(FALSE);
}

BOOL CZetDateCtrl::GetDate(COleDateTime& date) const {
  if (m_date.GetStatus() != COleDateTime::valid) return FALSE;
  date = m_date;
  return TRUE;
}

std::u16string CZetDateCtrl::FormatDate(const COleDateTime& date, int language) {
  if (date.GetStatus() != COleDateTime::valid) return {};
  std::array<std::u16string, 7> days;
  std::array<std::u16string, 12> months;
  AppDayAndMonthNames(language, days, months);
  // GetDayOfWeek runs from 1 to 7 and GetMonth from 1 to 12, so both are shifted down by one to
  // index the name arrays.
  const char16_t* dayName = days[size_t(date.GetDayOfWeek() - 1)].c_str();
  const char16_t* monthName = months[size_t(date.GetMonth() - 1)].c_str();
  // US order is "Day, Month d, yyyy". Chinese puts the year and day numbers before their
  // vocabulary labels, with the day name last. Every other language uses "Day d Month yyyy".
  if (language == ID_LANG_US) return FormatText(u"%s, %s %d, %d", dayName, monthName, date.GetDay(), date.GetYear());
  if (language == ID_LANG_CN) {
    std::u16string year, day;
    AppLabel(ID_LANG_CN, u"an", year);
    AppLabel(ID_LANG_CN, u"jour", day);
    return FormatText(u"%d%s%s%d%s, %s", date.GetYear(), year.c_str(), monthName, date.GetDay(), day.c_str(), dayName);
  }
  return FormatText(u"%s %d %s %d", dayName, date.GetDay(), monthName, date.GetYear());
}

void CZetDateCtrl::OnPaint() {
  CPaintDC dc(this);
  CImageList& arrow = ArrowImages();
  CRect r;
  GetClientRect(&r);
  // A disabled field is painted grey instead of white.
  dc.FillSolidRect(r, IsWindowEnabled() ? RGB(255, 255, 255) : RGB(204, 204, 204));
  CRect edge = r;
  dc.DrawEdge(&edge, BDR_SUNKENOUTER, BF_RECT);
  // The 3-pixel text inset applies only when there is text to draw.
  if (m_date.GetStatus() == COleDateTime::valid) r.left += 3;
  const CPoint arrowAt(r.right - r.left - 7, (r.Height() - 4) / 2 + 1);
  if (m_date.GetStatus() == COleDateTime::valid) {
    // A long date stops short of the arrow.
    CRect text(r.left, r.top, arrowAt.x - 2, r.bottom);
    // Chinese text uses its bold Chinese font; all other languages use the normal font.
    CFont* old = dc.SelectObject(g_nOrigin == ID_LANG_CN ? &g_fontBoldChinese : &g_fontNormal);
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(GetWindowText(), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc.SelectObject(old);
  }
  arrow.Draw(&dc, 0, arrowAt, ILD_TRANSPARENT);
}

// Every tap opens a new calendar; it holds the pointer until a day is chosen or the user
// taps outside it, and deletes itself when it goes.
void CZetDateCtrl::OnLButtonDown(UINT, CPoint) {
  auto* popup = new CCalendarPopup;
  // A popup that cannot be created is deleted at once, so a failed tap leaves nothing behind.
  if (!popup->Create(IDD_CALENDAR, this)) {
    delete popup;
    return;
  }
  // Shown first: a display grabs the pointer only for a visible window.
  popup->ShowWindow(SW_SHOW);
  popup->SetCapture();
}

LRESULT CZetDateCtrl::OnCalendarPicked(WPARAM, LPARAM lParam) {
  // The date must be valid while this message is handled; the handler copies it at once.
  SetDate(*reinterpret_cast<const COleDateTime*>(lParam));
  NMHDR header;
  header.hwndFrom = m_hWnd;
  header.idFrom = uintptr_t(GetDlgCtrlID());
  header.code = DTN_DATETIMECHANGE;
  // The notification is sent, not posted, because the header lives on this stack frame only until
  // SendMessage returns.
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_NOTIFY, WPARAM(header.idFrom), LPARAM(&header));
  return 0;
}
