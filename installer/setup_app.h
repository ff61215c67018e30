// The installer's application object of the windowed runs: the command line, the source
// folder and manifest, the language, and which run it makes (the wizard or the removal run).
#pragma once

#include <string>
#include <vector>

#include "installer/manifest.h"
#include "platform/ui/app.h"
#include "platform/ui/gdi.h"

class CSetupApp : public platform::ui::CWinApp {
 public:
  CSetupApp();
  platform::ui::BOOL InitInstance() override;
  int ExitInstance() override { return m_nExitCode; }

  // A message box with the catalogue's message in the current language.
  int MessageBoxText(int message, platform::ui::UINT flags) const;
  int MessageBoxText(const std::u16string& text, platform::ui::UINT flags) const;
  const char16_t* Text(int message) const;

  platform::ui::CFont m_fontTitle;
  platform::ui::CFont m_fontBanner;
  std::vector<InstallEntry> m_lstEntries;
  std::u16string m_strSourceFolder;  // a host path ending with "/"
  DeviceFolders m_folders;           // %CE0%, %CE1%, %CE15% of the latest connection
  int m_nLanguage = 1;
  int m_nExitCode = 0;

  // How the program was started (main fills these in).
  uint32_t m_nConnectWaitMs = 15000;
  int m_nHoldAtFile = 0;  // test hook: the transfer waits in this file until cancelled

 private:
  void RunUninstall();
};

extern CSetupApp theApp;
