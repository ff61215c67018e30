// The entry shown to a local person (a taxi driver): its name and address in the
// destination's language alone on the screen, in the largest type that fits, each with its
// reading under it when there is one. A tap anywhere closes it.
#pragma once

#include <string>

#include "device/controls/zet_dialog.h"

class CDlgMontrer : public CZetDialog {
 public:
  CDlgMontrer();

  platform::ui::BOOL OnInitDialog() override;

  // Set by the opener.
  std::u16string m_strNom, m_strAdresse;                // in the destination's language
  std::u16string m_strNomLecture, m_strAdresseLecture;  // tone-marked readings; empty: none
  bool m_bChinese = false;                              // the texts are Chinese

  int m_nTypeHeight = 0;  // the height of the type chosen

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  // Sets the type `height` and lays the four texts out from the top; false when they do
  // not fit the screen or a word is wider than it.
  bool LayOut(int height);
  void CentreVertically();
  void OnTap() { EndDialog(platform::ui::IDOK); }
  void OnLButtonDown(platform::ui::UINT, platform::ui::CPoint) { OnTap(); }
  platform::ui::BOOL OnEraseBkgnd(platform::ui::CDC* dc);
  platform::ui::CBrush* OnCtlColor(platform::ui::CDC* dc, platform::ui::CWnd* control, platform::ui::UINT kind);

  platform::ui::CFont m_fontName, m_fontAddress, m_fontReading;
  platform::ui::CBrush m_brushWhite;
  int m_nBottom = 0;  // where the last text laid out ends
};
