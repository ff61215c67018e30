// The small window shown while the installer puts Kalimo on the handheld at the first
// start: the installer's latest line and its progress, until the installer has ended.
#pragma once

#include <string>
#include <thread>
#include <vector>

#include "platform/core/child_process.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

class CInstallProgressDlg : public platform::ui::CDialog {
 public:
  // `installer` is the silent installer's command line; its output is read as it comes.
  explicit CInstallProgressDlg(std::vector<std::string> installer);
  ~CInstallProgressDlg() override;

  // IDOK once the installer succeeded, IDABORT when it failed or could not start (m_strOutcome
  // then says why), -1 when the window could not be made.
  intptr_t Run();
  std::u16string m_strOutcome;  // the installer's last line, or why it did not start

  void DoDataExchange(platform::ui::CDataExchange* dx) override;
  platform::ui::BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}  // the installer rolls back on failure; it is not interrupted

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  platform::ui::LRESULT OnInstallerLine(platform::ui::WPARAM, platform::ui::LPARAM line);
  platform::ui::LRESULT OnInstallerEnded(platform::ui::WPARAM status, platform::ui::LPARAM);
  void ReadInstaller();

  std::vector<std::string> m_installer;
  platform::ChildProcess m_process;
  std::thread m_reader;
  platform::ui::CProgressCtrl m_ctlProgress;
};
