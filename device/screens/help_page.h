// The help page: the help text in the traveller's language, the box that opens this page
// at every start, and the about box behind its button.
#pragma once

#include <string>
#include <string_view>

#include "device/controls/zet_dialog.h"

class CDlgAide : public CZetDialog {
 public:
  CDlgAide();

  void DoDataExchange(platform::ui::CDataExchange* dx) override;
  platform::ui::BOOL OnInitDialog() override;

  platform::ui::HICON m_hIcon = nullptr;
  CZetButton m_btnAbout;
  platform::ui::CButton m_chkShowAtStart;

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  void OnAbout();
  void OnShowAtStart();
};
