// The exchange rates: 1 euro in yuan, 1 euro in dollars, 1 dollar in yuan, each typed in a
// numeric edit with its keypad, and the day they were last changed. The opener fills the
// three texts and reads them after OK.
#pragma once

#include <string>

#include "device/controls/zet_dialog.h"
#include "device/controls/zet_edit.h"

class CDlgCours : public CZetDialog {
 public:
  explicit CDlgCours(platform::ui::CWnd* parent = nullptr);

  void DoDataExchange(platform::ui::CDataExchange* dx) override;
  platform::ui::BOOL OnInitDialog() override;
  void OnOK() override;

  // The setting that holds the day the rates were last changed ("2026-12-14").
  static constexpr char16_t kRatesDateSetting[] = u"DateCours";
  // Today's date as that setting holds it.
  static std::u16string TodayForSettings();

  platform::ui::CFont m_font;  // Arial 24 bold
  CZetEdit m_editEuro, m_editEuro2, m_editDollar;
  std::u16string m_strEuro, m_strEuro2, m_strDollar;

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  void OnChangeEuro();
  void OnChangeEuro2();
  void OnChangeDollar();
  void CheckWhileTyping(CZetEdit& edit, int maximum);
  static std::u16string RatesDateLine();
};
