#include "device/screens/rates_dialog.h"

#include <cstdio>

#include "device/app/exchange_rates.h"
#include "device/app/kalimo_app.h"
#include "device/app/settings.h"
#include "device/app/show_error.h"
#include "device/controls/zet_date_ctrl.h"
#include "device/controls/zet_shared.h"
#include "device/res/resource_ids.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/ui/date_time.h"
#include "platform/ui/feedback.h"
#include "platform/ui/format_text.h"

using namespace platform::ui;

const MessageMap CDlgCours::messageMap{&CZetDialog::messageMap,
                                       {
                                           msgmap::Control<&CDlgCours::OnChangeEuro>(EN_CHANGE, IDC_COURS_EURO),
                                           msgmap::Control<&CDlgCours::OnChangeEuro2>(EN_CHANGE, IDC_COURS_EURO2),
                                           msgmap::Control<&CDlgCours::OnChangeDollar>(EN_CHANGE, IDC_COURS_DOLLAR),
                                       }};

CDlgCours::CDlgCours(CWnd* parent) : CZetDialog(IDD_COURS, parent) {}

void CDlgCours::DoDataExchange(CDataExchange* dx) {
  CZetDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_COURS_EURO, m_editEuro);
  DDX_Control(dx, IDC_COURS_EURO2, m_editEuro2);
  DDX_Control(dx, IDC_COURS_DOLLAR, m_editDollar);
  DDX_Text(dx, IDC_COURS_EURO, m_strEuro);
  DDX_Text(dx, IDC_COURS_EURO2, m_strEuro2);
  DDX_Text(dx, IDC_COURS_DOLLAR, m_strDollar);
}

BOOL CDlgCours::OnInitDialog() {
  CZetDialog::OnInitDialog();
  SetDialogTexts(u"cours", TRUE);
  if (m_font.IsNull()) m_font.CreateFont(24, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, u"Arial");
  for (int id = IDC_COURS_TEXT_FIRST; id <= IDC_COURS_TEXT_LAST; ++id)
    if (CWnd* text = GetDlgItem(id)) text->SetFont(&m_font);
  for (CZetEdit* edit : {&m_editEuro, &m_editEuro2, &m_editDollar}) edit->SetFont(&m_font);
  if (CWnd* date = GetDlgItem(IDC_COURS_DATE)) {
    date->SetFont(NormalFontOfOrigin());
    date->SetWindowText(RatesDateLine());
  }
  m_editEuro2.SetFocus();
  return FALSE;
}

// "Rates of <date>" from the day they were last changed, or the label of the defaults.
std::u16string CDlgCours::RatesDateLine() {
  int year = 0, month = 0, day = 0;
  const std::u16string stored = ReadSettingString(kRatesDateSetting, u"");
  std::u16string line;
  if (std::sscanf(platform::Utf16ToUtf8(stored).c_str(), "%4d-%2d-%2d", &year, &month, &day) == 3) {
    const COleDateTime date(year, month, day, 0, 0, 0);
    if (date.GetStatus() == COleDateTime::valid && theApp.GetVocabulary(g_nOrigin, u"coursdu", line))
      return FormatText(line.c_str(), CZetDateCtrl::FormatDate(date, g_nOrigin).c_str());
  }
  theApp.GetVocabulary(g_nOrigin, u"coursdefaut", line);
  return line;
}

std::u16string CDlgCours::TodayForSettings() {
  const COleDateTime now = COleDateTime::GetCurrentTime();
  return FormatText(u"%04d-%02d-%02d", now.GetYear(), now.GetMonth(), now.GetDay());
}

// While typing, a value out of its range turns red and beeps.
void CDlgCours::CheckWhileTyping(CZetEdit& edit, int maximum) {
  std::u16string message;
  edit.Validate(0, maximum, message, FALSE);
  BeepOnMessage(message);
}

void CDlgCours::OnChangeEuro() { CheckWhileTyping(m_editEuro, kMaxEuroRate); }
void CDlgCours::OnChangeEuro2() { CheckWhileTyping(m_editEuro2, kMaxEuro2Rate); }
void CDlgCours::OnChangeDollar() { CheckWhileTyping(m_editDollar, kMaxDollarRate); }

// OK takes no field that is red, empty or zero: the first such field, top to bottom, takes
// the focus with a beep, and a zero says that a rate must be above it (a division uses it).
// The texts go back with a decimal comma written as a point.
void CDlgCours::OnOK() {
  UpdateData(TRUE);
  struct Rate {
    CZetEdit& edit;
    std::u16string& text;
    int maximum;
  } rates[] = {{m_editEuro, m_strEuro, kMaxEuroRate},
               {m_editEuro2, m_strEuro2, kMaxEuro2Rate},
               {m_editDollar, m_strDollar, kMaxDollarRate}};
  for (Rate& r : rates) {
    std::u16string message;
    const bool inRange = r.edit.Validate(0, r.maximum, message, TRUE);
    r.text = RateText(r.text);
    if (inRange && IsUsableRate(platform::TextToDouble(r.text))) continue;
    r.edit.SetFocus();
    r.edit.SetSel(0, -1);
    if (!inRange) {
      MessageBeep(MB_SIMPLEBEEP);
      return;
    }
    r.edit.SetInvalid(true);
    std::u16string why;
    if (!theApp.GetVocabulary(g_nOrigin, u"coursnul", why)) why = u"Un taux doit être supérieur à zéro.";
    platform::MessageBox(why, kApplicationTitle, platform::MB_OK | platform::MB_ICONEXCLAMATION);
    r.edit.SetFocus();
    return;
  }
  // The fields show what is kept (the dialog's exchange reads them again).
  for (Rate& r : rates)
    if (r.edit.GetWindowText() != r.text) r.edit.SetWindowText(r.text);
  CZetDialog::OnOK();
}
