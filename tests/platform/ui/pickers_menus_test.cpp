// Date-time values, the date-time picker with its arrows, popup menus with owner-drawn items.
#include <gtest/gtest.h>

#include "platform/ui/app.h"
#include "platform/ui/date_time.h"
#include "platform/ui/dialog.h"
#include "platform/ui/menu.h"
#include "tests/support/ui_test_support.h"

using namespace platform::ui;

namespace {

// The cases cross a month end, a leap day, a year end and, going backwards, a day end.
// GetDayOfWeek counts Sunday as 1, so a Tuesday gives 3.
TEST(DateTime, CalendarArithmeticAndValidity) {
  struct Case {
    COleDateTime start;
    COleDateTimeSpan span;
    int year, month, day, hour, minute, dayOfWeek;
  } cases[] = {
      {COleDateTime(2005, 2, 28, 10, 0, 0), COleDateTimeSpan(1, 0, 0, 0), 2005, 3, 1, 10, 0, 3},
      {COleDateTime(2004, 2, 28, 0, 0, 0), COleDateTimeSpan(1, 0, 0, 0), 2004, 2, 29, 0, 0, 1},
      {COleDateTime(2026, 12, 31, 23, 45, 0), COleDateTimeSpan(0, 0, 15, 0), 2027, 1, 1, 0, 0, 6},
      {COleDateTime(2026, 3, 1, 0, 10, 0), COleDateTimeSpan(0, 0, -15, 0), 2026, 2, 28, 23, 55, 7},
  };
  for (const Case& c : cases) {
    COleDateTime t = c.start + c.span;
    EXPECT_EQ(t.GetStatus(), COleDateTime::valid);
    EXPECT_EQ(t.GetYear(), c.year);
    EXPECT_EQ(t.GetMonth(), c.month);
    EXPECT_EQ(t.GetDay(), c.day);
    EXPECT_EQ(t.GetHour(), c.hour);
    EXPECT_EQ(t.GetMinute(), c.minute);
    EXPECT_EQ(t.GetDayOfWeek(), c.dayOfWeek);
  }
  // A day that does not exist, or hour 24, makes the value invalid. A value that is
  // default-constructed is null instead.
  EXPECT_EQ(COleDateTime(2005, 2, 29, 0, 0, 0).GetStatus(), COleDateTime::invalid);
  EXPECT_EQ(COleDateTime(2005, 1, 1, 24, 0, 0).GetStatus(), COleDateTime::invalid);
  EXPECT_EQ(COleDateTime().GetStatus(), COleDateTime::null);
}

constexpr UINT kTimeTemplate = 9200;
const DialogTemplate kTimeDialog{
    kTimeTemplate,
    139,
    100,
    WS_POPUP,
    u"Heure",
    u"Tahoma",
    13,
    {{WindowClass::DateTime, u"", 1027, 4, 4, 80, 14, WS_CHILD | WS_VISIBLE | DTS_UPDOWN | DTS_TIMEFORMAT}}};
// Building the const global registers the time template before any test opens it.
struct TimeDialogRegistration {
  TimeDialogRegistration() { RegisterDialogTemplate(&kTimeDialog); }
} const kTimeDialogRegistration;

// Steps by a quarter of an hour itself, as the date-and-time screen's picker does.
class CQuarterPicker : public CDateTimeCtrl {
 public:
  const MessageMap* GetMessageMap() const override { return &messageMap; }
  static const MessageMap messageMap;
  // A positive iDelta, which the lower arrow gives, moves the time 15 minutes back; anything else
  // moves it 15 minutes forward. The picker sets the time itself and writes 0 to the result.
  void OnDeltaPos(NMHDR* hdr, LRESULT* result) {
    auto* nm = reinterpret_cast<NMUPDOWN*>(hdr);
    COleDateTime t;
    GetTime(t);
    SetTime(t + COleDateTimeSpan(0, 0, nm->iDelta > 0 ? -15 : 15, 0));
    *result = 0;
  }
};
const MessageMap CQuarterPicker::messageMap{
    &CDateTimeCtrl::messageMap, {msgmap::Notify<&CQuarterPicker::OnDeltaPos>(UDN_DELTAPOS, kPickerUpDownId)}};

class CTimeDlg : public CDialog {
 public:
  CTimeDlg() : CDialog(kTimeTemplate) {}
  std::vector<std::u16string> changes;
  CMenu* menu = nullptr;
  std::vector<UINT> measured, drawn;
  const MessageMap* GetMessageMap() const override { return &messageMap; }
  static const MessageMap messageMap;
  // OnChange records the picker's text each time DTN_DATETIMECHANGE arrives, so the list shows how
  // the value looked in the current format.
  void OnChange(NMHDR*, LRESULT* result) {
    changes.push_back(GetDlgItem(1027)->GetWindowText());
    *result = 0;
  }
  // Every owner-drawn item is given a size of 60 × 20 pixels. So in the menu the first item covers
  // rows 0 to 19 and the third covers rows 40 to 59.
  void OnMeasure(int, MEASUREITEMSTRUCT* mis) {
    measured.push_back(mis->itemID);
    mis->itemWidth = 60;
    mis->itemHeight = 20;
  }
  void OnDraw(int, DRAWITEMSTRUCT* dis) {
    // Only menu items are recorded, by their item data.
    if (dis->CtlType == ODT_MENU) drawn.push_back(UINT(dis->itemData));
  }
};
const MessageMap CTimeDlg::messageMap{&CDialog::messageMap,
                                      {
                                          msgmap::Notify<&CTimeDlg::OnChange>(DTN_DATETIMECHANGE, 1027),
                                          msgmap::MeasureItem<&CTimeDlg::OnMeasure>(),
                                          msgmap::DrawItem<&CTimeDlg::OnDraw>(),
                                      }};

// Taps the upper (-1) or lower (+1) arrow of a picker.
void TapArrow(CWnd* picker, bool upper) {
  CWnd* arrows = picker->GetDlgItem(kPickerUpDownId);
  ASSERT_NE(arrows, nullptr);
  CRect r;
  arrows->GetClientRect(&r);
  // y = 1 lies just inside the top edge, and bottom - 2 just inside the bottom edge. x = 2 keeps
  // both taps inside the arrows.
  int y = upper ? 1 : r.bottom - 2;
  arrows->SendMessage(WM_LBUTTONDOWN, 1, MAKELPARAM(2, y));
  arrows->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, y));
}

TEST(Picker, ItsOwnStepsAndAStepTakenOverByASubclassBothNotifyInTheFormat) {
  CTimeDlg dlg;
  CQuarterPicker quarter;
  std::u16string shownAfterOwnSteps, shownAfterQuarter;
  ASSERT_EQ(RunModal(dlg,
                     [&] {
                       auto* picker = static_cast<CDateTimeCtrl*>(dlg.GetDlgItem(1027));
                       picker->SetFormat(u"hh:mm");
                       picker->SetTime(COleDateTime(2026, 3, 1, 13, 5, 0));
                       // "hh" shows 12-hour time, so 13:05 reads "01:05".
                       EXPECT_EQ(picker->GetWindowText(), u"01:05");
                       // The own steps go one minute back, then two forward. Each notifies, which
                       // gives 01:04, 01:05 and 01:06.
                       TapArrow(picker, false);  // the picker's own step: one minute back
                       TapArrow(picker, true);
                       TapArrow(picker, true);
                       shownAfterOwnSteps = picker->GetWindowText();
                       ASSERT_TRUE(quarter.SubclassWindow(picker->m_hWnd));
                       TapArrow(&quarter, false);
                       shownAfterQuarter = quarter.GetWindowText();
                     }),
            IDCANCEL);
  EXPECT_EQ(shownAfterOwnSteps, u"01:06");
  // 13:06 minus 15 minutes is 12:51. The subclass set the time itself, so this step added no
  // change notice.
  EXPECT_EQ(shownAfterQuarter, u"12:51");
  // Only the picker's own steps notify; the subclass set the time itself.
  EXPECT_EQ(dlg.changes, (std::vector<std::u16string>{u"01:04", u"01:05", u"01:06"}));
}

TEST(Menus, OwnerDrawnItemsAreMeasuredDrawnAndChosenOrLeft) {
  struct Case {
    int tapY;  // relative to the menu's top
    UINT expected;
  } cases[] = {{5, 11}, {45, 13}, {-30, 0}};
  for (const Case& c : cases) {
    CTimeDlg dlg;
    CMenu menu;
    UINT chosen = 99;
    ASSERT_EQ(RunModal(dlg,
                       [&] {
                         menu.CreatePopupMenu();
                         // The item data is the id × 10, so the draw calls must report 110, 120
                         // and 130.
                         for (UINT id : {11u, 12u, 13u}) menu.AppendMenu(MF_OWNERDRAW, id, {}, id * 10);
                         // TrackPopupMenu runs its own loop and does not return until the menu
                         // closes. The tapping is therefore posted, so it runs inside that loop
                         // while the popup holds the capture.
                         PostTask([&] {
                           CWnd* popup = CWnd::GetCapture();
                           ASSERT_NE(popup, nullptr);
                           PumpMessages();  // the screen shows the menu before it is tapped
                           popup->UpdateWindow();
                           popup->SendMessage(WM_LBUTTONDOWN, 1, MAKELPARAM(10, c.tapY));
                           popup->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(10, c.tapY));
                         });
                         chosen = menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY, 20, 40, &dlg);
                       }),
              IDCANCEL);
    EXPECT_EQ(chosen, c.expected) << c.tapY;
    EXPECT_EQ(dlg.measured, (std::vector<UINT>{11, 12, 13}));
    // The menu may be repainted more than once, so only the first three draws are compared.
    ASSERT_GE(dlg.drawn.size(), 3u);
    EXPECT_EQ(std::vector<UINT>(dlg.drawn.begin(), dlg.drawn.begin() + 3), (std::vector<UINT>{110, 120, 130}));
  }
}

}  // namespace
