// The about box: the program's name, version, description and legal lines, read from the
// version resource of its own executable, under the logo.
#pragma once

#include <string>

#include "device/controls/zet_dialog.h"
#include "platform/ui/gdi.h"

class CDlgAPropos : public CZetDialog {
 public:
  CDlgAPropos();

  void DoDataExchange(platform::ui::CDataExchange* dx) override;
  platform::ui::BOOL OnInitDialog() override;

  platform::ui::CFont m_fontTitle;
  platform::ui::CImageList m_imlLogo;
  std::u16string m_strName;
  std::u16string m_strDescription;
  std::u16string m_strVersion;
  std::u16string m_strLegal;
  std::u16string m_strTrademarks;

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  void OnPaint();
};

// "Version 1.0 (Build 005)" for file version 1.0.0.5.
std::u16string FormatVersionLine(uint32_t fileVersionMS, uint32_t fileVersionLS);
