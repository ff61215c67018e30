// The destinations chooser: the destination folders under their names in the traveller's
// language, sorted; OK (or a double tap) returns the folder chosen.
#pragma once

#include <string>
#include <vector>

#include "device/controls/zet_dialog.h"

class CDlgDestinations : public CZetDialog {
 public:
  CDlgDestinations();

  void DoDataExchange(platform::ui::CDataExchange* dx) override;
  platform::ui::BOOL OnInitDialog() override;
  void OnOK() override;

  const std::vector<std::u16string>* m_pFolders = nullptr;  // in listing order
  std::u16string m_strSelection;                            // on entry: the key to select first; on OK: the folder
  platform::ui::CListBox m_list;

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;
};
