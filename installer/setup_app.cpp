#include "installer/setup_app.h"

#include <cstdio>

#include "installer/command_line.h"
#include "installer/device_checks.h"
#include "installer/progress_dlg.h"
#include "installer/setup_dlg.h"
#include "installer/setup_text.h"
#include "platform/core/errors.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "platform/ui/version_resource.h"

using namespace platform::ui;

CSetupApp theApp;

CSetupApp::CSetupApp() : m_nLanguage(UserLanguage()) {}

const char16_t* CSetupApp::Text(int message) const { return SetupText(message, m_nLanguage); }

int CSetupApp::MessageBoxText(const std::u16string& text, UINT flags) const {
  // The caption is the program's file name without its extension.
  std::u16string path = GetOwnExecutablePath();
  size_t slash = path.find_last_of(u"/\\");
  std::u16string title = slash == std::u16string::npos ? path : path.substr(slash + 1);
  if (size_t dot = title.rfind(u'.'); dot != std::u16string::npos && dot > 0) title.resize(dot);
  // The buttons speak the wizard's language (its index is the button language's).
  SetMessageBoxLanguage(ButtonLanguage(m_nLanguage));
  return platform::MessageBox(text, title, flags);
}

int CSetupApp::MessageBoxText(int message, UINT flags) const { return MessageBoxText(Text(message), flags); }

BOOL CSetupApp::InitInstance() {
  CSetupCommandLineInfo cmdInfo;
  cmdInfo.Parse(m_args);
  m_strSourceFolder = SourceFolderFrom(cmdInfo.GetSwitchValue(u"D"), GetOwnExecutablePath());
  ParseManifest([](unsigned id, std::u16string* text) { return LoadString(id, text); }, m_strSourceFolder,
                &m_lstEntries);
  const bool uninstall = cmdInfo.HasSwitch(u"Uninstall");
  m_fontTitle.CreateFont(16, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, u"Tahoma");
  m_fontBanner.CreateFont(24, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, u"Tahoma");
  if (uninstall) {
    RunUninstall();
    return FALSE;
  }
  CSetupDlg dlg;
  m_pMainWnd = &dlg;
  intptr_t result = dlg.DoModal();
  m_pMainWnd = nullptr;
  if (result != IDOK) m_nExitCode = 1;
  return FALSE;
}

void CSetupApp::RunUninstall() {
  while (!ConnectDevice(&m_folders, m_nConnectWaitMs))
    if (MessageBoxText(MSG_NOT_CONNECTED, platform::MB_RETRYCANCEL | platform::MB_ICONWARNING) != platform::IDRETRY)
      return;
  ClearTransferLeftovers(m_lstEntries, m_folders);
  for (InstallEntry& e : m_lstEntries) {
    e.m_bSelected = true;
    e.m_strDevicePath = ExpandDeviceMacros(e.m_strTarget, m_folders);
  }
  while (IsApplicationRunning(m_lstEntries)) {
    if (MessageBoxText(MSG_APP_RUNNING, platform::MB_RETRYCANCEL | platform::MB_ICONWARNING) != platform::IDRETRY) {
      DisconnectDevice();
      return;
    }
  }
  CSetupProgressDlg progress;
  progress.Create(nullptr);
  // The range is the number of steps taken, so the bar ends full.
  progress.SetRange(0, m_lstEntries.size() + 1);
  progress.SetStep(1);
  progress.SetWindowText(Text(MSG_DELETING_FILES));
  progress.ShowWindow(SW_SHOW);
  uint32_t error = RemoveInstalledFiles(m_lstEntries, [&] { progress.Step(); });
  if (uint32_t keys = DeleteRegistryKeys(); error == platform::ERROR_SUCCESS) error = keys;
  progress.Step();
  DisconnectDevice();
  progress.DestroyWindow();
  if (error != platform::ERROR_SUCCESS) {
    MessageBoxText(std::u16string(Text(MSG_DEVICE_ERROR)) + u"\n" + platform::FormatErrorMessage(error),
                   platform::MB_OK | platform::MB_ICONERROR);
    m_nExitCode = 1;
    return;
  }
  MessageBoxText(MSG_REMOVED, platform::MB_OK | platform::MB_ICONINFORMATION);
}
