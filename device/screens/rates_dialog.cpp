#include "device/screens/rates_dialog.h"

#include "device/app/exchange_rates.h"
#include "device/res/resource_ids.h"
#include "platform/core/text.h"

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
  m_editEuro2.SetFocus();
  return FALSE;
}

// While typing, a value out of its range turns red and beeps (a dollar above 99 yuan
// included: OK takes it, up to 999).
void CDlgCours::CheckWhileTyping(CZetEdit& edit, int maximum) {
  std::u16string message;
  edit.Validate(0, maximum, message, FALSE);
  BeepOnMessage(message);
}

void CDlgCours::OnChangeEuro() { CheckWhileTyping(m_editEuro, 999); }
void CDlgCours::OnChangeEuro2() { CheckWhileTyping(m_editEuro2, 999); }
void CDlgCours::OnChangeDollar() { CheckWhileTyping(m_editDollar, 99); }

// Every rate must be there and usable as a divisor: an empty, zero, negative or endless one
// is emptied, takes the focus and beeps, and the dialog stays.
void CDlgCours::OnOK() {
  UpdateData(TRUE);
  std::u16string message;
  if (!m_editEuro.Validate(0, 999, message, TRUE) || !m_editDollar.Validate(0, 999, message, TRUE)) {
    BeepOnMessage(message);
    return;
  }
  struct Rate {
    CZetEdit& edit;
    std::u16string& text;
  } rates[] = {{m_editEuro, m_strEuro}, {m_editEuro2, m_strEuro2}, {m_editDollar, m_strDollar}};
  for (Rate& r : rates) {
    r.text = platform::TrimRight(r.text);
    if (!IsUsableRate(platform::TextToDouble(r.text))) {
      r.text.clear();
      r.edit.SetWindowText(u"");
      r.edit.SetFocus();
      BeepOnMessage(u"différent de zéro");
      return;
    }
  }
  CZetDialog::OnOK();
}
