/*
 * Runs a currency calculator over the number typed in the display edit. Digit, point and C keys
 * edit the text. "+" stores it in m_dValue and clears the display, and "=" adds the display to
 * m_dValue. The currency keys either label an empty display or convert the number from m_nCurrency
 * to the key's currency with CurrentRates(). The rates key edits the three rates in CDlgCours and
 * stores them on theApp and in the settings. OK leaves the number shown in m_dValue for the
 * caller.
 */
#include "device/screens/calculator_dialog.h"

#include <cmath>

#include "device/app/kalimo_app.h"
#include "device/app/settings.h"
#include "device/controls/zet_shared.h"
#include "device/res/resource_ids.h"
#include "device/screens/currency.h"
#include "device/screens/rates_dialog.h"
#include "platform/core/text.h"
#include "platform/ui/feedback.h"
#include "platform/ui/format_text.h"

using namespace platform::ui;

namespace {

// Indexed by the currency constants that OnCurrency receives, so this order must follow their
// values. kNoCurrency never indexes it.
constexpr const char16_t* kSymbols[] = {u"¥", u"€", u"$"};

}  // namespace

const MessageMap CDlgCalculette::messageMap{
    &CZetDialog::messageMap,
    {
        msgmap::CommandRange<&CDlgCalculette::OnDigit>(IDC_CALC_DIGIT0, IDC_CALC_DIGIT0 + 9),
        msgmap::Command<&CDlgCalculette::OnPoint>(IDC_CALC_POINT),
        msgmap::Command<&CDlgCalculette::OnClear>(IDC_CALC_CLEAR),
        msgmap::Command<&CDlgCalculette::OnPlus>(IDC_CALC_PLUS),
        msgmap::Command<&CDlgCalculette::OnEquals>(IDC_CALC_EQUALS),
        msgmap::Command<&CDlgCalculette::OnYuan>(IDC_CALC_YUAN),
        msgmap::Command<&CDlgCalculette::OnEuro>(IDC_CALC_EURO),
        msgmap::Command<&CDlgCalculette::OnDollar>(IDC_CALC_DOLLAR),
        msgmap::Command<&CDlgCalculette::OnRates>(IDC_CALC_RATES),
    }};

CDlgCalculette::CDlgCalculette(CWnd* parent) : CZetDialog(IDD_CALCULETTE, parent) {}

void CDlgCalculette::DoDataExchange(CDataExchange* dx) {
  CZetDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_CALC_DISPLAY, m_editDisplay);
  DDX_Control(dx, IDC_CALC_CURRENCY, m_staticCurrency);
  DDX_Control(dx, IDC_CALC_PLUS, m_btnPlus);
  DDX_Control(dx, IDC_CALC_EQUALS, m_btnEquals);
  DDX_Control(dx, IDC_CALC_EURO, m_btnEuro);
  DDX_Control(dx, IDC_CALC_YUAN, m_btnYuan);
  DDX_Control(dx, IDC_CALC_DOLLAR, m_btnDollar);
  DDX_Control(dx, IDC_CALC_RATES, m_btnRates);
}

BOOL CDlgCalculette::OnInitDialog() {
  m_btnPlus.m_crBack = RGB(250, 121, 86);
  m_btnPlus.m_crText = RGB(255, 255, 255);
  m_btnEquals.m_crBack = RGB(86, 121, 250);
  for (CZetButton* currency : {&m_btnEuro, &m_btnYuan, &m_btnDollar}) currency->m_crBack = RGB(228, 253, 59);
  CZetDialog::OnInitDialog();
  SetDialogTexts(u"calculette", TRUE);

  // The font is created only once per dialog object and is reused if the dialog opens again.
  if (m_font.IsNull()) m_font.CreateFont(24, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, u"Arial");
  m_editDisplay.SetFont(&m_font);
  m_staticCurrency.SetFont(&m_font);

  // The display starts empty with no currency, so the first currency key only labels it.
  m_nCurrency = kNoCurrency;
  m_staticCurrency.SetWindowText(u"");
  m_editDisplay.SetWindowText(u"");

  m_hIcon = LoadIconResource(IDI_CALCULATOR, 16, 16);
  SetIcon(m_hIcon, FALSE);

  std::u16string rates;
  theApp.GetVocabulary(g_nOrigin, u"cours", rates);
  m_btnRates.SetWindowText(rates + u"...");
  m_btnRates.SetFont(BoldFontOfOrigin());

  m_editDisplay.SetFocus();
  // FALSE tells the dialog manager that focus was set here, on the display, rather than on its
  // default control.
  return FALSE;
}

double CDlgCalculette::DisplayNumber() const { return platform::TextToDouble(m_editDisplay.GetWindowText()); }

void CDlgCalculette::ShowDisplay(const std::u16string& text) {
  m_editDisplay.SetWindowText(text);
  const int end = int(text.size());
  // Putting the caret at the end makes later typing on the device keyboard append to the text.
  m_editDisplay.SetSel(end, end);
  m_editDisplay.SetFocus();
}

// Leading zeros go as the digits come: 0 then 5 shows 5, 0 . 5 shows .5, 0 0 nothing.
void CDlgCalculette::OnDigit(UINT id) {
  std::u16string t = m_editDisplay.GetWindowText() + char16_t(u'0' + (int(id) - IDC_CALC_DIGIT0));
  if (t.size() > 1)
    while (!t.empty() && t.front() == u'0') t.erase(0, 1);
  ShowDisplay(t);
}

void CDlgCalculette::OnPoint() {
  const std::u16string t = m_editDisplay.GetWindowText();
  // A second point only beeps.
  if (t.find(u'.') != std::u16string::npos) {
    MessageBeep(MB_SIMPLEBEEP);
    return;
  }
  ShowDisplay(t + u".");
}

void CDlgCalculette::OnClear() {
  std::u16string t = m_editDisplay.GetWindowText();
  if (t.empty()) {
    MessageBeep(MB_SIMPLEBEEP);
    return;
  }
  // C removes the last character, not the whole display.
  t.pop_back();
  ShowDisplay(t);
}

void CDlgCalculette::OnPlus() {
  // Pressing "+" again replaces the addend with the number then shown; it does not accumulate.
  m_dValue = DisplayNumber();
  m_editDisplay.SetWindowText(u"");
}

// The addend stays, so "=" again adds it again. A sum too large to show to the cent beeps
// and leaves the display as it was.
void CDlgCalculette::OnEquals() {
  std::u16string sum;
  if (!FormatDisplayNumber(m_dValue + DisplayNumber(), &sum)) {
    MessageBeep(MB_SIMPLEBEEP);
    return;
  }
  ShowDisplay(sum);
}

void CDlgCalculette::OnYuan() { OnCurrency(kYuan); }
void CDlgCalculette::OnEuro() { OnCurrency(kEuro); }
void CDlgCalculette::OnDollar() { OnCurrency(kDollar); }

// Converts the number shown from its currency to `target`. An empty display only takes the
// currency; a number without one is shown with two decimals in it.
void CDlgCalculette::OnCurrency(int target) {
  // Trailing blanks alone count as an empty display.
  if (platform::TrimRight(m_editDisplay.GetWindowText()).empty()) {
    m_staticCurrency.SetWindowText(kSymbols[target]);
    m_nCurrency = target;
    return;
  }
  const double value = DisplayNumber();
  // Choosing the currency already shown changes nothing.
  if (m_nCurrency == target) return;
  std::u16string converted;
  if (!FormatDisplayNumber(ConvertCurrency(value, m_nCurrency, target, CurrentRates()), &converted)) {
    MessageBeep(MB_SIMPLEBEEP);
    return;
  }
  m_staticCurrency.SetWindowText(kSymbols[target]);
  ShowDisplay(converted);
  // The currency changes only after a successful conversion, so a beep leaves both the symbol and
  // the number as they were.
  m_nCurrency = target;
}

// The rates as the user leaves them are kept as text settings.
void CDlgCalculette::OnRates() {
  const ExchangeRates rates = CurrentRates();
  CDlgCours dlg(this);
  // The rates are shown to three decimals. On return, ParseRate is given each rate's default
  // value.
  dlg.m_strEuro = FormatText(u"%.3f", rates.euro);
  dlg.m_strEuro2 = FormatText(u"%.3f", rates.euro2);
  dlg.m_strDollar = FormatText(u"%.3f", rates.dollar);
  if (dlg.DoModal() == IDOK) {
    // Holds the values in use before the dialog so the date setting is rewritten only when at
    // least one parsed rate differs.
    const ExchangeRates before = rates;
    theApp.m_dEuro = ParseRate(dlg.m_strEuro, kDefaultEuro);
    theApp.m_dEuro2 = ParseRate(dlg.m_strEuro2, kDefaultEuro2);
    theApp.m_dDollar = ParseRate(dlg.m_strDollar, kDefaultDollar);
    WriteSettingString(u"Euro", dlg.m_strEuro);
    WriteSettingString(u"Euro2", dlg.m_strEuro2);
    WriteSettingString(u"Dollar", dlg.m_strDollar);
    if (before.euro != theApp.m_dEuro || before.euro2 != theApp.m_dEuro2 || before.dollar != theApp.m_dDollar)
      WriteSettingString(CDlgCours::kRatesDateSetting, CDlgCours::TodayForSettings());
  }
  // Returns focus to the display so typing continues there after the rates dialog closes.
  m_editDisplay.SetFocus();
}

// The amount is the number shown (a pending "+" is dropped); one too large for a double
// (hundreds of digits typed) cannot be inserted anywhere and beeps.
void CDlgCalculette::OnOK() {
  const double value = DisplayNumber();
  // std::isfinite also rejects NaN, not only overflow.
  if (!std::isfinite(value)) {
    MessageBeep(MB_SIMPLEBEEP);
    return;
  }
  // The caller reads the result from m_dValue after DoModal returns IDOK.
  m_dValue = value;
  CZetDialog::OnOK();
}
