/*
 * The application object: its constructor picks the user's language. InitInstance reads the
 * command line, the source folder and the manifest into the shared entry list, then makes either
 * the windowless removal run or the modal wizard. The exit code becomes 1 when the wizard does not
 * end with IDOK or when the removal reports a device error. Every message box goes through
 * MessageBoxText, captioned with the executable's name.
 */
#include "installer/setup_app.h"

#include <cstdio>

#include "installer/command_line.h"
#include "installer/device_checks.h"
#include "installer/install_steps.h"
#include "installer/setup_dlg.h"
#include "installer/setup_text.h"
#include "installer/wizard_questions.h"
#include "platform/core/errors.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "platform/ui/version_resource.h"

using namespace platform::ui;

// The single instance that the pages and dialogs reach through extern for language, fonts, entries
// and device folders.
CSetupApp theApp;

CSetupApp::CSetupApp() : m_nLanguage(UserLanguage()) {}

const char16_t* CSetupApp::Text(int message) const { return SetupText(message, m_nLanguage); }

int CSetupApp::MessageBoxText(const std::u16string& text, UINT flags) const {
  // The caption is the program's file name without its extension.
  std::u16string path = GetOwnExecutablePath();
  size_t slash = path.find_last_of(u"/\\");
  std::u16string title = slash == std::u16string::npos ? path : path.substr(slash + 1);
  // The check dot > 0 keeps a name that starts with a dot whole. For example, "kalimo-setup.bin"
  // becomes "kalimo-setup".
  if (size_t dot = title.rfind(u'.'); dot != std::u16string::npos && dot > 0) title.resize(dot);
  // The buttons speak the wizard's language (its index is the button language's).
  SetMessageBoxLanguage(ButtonLanguage(m_nLanguage));
  return platform::MessageBox(text, title, flags);
}

int CSetupApp::MessageBoxText(int message, UINT flags) const { return MessageBoxText(Text(message), flags); }

BOOL CSetupApp::InitInstance() {
  CSetupCommandLineInfo cmdInfo;
  cmdInfo.Parse(m_args);
  // The /D switch's value, if any, picks the source folder; otherwise it is derived from the
  // executable's path.
  m_strSourceFolder = SourceFolderFrom(cmdInfo.GetSwitchValue(u"D"), GetOwnExecutablePath());
  ParseManifest([](unsigned id, std::u16string* text) { return LoadString(id, text); }, m_strSourceFolder,
                &m_lstEntries);
  const bool uninstall = cmdInfo.HasSwitch(u"Uninstall");
  m_fontTitle.CreateFont(16, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, u"Tahoma");
  m_fontBanner.CreateFont(24, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, u"Tahoma");
  if (uninstall) {
    RunUninstall();
    // Returning FALSE ends the application, and ExitInstance then reports m_nExitCode.
    return FALSE;
  }
  CSetupDlg dlg;
  m_pMainWnd = &dlg;
  intptr_t result = dlg.DoModal();
  m_pMainWnd = nullptr;
  // The wizard also ends with IDOK when the user keeps an existing installation, so that path
  // counts as success.
  if (result != IDOK) m_nExitCode = 1;
  return FALSE;
}

void CSetupApp::RunUninstall() {
  CWizardQuestions questions;
  // When the device cannot be opened, the run ends here without a message from this method.
  if (!OpenDevice(m_lstEntries, m_nConnectWaitMs, false, &m_folders, questions)) return;
  std::optional<uint32_t> error = RemoveInstallation(&m_lstEntries, m_folders, questions);
  // The device is disconnected before the questions object is told the removal has ended and
  // before any result is shown.
  DisconnectDevice();
  questions.RemovalEnds();
  // No error value means nothing is reported. ERROR_SUCCESS shows the removed message, and any
  // other code shows its system text and sets exit code 1.
  if (!error) return;
  if (*error != platform::ERROR_SUCCESS) {
    MessageBoxText(std::u16string(Text(MSG_DEVICE_ERROR)) + u"\n" + platform::FormatErrorMessage(*error),
                   platform::MB_OK | platform::MB_ICONERROR);
    m_nExitCode = 1;
    return;
  }
  MessageBoxText(MSG_REMOVED, platform::MB_OK | platform::MB_ICONINFORMATION);
}
