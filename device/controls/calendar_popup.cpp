/*
 * Runs the date field's month popup: Create places it over the field, OnInitDialog builds the
 * headers and day buttons, and FillMonth fills them with the shown month from MonthGrid. The
 * arrows change that month through StepMonth; a day's click sends the date to the owner as
 * WM_CALENDAR_PICKED. Taps arrive at OnLButtonDown while the popup holds the pointer, and every
 * close goes through DestroyWindow, after which PostNcDestroy deletes the object.
 */
#include "device/controls/calendar_popup.h"

#include <algorithm>

#include "device/app/app_labels.h"
#include "device/controls/zet_date_ctrl.h"
#include "device/controls/zet_shared.h"
#include "device/res/resource_ids.h"
#include "platform/ui/format_text.h"
#include "platform/ui/shell.h"

using namespace platform::ui;

namespace {

constexpr int kBandHeight = 18;  // the grey band of the month and its arrows
// The years a date value can hold; the arrows stop there.
constexpr int kFirstYear = 100, kLastYear = 9999;
constexpr COLORREF kRed = RGB(255, 0, 0);

}  // namespace

// Chained to the dialog's map; the range holds one id per grid cell, so OnDay gets the cell's id.
const MessageMap CCalendarPopup::messageMap{
    &CDialog::messageMap,
    {
        msgmap::EraseBkgnd<&CCalendarPopup::OnEraseBkgnd>(),
        msgmap::Paint<&CCalendarPopup::OnPaint>(),
        msgmap::Destroy<&CCalendarPopup::OnDestroy>(),
        msgmap::LButtonDown<&CCalendarPopup::OnLButtonDown>(),
        msgmap::CtlColor<&CCalendarPopup::OnCtlColor>(),
        msgmap::DrawItem<&CCalendarPopup::OnDrawItem>(),
        msgmap::Command<&CCalendarPopup::OnNext>(IDC_CALENDAR_NEXT),
        msgmap::Command<&CCalendarPopup::OnPrevious>(IDC_CALENDAR_PREVIOUS),
        msgmap::CommandRange<&CCalendarPopup::OnDay>(IDC_CALENDAR_DAY_FIRST,
                                                     IDC_CALENDAR_DAY_FIRST + kCalendarCells - 1),
        // Return and Escape close the calendar as a tap outside does.
        msgmap::Command<&CCalendarPopup::CloseWithoutChoice>(IDOK),
        msgmap::Command<&CCalendarPopup::CloseWithoutChoice>(IDCANCEL),
    }};

BOOL CCalendarPopup::Create(UINT templateId, CWnd* parent) {
  if (!CDialog::Create(templateId, parent)) return FALSE;
  // The owner receives the picked date in OnDay, and its top-level page is reactivated in
  // OnDestroy.
  SetOwner(parent);
  // At the field's place, moved in as far as needed to stay on the screen.
  CRect field, self;
  parent->GetWindowRect(&field);
  GetWindowRect(&self);
  // The max with 0 keeps the clamp's upper bound at or above its lower one when the popup is wider
  // than the screen; a field at x 200, a 240-pixel screen and a 100-pixel popup give x 140.
  const int x = std::clamp(field.left, 0, std::max(0, kScreenWidth - self.Width()));
  const int y = std::clamp(field.top, 0, std::max(0, kScreenHeight - self.Height()));
  SetWindowPos(ZOrder::Top, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  return TRUE;
}

BOOL CCalendarPopup::OnInitDialog() {
  AppDayAndMonthNames(g_nOrigin, m_strDays, m_strMonths);
  if (m_imlArrows.IsNull()) m_imlArrows.Create(IDB_CALENDAR_ARROWS, 12, 0, RGB(255, 255, 255));
  m_date = COleDateTime::GetCurrentTime();
  m_nTodayDay = m_date.GetDay() - 1;
  m_nTodayMonth = m_date.GetMonth() - 1;
  m_nTodayYear = m_date.GetYear();
  const bool sundayFirst = g_nOrigin == ID_LANG_US;
  m_nFirstDay = sundayFirst ? 0 : 1;
  m_nSundayId = sundayFirst ? IDC_CALENDAR_HEADER_FIRST : IDC_CALENDAR_HEADER_FIRST + 6;
  CDialog::OnInitDialog();

  const bool chinese = g_nOrigin == ID_LANG_CN;
  CFont* font = chinese ? &g_fontBoldChinese : &g_fontNormal;
  for (int i = 0; i < 7; ++i) {
    CWnd* header = GetDlgItem(IDC_CALENDAR_HEADER_FIRST + i);
    if (!header) continue;
    header->SetFont(font);
    // Header i shows day i + m_nFirstDay, wrapping to Sunday: in a Monday week the seventh header
    // (i 6) is Sunday, matching m_nSundayId.
    const std::u16string& name = m_strDays[size_t(i + m_nFirstDay < 7 ? i + m_nFirstDay : 0)];
    header->SetWindowText(chinese ? name.substr(name.empty() ? 0 : name.size() - 1) : name.substr(0, 2));
    CRect r;
    header->GetWindowRect(&r);
    ScreenToClient(&r);
    const int step = r.Height() + 2;
    for (int j = 0; j < 6; ++j) {
      r.OffsetRect(0, step);
      // Button i + 7j sits j + 1 steps below header i, so the button array and the ids follow
      // MonthGrid's cell order, row by row.
      m_btnDays[static_cast<size_t>(i) + 7 * static_cast<size_t>(j)].Create(
          u"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, r, this, IDC_CALENDAR_DAY_FIRST + i + 7 * j);
    }
  }
  if (CWnd* title = GetDlgItem(IDC_CALENDAR_TITLE)) title->SetFont(font);
  m_nMonth = m_nTodayMonth;
  m_nYear = m_nTodayYear;
  FillMonth();
  return TRUE;
}

void CCalendarPopup::FillMonth() {
  SetDlgItemText(IDC_CALENDAR_TITLE, FormatText(u"%s %04d", m_strMonths[size_t(m_nMonth)].c_str(), m_nYear));
  const std::array<int, kCalendarCells> days = MonthGrid(m_nYear, m_nMonth + 1, m_nFirstDay);
  const bool thisMonth = m_nMonth == m_nTodayMonth && m_nYear == m_nTodayYear;
  // Reset first, so a month other than today's frames no button.
  m_nTodayId = -1;
  for (int n = 0; n < kCalendarCells; ++n) {
    CButton& button = m_btnDays[size_t(n)];
    const int day = days[size_t(n)];
    button.EnableWindow(day != 0);
    button.SetWindowText(day != 0 ? FormatText(u"%02d", day) : std::u16string());
    if (thisMonth && day == m_nTodayDay + 1) m_nTodayId = IDC_CALENDAR_DAY_FIRST + n;
  }
}

void CCalendarPopup::OnNext() { StepMonth(1); }
void CCalendarPopup::OnPrevious() { StepMonth(-1); }

void CCalendarPopup::StepMonth(int by) {
  // Counting months from year 0 makes the carry plain: January 2024 stepped back is 24288 - 1 =
  // 24287, that is December (11) of 2023.
  const int month = m_nYear * 12 + m_nMonth + by;
  // Steps beyond January 100 or December 9999 are ignored.
  if (month < kFirstYear * 12 || month > kLastYear * 12 + 11) return;
  m_nYear = month / 12;
  m_nMonth = month % 12;
  FillMonth();
  Invalidate(FALSE);
  // The arrow took the pointer while it was pressed: the calendar holds it again.
  SetCapture();
}

void CCalendarPopup::OnDay(UINT id) {
  const std::u16string text = GetDlgItemText(int(id));
  int day = 0;
  // The day comes back from the button's text, digits only: "07" gives 7, an empty cell 0, which
  // is ignored.
  for (char16_t c : text)
    if (c >= u'0' && c <= u'9') day = day * 10 + (c - u'0');
  if (day < 1) return;
  m_date = COleDateTime(m_nYear, m_nMonth + 1, day, 0, 0, 0);
  // SendMessage returns only after the owner has handled the date; DestroyWindow then ends in
  // PostNcDestroy, which deletes m_date with the object.
  if (CWnd* owner = GetOwner()) owner->SendMessage(WM_CALENDAR_PICKED, 0, LPARAM(&m_date));
  DestroyWindow();
}

void CCalendarPopup::CloseWithoutChoice() { DestroyWindow(); }

BOOL CCalendarPopup::OnEraseBkgnd(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  // Returning TRUE keeps the default erase from painting over the white client and the grey band.
  dc->FillSolidRect(r, RGB(255, 255, 255));
  CRect band(0, 0, r.Width(), kBandHeight);
  dc->FillRect(band, CBrush::GetStockBrush(LTGRAY_BRUSH));
  dc->DrawEdge(&band, BDR_RAISEDOUTER, BF_RECT);
  return TRUE;
}

void CCalendarPopup::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  if (CWnd* header = GetDlgItem(IDC_CALENDAR_HEADER_FIRST)) {
    CRect h;
    header->GetWindowRect(&h);
    ScreenToClient(&h);
    dc.MoveTo(3, h.bottom + 1);
    dc.LineTo(r.Width() - 3, h.bottom + 1);
  }
  CBrush frame(RGB(0, 0, 0));
  dc.FrameRect(r, &frame);
}

void CCalendarPopup::OnDestroy() {
  if (GetCapture() == this) ReleaseCapture();
  // The field's page is the active window again (unless it is going too).
  if (CWnd* owner = GetOwner())
    if (CWnd* page = owner->GetTopLevelParent(); page && page->IsWindowVisible()) page->SetActiveWindow();
  Default();
}

// The calendar holds the pointer: a tap outside closes it, a tap on one of its buttons is
// handed to that button, which then presses and clicks as usual.
void CCalendarPopup::OnLButtonDown(UINT flags, CPoint point) {
  CRect client;
  GetClientRect(&client);
  // With the pointer held, taps anywhere arrive here in client coordinates, so a point outside the
  // client is a tap outside the popup.
  if (!client.PtInRect(point)) {
    DestroyWindow();
    return;
  }
  CPoint screen = point;
  ClientToScreen(&screen);
  for (CWnd* child : GetChildren()) {
    if (child->GetWindowClass() != WindowClass::Button || !child->IsWindowEnabled() || !child->IsWindowVisible())
      continue;
    CRect r;
    child->GetWindowRect(&r);
    if (!r.PtInRect(screen)) continue;
    CPoint local = screen;
    child->ScreenToClient(&local);
    child->SendMessage(WM_LBUTTONDOWN, flags, MAKELPARAM(local.x, local.y));
    return;
  }
  // A tap on no enabled button, such as an empty day cell, gets the default handling.
  Default();
}

CBrush* CCalendarPopup::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
  // Only static texts and buttons are coloured here; the arrows and title share the grey band, the
  // rest are white, with Sunday's header red.
  if (kind != CTLCOLOR_STATIC && kind != CTLCOLOR_BTN) return CDialog::OnCtlColor(dc, control, kind);
  dc->SetBkMode(TRANSPARENT);
  const int id = control->GetDlgCtrlID();
  if (id == IDC_CALENDAR_NEXT || id == IDC_CALENDAR_PREVIOUS || id == IDC_CALENDAR_TITLE)
    return CBrush::GetStockBrush(LTGRAY_BRUSH);
  dc->SetTextColor(id == m_nSundayId ? kRed : RGB(0, 0, 0));
  return CBrush::GetStockBrush(WHITE_BRUSH);
}

void CCalendarPopup::OnDrawItem(int id, DRAWITEMSTRUCT* dis) {
  CDC* dc = dis->pDC;
  CRect r = dis->rcItem;
  if (id == IDC_CALENDAR_NEXT || id == IDC_CALENDAR_PREVIOUS) {
    dc->FillRect(r, CBrush::GetStockBrush(LTGRAY_BRUSH));
    const bool next = id == IDC_CALENDAR_NEXT;
    // The image list holds 12-pixel images: image 1, the next arrow, sits at the button's left
    // edge, image 0 right-aligned.
    m_imlArrows.Draw(dc, next ? 1 : 0, CPoint(next ? r.left : r.right - 12, r.top + 2), ILD_TRANSPARENT);
    return;
  }
  if (id == m_nTodayId) {
    CPen blue(PS_SOLID, 1, RGB(0, 0, 255));
    CPen* oldPen = dc->SelectObject(&blue);
    // The null brush leaves the frame hollow so the day's text shows inside it; the old pen and
    // brush are restored afterwards.
    CGdiObject* oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(r);
    dc->SelectObject(oldPen);
    dc->SelectObject(static_cast<CBrush*>(oldBrush));
  }
  // The column is the cell's id offset modulo 7, so every day under Sunday's header is drawn red.
  const int column = (id - IDC_CALENDAR_DAY_FIRST) % 7;
  CFont* oldFont = dc->SelectObject(&g_fontNormal);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(IDC_CALENDAR_HEADER_FIRST + column == m_nSundayId ? kRed : RGB(0, 0, 0));
  dc->DrawText(CWnd::FromHandle(dis->hwndItem)->GetWindowText(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  dc->SelectObject(oldFont);
}
