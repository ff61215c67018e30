// The windowed runs' answers to the install steps' questions: message boxes in the wizard's
// language, the wizard's status line, and the progress dialog of a removal.
#pragma once

#include <functional>
#include <memory>

#include "installer/install_steps.h"
#include "installer/progress_dlg.h"

class CWizardQuestions : public InstallQuestions {
 public:
  CWizardQuestions();
  ~CWizardQuestions() override;

  std::function<void(int message)> onStatus;  // the wizard's status line
  int storeCount = 0;                         // main memory and the cards on the options page

  void Status(int message) override;
  bool RetryConnection() override;
  bool InstallOnOtherProcessor() override;
  bool InstallDespiteLowMemory(uint64_t needed, uint64_t available) override;
  void RegistryFailed(uint32_t error) override;
  bool ReplaceInstallation() override;
  bool RetryWhileRunning() override;
  void RemovalBegins(size_t steps) override;
  void Step() override;
  // Closes the removal's progress dialog.
  void RemovalEnds();

 private:
  std::unique_ptr<CSetupProgressDlg> m_progress;
};
