// The progress dialog of a transfer or a removal run: a bar, its percentage and a Cancel
// button that asks before it cancels. Positions are 64-bit; the bar itself is scaled to
// its own range, so a large total neither stalls nor overflows it.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

class CSetupProgressDlg : public platform::ui::CDialog {
 public:
  CSetupProgressDlg();
  ~CSetupProgressDlg() override;

  // Makes the window; the owner (the main window when none is given) is disabled meanwhile.
  bool Create(platform::ui::CWnd* owner = nullptr);
  void SetRange(uint64_t lower, uint64_t upper);
  void SetStep(uint64_t step) { m_nStep = step; }
  // Advances by n and returns the previous position.
  uint64_t Step(uint64_t n);
  uint64_t Step() { return Step(m_nStep); }
  uint64_t GetPos() const { return m_nPos; }
  // The percentage shown for a position: 0 to 100, 100 for an empty range.
  static int Percent(uint64_t pos, uint64_t lower, uint64_t upper);
  // Called when the user answers No to the cancel question.
  std::function<void()> m_onResumed;

  platform::ui::BOOL DestroyWindow() override;
  void DoDataExchange(platform::ui::CDataExchange* dx) override;
  platform::ui::BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  platform::ui::LRESULT OnChunkWritten(platform::ui::WPARAM bytes, platform::ui::LPARAM);
  void UpdatePercent();

  static constexpr int kBarRange = 10000;
  platform::ui::CWnd* m_pOwner = nullptr;
  bool m_bOwnerDisabled = false;
  platform::ui::CProgressCtrl m_ctlProgress;
  uint64_t m_nLower = 0, m_nUpper = 100, m_nStep = 10, m_nPos = 0;
};
