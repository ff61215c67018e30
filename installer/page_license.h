// The agreement page: the licence text and the accept / do not accept choice, which
// enables or disables the wizard's Next button.
#pragma once

#include "platform/ui/dialog.h"

class CPageLicense : public platform::ui::CDialog {
 public:
  CPageLicense() = default;
  platform::ui::BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  void SetLabels();

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  void OnAccept();
  void OnDoNotAccept();
};
