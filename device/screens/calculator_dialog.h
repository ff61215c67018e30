// The currency calculator: a display with the currency of its number, digit keys, "+" and
// "=", three currency keys that convert the number shown, and the rates dialog behind
// "Cours...". After OK, m_dValue and m_nCurrency hold the amount shown and its currency.
#pragma once

#include "device/controls/zet_dialog.h"
#include "platform/ui/controls.h"

class CDlgCalculette : public CZetDialog {
 public:
  explicit CDlgCalculette(platform::ui::CWnd* parent = nullptr);

  void DoDataExchange(platform::ui::CDataExchange* dx) override;
  platform::ui::BOOL OnInitDialog() override;
  void OnOK() override;

  platform::ui::CFont m_font;  // Arial 24 bold: the display and its currency
  platform::ui::HICON m_hIcon = nullptr;
  platform::ui::CEdit m_editDisplay;
  platform::ui::CStatic m_staticCurrency;
  int m_nCurrency = -1;   // kNoCurrency, kYuan, kEuro or kDollar
  double m_dValue = 0.0;  // the pending addend; after OK the amount shown
  CZetButton m_btnPlus, m_btnEquals, m_btnEuro, m_btnYuan, m_btnDollar, m_btnRates;

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  void OnDigit(platform::ui::UINT id);
  void OnPoint();
  void OnClear();
  void OnPlus();
  void OnEquals();
  void OnYuan();
  void OnEuro();
  void OnDollar();
  void OnCurrency(int target);
  void OnRates();
  // Shows `text` with the caret at its end and the focus on the display.
  void ShowDisplay(const std::u16string& text);
  double DisplayNumber() const;
};
