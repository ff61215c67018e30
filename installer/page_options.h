// The options page: the Chinese font and the voices to install with their sizes, the
// store that receives the voices, and the free and needed main memory.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "installer/manifest.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

class CPageOptions : public platform::ui::CDialog {
 public:
  CPageOptions() = default;
  platform::ui::BOOL OnInitDialog() override;
  void DoDataExchange(platform::ui::CDataExchange* dx) override;
  void OnOK() override {}
  void OnCancel() override {}
  void SetLabels();
  // Shows the memory lines; false when the choice needs more than the free main memory.
  bool UpdateMemory();
  // The main memory the checked options need with the chosen store.
  uint64_t NeededMemory();
  // Prepares the selection and the device paths from the check boxes and the store.
  void Confirm();
  int StoreCount() { return m_ctlStore.GetCount(); }

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  void OnOptionChanged();
  std::array<bool, kOptionSlots> Checked() const;
  void Status(int message, bool beep);

  std::vector<std::u16string> m_lstStores;
  uint32_t m_dwFreeMemory = 0;
  SourceSizes m_sizes;
  bool m_bStoresListed = false;
  platform::ui::CComboBox m_ctlStore;
};
