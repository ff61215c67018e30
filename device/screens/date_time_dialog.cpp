#include "device/screens/date_time_dialog.h"

#include "device/app/kalimo_app.h"
#include "device/controls/zet_shared.h"
#include "device/res/resource_ids.h"
#include "platform/ui/format_text.h"

using namespace platform::ui;

CFont g_fontTime;
CFont g_fontTimeChinese;

namespace {

// The day choices in order: today, tomorrow, the day after tomorrow, another day.
constexpr int kDayChoices[] = {IDC_PENDULE_TODAY, IDC_PENDULE_TOMORROW, IDC_PENDULE_AFTER_TOMORROW, IDC_PENDULE_OTHER};

// The first quarter hour strictly after the present minute; from 23:45 on that is midnight
// of the next day.
COleDateTime NextQuarter(const COleDateTime& now) {
  const COleDateTime hour(now.GetYear(), now.GetMonth(), now.GetDay(), now.GetHour(), 0, 0);
  return hour + COleDateTimeSpan(0, 0, (now.GetMinute() / 15 + 1) * 15, 0);
}

}  // namespace

std::u16string FormatTimePhrase(int hour, int minute, const std::u16string& dayPart, int language) {
  std::u16string time;
  if (language == ID_LANG_US) {
    const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    time = FormatText(u"%02d:%02d %s", hour12, minute, hour < 12 ? u"AM" : u"PM");
  } else {
    time = FormatText(u"%02d:%02d", hour, minute);
  }
  if (dayPart.empty()) return time;
  // Chinese names the day before the time, as a local person writes it: 明天14:30.
  if (language == ID_LANG_CN) return dayPart + time;
  return time + u" " + dayPart;
}

const MessageMap CDlgPendule::messageMap{
    &CZetDialog::messageMap,
    {
        msgmap::Notify<&CDlgPendule::OnTimeChange>(DTN_DATETIMECHANGE, IDC_PENDULE_TIME),
        msgmap::Notify<&CDlgPendule::OnDatePicked>(DTN_DATETIMECHANGE, IDC_PENDULE_DATE),
        msgmap::CommandRange<&CDlgPendule::OnDayChoice>(IDC_PENDULE_TODAY, IDC_PENDULE_OTHER),
    }};

CDlgPendule::CDlgPendule(CWnd* parent) : CZetDialog(IDD_PENDULE, parent) {}

void CDlgPendule::DoDataExchange(CDataExchange* dx) {
  CZetDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_PENDULE_TIME, m_timePicker);
  DDX_Control(dx, IDC_PENDULE_TODAY, m_btnToday);
  DDX_Control(dx, IDC_PENDULE_DAY_PART, m_staticDayPart);
}

BOOL CDlgPendule::OnInitDialog() {
  CZetDialog::OnInitDialog();
  // The template's hidden static marks where the date field goes.
  if (CWnd* place = GetDlgItem(IDC_PENDULE_DATE)) {
    CRect r;
    place->GetWindowRect(&r);
    ScreenToClient(&r);
    place->SetDlgCtrlID(-1);
    m_dateCtrl.Create(WS_CHILD | WS_VISIBLE, r, this, IDC_PENDULE_DATE);
  }
  SetDialogTexts(u"calendrier", TRUE);
  if (g_fontTimeChinese.IsNull()) {
    g_fontTimeChinese.CreateFont(24, 0, 0, 0, FW_BOLD, 0, 0, 0, CHINESEBIG5_CHARSET, 0, 0, 0, 0, u"MS Song");
    g_fontTime.CreateFont(24, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
  }
  m_timePicker.SetFont(&g_fontTime);

  const COleDateTime now = COleDateTime::GetCurrentTime();
  const COleDateTime start = NextQuarter(now);
  m_timePicker.SetTime(start);
  UpdateLabels();
  m_staticDayPart.SetFont(g_nOrigin == ID_LANG_CN ? &g_fontTimeChinese : &g_fontTime);
  // Opened in the last quarter of the day, the time is tomorrow's midnight: so is the day.
  const int day = start.GetDay() == now.GetDay() ? IDC_PENDULE_TODAY : IDC_PENDULE_TOMORROW;
  CheckRadioButton(IDC_PENDULE_TODAY, IDC_PENDULE_OTHER, day);
  OnDayChoice(UINT(day));

  m_hIcon = LoadIconResource(IDI_DATE_TIME, 16, 16);
  SetIcon(m_hIcon, FALSE);
  return TRUE;
}

void CDlgPendule::UpdateLabels() {
  COleDateTime time;
  m_timePicker.GetTime(time);
  const int hour = time.GetHour();
  static const char16_t* const kChoiceKeys[] = {u"aujourdhui", u"demain", u"apresdemain", u"autre"};
  std::u16string label;
  for (int i = 0; i < 4; ++i) {
    CWnd* choice = GetDlgItem(kDayChoices[i]);
    if (!choice) continue;
    theApp.GetVocabulary(g_nOrigin, kChoiceKeys[i], label);
    choice->SetWindowText(label);
    choice->SetFont(g_nOrigin == ID_LANG_CN ? &g_fontBoldChinese : &g_fontNormal);
  }
  if (g_nOrigin == ID_LANG_US) {
    label = hour < 12 ? u"AM" : u"PM";
    m_timePicker.SetFormat(u"hh:mm");
  } else {
    theApp.GetVocabulary(g_nOrigin, hour < 12 ? u"matin" : hour >= 17 ? u"soir" : u"apresmidi", label);
    m_timePicker.SetFormat(u"HH:mm");
  }
  m_staticDayPart.SetWindowText(label);
}

void CDlgPendule::OnDayChoice(UINT id) {
  if (IsDlgButtonChecked(int(id)) != BST_CHECKED || int(id) == IDC_PENDULE_OTHER) return;
  const long days = long(int(id) - IDC_PENDULE_TODAY);
  m_dateCtrl.SetDate(COleDateTime::GetCurrentTime() + COleDateTimeSpan(days, 0, 0, 0));
}

void CDlgPendule::OnTimeChange(NMHDR*, LRESULT* result) {
  UpdateLabels();
  *result = 0;
}

// A date picked in the calendar is "another day".
void CDlgPendule::OnDatePicked(NMHDR*, LRESULT* result) {
  CheckRadioButton(IDC_PENDULE_TODAY, IDC_PENDULE_OTHER, IDC_PENDULE_OTHER);
  *result = 0;
}

// The phrase is written in the destination's language: the time and the day unless it is
// today ("tomorrow", "the day after tomorrow", or "on" and the full date; in Chinese the day
// comes first and the date needs no word before it).
void CDlgPendule::OnOK() {
  std::u16string dayPart;
  DayWord day = DayWord::Today;
  CalendarDate calendarDate;
  if (IsDlgButtonChecked(IDC_PENDULE_TOMORROW) == BST_CHECKED) {
    theApp.GetVocabulary(g_nDestination, u"demain", dayPart);
    day = DayWord::Tomorrow;
  } else if (IsDlgButtonChecked(IDC_PENDULE_AFTER_TOMORROW) == BST_CHECKED) {
    theApp.GetVocabulary(g_nDestination, u"apresdemain", dayPart);
    day = DayWord::DayAfterTomorrow;
  } else if (IsDlgButtonChecked(IDC_PENDULE_TODAY) != BST_CHECKED) {
    COleDateTime date;
    if (m_dateCtrl.GetDate(date)) {
      day = DayWord::Date;
      calendarDate = {date.GetYear(), date.GetMonth(), date.GetDay(), date.GetDayOfWeek()};
      dayPart = CZetDateCtrl::FormatDate(date, g_nDestination);
      if (g_nDestination != ID_LANG_CN) {
        std::u16string on;
        theApp.GetVocabulary(g_nDestination, u"le", on);
        dayPart = on + u" " + dayPart;
      }
    }
  }
  COleDateTime time;
  m_timePicker.GetTime(time);
  m_strPhrase = FormatTimePhrase(time.GetHour(), time.GetMinute(), dayPart, g_nDestination);
  m_spoken = SayTime(time.GetHour(), time.GetMinute(), day, calendarDate, g_nDestination);
  EndDialog(IDOK);
}
