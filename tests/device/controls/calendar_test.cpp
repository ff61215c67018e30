// The calendar arithmetic and the date texts against the C++ calendar library, the date
// field and its month calendar, and the phrase of the date-and-time dialog.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "device/app/kalimo_app.h"
#include "device/controls/calendar_month.h"
#include "device/controls/calendar_popup.h"
#include "device/controls/zet_date_ctrl.h"
#include "device/res/device_resources.h"
#include "device/res/resource_ids.h"
#include "device/screens/date_time_dialog.h"
#include "platform/core/text.h"
#include "platform/ui/app.h"
#include "platform/ui/clock.h"
#include "tests/support/ui_test_support.h"

using namespace platform::ui;
namespace chr = std::chrono;

namespace {

// Comparing in UTF-8 lets the expected texts be written as plain string literals.
std::string Utf8(const std::u16string& s) { return platform::Utf16ToUtf8(s); }

class Calendar : public ::testing::Test {
 protected:
  // Device resources are registered and a vocabulary image is mounted once for the suite; the
  // image's path is kept so that TearDownTestSuite can remove it.
  static void SetUpTestSuite() {
    RegisterDeviceResources();
    std::ostringstream vocabulary;
    // The whole vocabulaire.inc under KALIMO_CONTENT_SOURCES is copied through rdbuf into one
    // string.
    vocabulary << std::ifstream(std::filesystem::path(KALIMO_CONTENT_SOURCES) / "vocabulaire.inc").rdbuf();
    s_image = MountVocabularyImage(vocabulary.str());
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(s_image); }
  // Each test starts from a French origin, a Chinese destination and a clock at 10:07 on Tuesday
  // 10 March 2026, which the field and its calendar take as today. This also undoes any change a
  // test made to g_nDestination.
  void SetUp() override {
    g_nOrigin = ID_LANG_FR;
    g_nDestination = ID_LANG_CN;
    ASSERT_TRUE(SetClock("2026-03-10T10:07"));
  }
  static std::filesystem::path s_image;
};
std::filesystem::path Calendar::s_image;

// Every month from 1900 to 2100 as the calendar lays it out, and every day as the field
// writes it, against the C++ calendar library (Gregorian: 1900 and 2100 are not leap years,
// 2000 is).
TEST_F(Calendar, EveryDayFrom1900To2100MatchesTheCalendarLibrary) {
  // days is indexed like the calendar library's c_encoding, with Sunday as 0, which the expected
  // texts below rely on.
  std::array<std::u16string, 7> days;
  std::array<std::u16string, 12> months;
  theApp.GetDayAndMonthNames(ID_LANG_US, days, months);
  for (int y = 1900; y <= 2100; ++y) {
    for (unsigned m = 1; m <= 12; ++m) {
      const chr::year_month ym{chr::year{y}, chr::month{m}};
      const unsigned length = unsigned(chr::year_month_day_last{ym / chr::last}.day());
      ASSERT_EQ(DaysInMonth(y, int(m)), int(length)) << y << "-" << m;
      const chr::weekday first{chr::sys_days{ym / 1}};
      for (int firstDay : {0, 1}) {
        const std::array<int, kCalendarCells> grid = MonthGrid(y, int(m), firstDay);
        // The number of blank cells before the 1st is its weekday counted from Sunday, shifted by
        // six modulo seven when weeks start on Monday. March 2026 opens on a Sunday, so it has 0
        // leading cells from Sunday and 6 from Monday.
        const unsigned leading = firstDay == 0 ? first.c_encoding() : (first.c_encoding() + 6) % 7;
        for (unsigned n = 0; n < kCalendarCells; ++n) {
          // n - leading is unsigned and is only computed once n >= leading has held; every cell
          // outside the month must hold 0.
          const int expected = n >= leading && n - leading < length ? int(n - leading + 1) : 0;
          ASSERT_EQ(grid[n], expected) << y << "-" << m << " cell " << n << " weeks from " << firstDay;
        }
      }
      for (unsigned d = 1; d <= length; ++d) {
        const chr::weekday wd{chr::sys_days{ym / chr::day{d}}};
        const std::u16string expected =
            days[wd.c_encoding()] + u", " + months[m - 1] + u" " + platform::ToText(d) + u", " + platform::ToText(y);
        ASSERT_EQ(CZetDateCtrl::FormatDate(COleDateTime(y, int(m), int(d), 0, 0, 0), ID_LANG_US), expected);
      }
    }
  }
  // By the Gregorian century rule, 2100 is not a leap year and 2400 is.
  EXPECT_FALSE(IsLeapYear(2100));
  EXPECT_TRUE(IsLeapYear(2400));
}

TEST_F(Calendar, DatesAreWrittenInEachLanguagesOrder) {
  const COleDateTime date(2026, 4, 15, 17, 30, 0);
  struct Case {
    int language;
    const char* text;
  } cases[] = {
      {ID_LANG_FR, "mercredi 15 avril 2026"},   {ID_LANG_US, "Wednesday, April 15, 2026"},
      {ID_LANG_IT, "mercoledì 15 aprile 2026"}, {ID_LANG_SP, "miércoles 15 abril 2026"},
      {ID_LANG_CN, "2026年4月15日, 星期三"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8(CZetDateCtrl::FormatDate(date, c.language)), c.text);
  // 30 February is an invalid date and, like a default-constructed one, formats as an empty text.
  COleDateTime invalid(2026, 2, 30, 0, 0, 0);
  EXPECT_EQ(invalid.GetStatus(), COleDateTime::invalid);
  EXPECT_EQ(CZetDateCtrl::FormatDate(invalid, ID_LANG_FR), u"");
  EXPECT_EQ(CZetDateCtrl::FormatDate(COleDateTime(), ID_LANG_FR), u"");
}

// English uses a twelve-hour clock with a two-digit hour, so midnight reads 12 AM and noon reads
// PM. French keeps 00:15. The day part follows the time, except in Chinese, where it comes first
// with no blank.
TEST_F(Calendar, EnglishReadsTheTwelveHourClock) {
  struct Case {
    int hour, minute, language;
    const char* dayPart;
    const char* phrase;
  } cases[] = {
      {0, 15, ID_LANG_US, "", "12:15 AM"},
      {9, 0, ID_LANG_US, "tomorrow", "09:00 AM tomorrow"},
      {12, 30, ID_LANG_US, "", "12:30 PM"},
      {13, 5, ID_LANG_US, "", "01:05 PM"},
      {23, 45, ID_LANG_US, "", "11:45 PM"},
      {0, 15, ID_LANG_FR, "", "00:15"},
      {14, 30, ID_LANG_FR, "demain", "14:30 demain"},
      {14, 30, ID_LANG_CN, "明天", "明天14:30"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Utf8(FormatTimePhrase(c.hour, c.minute, platform::Utf8ToUtf16(c.dayPart), c.language)), c.phrase)
        << c.hour << ":" << c.minute;
}

// The dialog's phrase, in the destination's language, for each day choice.
TEST_F(Calendar, ThePhraseIsWrittenInTheDestinationsLanguage) {
  struct Case {
    int destination;
    int choice;  // a day choice, or 0 for a date picked in the calendar
    int hour, minute;
    const char* phrase;
  } cases[] = {
      {ID_LANG_CN, IDC_PENDULE_TOMORROW, 14, 30, "明天14:30"},
      {ID_LANG_FR, IDC_PENDULE_TOMORROW, 14, 30, "14:30 demain"},
      {ID_LANG_US, IDC_PENDULE_TODAY, 13, 5, "01:05 PM"},
      {ID_LANG_US, IDC_PENDULE_AFTER_TOMORROW, 12, 30, "12:30 PM the day after tomorrow"},
      {ID_LANG_IT, IDC_PENDULE_TODAY, 9, 45, "09:45"},
      {ID_LANG_FR, 0, 20, 0, "20:00 le mercredi 15 avril 2026"},
      {ID_LANG_US, 0, 0, 15, "12:15 AM on Wednesday, April 15, 2026"},
      {ID_LANG_CN, 0, 8, 0, "2026年4月15日, 星期三08:00"},
      {ID_LANG_SP, 0, 18, 15, "18:15 el miércoles 15 abril 2026"},
  };
  for (const Case& c : cases) {
    g_nDestination = c.destination;
    CDlgPendule dlg;
    // The lambda runs inside the modal loop and sets the time. It then picks a day, either by
    // clicking a day choice or by sending WM_CALENDAR_PICKED with the address of a date that lives
    // until SendMessage returns. Finally it clicks OK, so RunModal returns IDOK.
    ASSERT_EQ(RunModal(dlg,
                       [&] {
                         dlg.m_timePicker.SetTime(COleDateTime(2026, 3, 10, c.hour, c.minute, 0));
                         if (c.choice) {
                           dlg.GetDlgItem(c.choice)->SendMessage(BM_CLICK);
                         } else {
                           COleDateTime picked(2026, 4, 15, 0, 0, 0);
                           dlg.m_dateCtrl.SendMessage(WM_CALENDAR_PICKED, 0, LPARAM(&picked));
                         }
                         dlg.GetDlgItem(IDOK)->SendMessage(BM_CLICK);
                       }),
              IDOK);
    // A picked date is written after the time, or before it with no blank in Chinese.
    EXPECT_EQ(Utf8(dlg.m_strPhrase), c.phrase);
  }
  CDlgPendule cancelled;
  ASSERT_EQ(RunModal(cancelled,
                     [&] {
                       cancelled.GetDlgItem(IDCANCEL)->SendMessage(BM_CLICK);
                       // Clicking Cancel ends the modal loop at once, before the lambda returns,
                       // and leaves no phrase.
                       EXPECT_FALSE(cancelled.IsModalRunning());
                     }),
            IDCANCEL);
  EXPECT_EQ(cancelled.m_strPhrase, u"");
}

// The field: empty until its first date, then the date in the traveller's language; the
// calendar it opens hands back the tapped day and notifies the dialog, or nothing at all
// when closed by a tap outside.
TEST_F(Calendar, TheFieldTakesTheDayTappedInItsCalendar) {
  CDlgPendule dlg;
  ASSERT_EQ(RunModal(dlg,
                     [&] {
                       CZetDateCtrl& field = dlg.m_dateCtrl;
                       // A second field, created at id 4000, never receives a date, so it reports
                       // none and shows nothing.
                       CZetDateCtrl blank;
                       blank.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &dlg, 4000);
                       COleDateTime none;
                       EXPECT_FALSE(blank.GetDate(none));
                       EXPECT_EQ(blank.GetWindowText(), u"");

                       // Pressing the field opens its calendar popup, which takes the mouse
                       // capture; casting the capture window to CCalendarPopup tells whether the
                       // popup opened.
                       auto open = [&]() -> CCalendarPopup* {
                         field.SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
                         return dynamic_cast<CCalendarPopup*>(CWnd::GetCapture());
                       };
                       // Outside: the popup goes, the dialog still has today.
                       CCalendarPopup* popup = open();
                       ASSERT_NE(popup, nullptr);
                       // March 2026 starts on a Sunday, which leaves six blank cells in
                       // Monday-first weeks, so day 10 is nine cells past those six.
                       EXPECT_EQ(popup->m_nTodayId,
                                 IDC_CALENDAR_DAY_FIRST + 6 + 9);  // Tuesday 10 March 2026, weeks from Monday
                       // A press outside the popup closes it and releases the capture without
                       // changing the date, so Today stays checked and the field keeps today's
                       // date in French.
                       popup->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(-5, 300));
                       EXPECT_EQ(CWnd::GetCapture(), nullptr);
                       EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_PENDULE_TODAY), UINT(BST_CHECKED));
                       EXPECT_EQ(field.GetWindowText(), u"mardi 10 mars 2026");

                       // Back a month, then a tap on the 28th: a press handed to the button, its release.
                       popup = open();
                       ASSERT_NE(popup, nullptr);
                       // Moving back a month keeps the capture with the popup, and February holds
                       // no today, so m_nTodayId is -1.
                       popup->GetDlgItem(IDC_CALENDAR_PREVIOUS)->SendMessage(BM_CLICK);
                       EXPECT_EQ(CWnd::GetCapture(), popup);
                       EXPECT_EQ(popup->m_nTodayId, -1);
                       CWnd* day28 =
                           popup->GetDlgItem(IDC_CALENDAR_DAY_FIRST + 6 + 27);  // February 2026 starts on Sunday
                       ASSERT_NE(day28, nullptr);
                       EXPECT_EQ(day28->GetWindowText(), u"28");
                       CRect r;
                       day28->GetWindowRect(&r);
                       // The cell's rectangle is turned into popup coordinates so the press lands
                       // two pixels inside the 28th. The popup hands the capture to that button,
                       // and the button's release closes the popup and sets the date.
                       popup->ScreenToClient(&r);
                       popup->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(r.left + 2, r.top + 2));
                       EXPECT_EQ(CWnd::GetCapture(), day28);
                       day28->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
                       EXPECT_EQ(CWnd::GetCapture(), nullptr);
                       COleDateTime picked;
                       ASSERT_TRUE(field.GetDate(picked));
                       EXPECT_EQ(picked, COleDateTime(2026, 2, 28, 0, 0, 0));
                       EXPECT_EQ(field.GetWindowText(), u"samedi 28 février 2026");
                       // Picking a date in the calendar switches the dialog from Today to its
                       // other-day choice.
                       EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_PENDULE_OTHER), UINT(BST_CHECKED));
                       EXPECT_EQ(dlg.IsDlgButtonChecked(IDC_PENDULE_TODAY), UINT(BST_UNCHECKED));
                       // "Tomorrow" puts tomorrow back into the field.
                       dlg.GetDlgItem(IDC_PENDULE_TOMORROW)->SendMessage(BM_CLICK);
                       EXPECT_EQ(field.GetWindowText(), u"mercredi 11 mars 2026");
                     }),
            IDCANCEL);
}

}  // namespace
