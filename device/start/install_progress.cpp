/*
 * Shows a modal window while a child installer runs. Run starts the process before DoModal, and
 * OnInitDialog starts a reader thread only once the window exists. The thread posts each output
 * line as a heap string, then posts the exit status. The window thread parses a leading percentage
 * into the bar and shows the rest as status. The end message closes the window. Run, or the
 * destructor, then joins the thread.
 */
#include "device/start/install_progress.h"

#include <cstdio>
#include <memory>

#include "device/app/show_error.h"
#include "platform/core/text.h"

using namespace platform::ui;

namespace {

constexpr UINT IDD_INSTALLATION = 170;
constexpr int IDC_INSTALL_STATUS = 1001;
constexpr int IDC_INSTALL_BAR = 1002;
// Each posted string is allocated by the reader and freed by OnInstallerLine.
constexpr UINT WM_INSTALLER_LINE = WM_APP + 1;   // lParam: a std::string* the receiver deletes
constexpr UINT WM_INSTALLER_ENDED = WM_APP + 2;  // wParam: the exit status

const DialogTemplate kInstallation{
    IDD_INSTALLATION,
    125,
    58,
    WS_POPUP | WS_CAPTION | DS_MODALFRAME,
    kApplicationTitle,
    u"Tahoma",
    13,
    {
        {WindowClass::Static, u"", IDC_INSTALL_STATUS, 6, 5, 113, 26, WS_CHILD | WS_VISIBLE | SS_NOPREFIX},
        {WindowClass::Progress, u"", IDC_INSTALL_BAR, 6, 35, 113, 10, WS_CHILD | WS_VISIBLE | WS_BORDER},
    },
};

// "[ 42%] Copie de \Kalimo\vocabulaire.inc": the percentage (-1 without one) and the text.
int SplitProgressLine(std::string* line) {
  // For "[ 42%] Copie …", sscanf reads 42 and %n records 6. Six characters and the following space
  // are erased, leaving "Copie …". If the pattern stops before %n, length stays 0 and the line is
  // left unchanged.
  int percent = -1, length = 0;
  if (std::sscanf(line->c_str(), "[%d%%]%n", &percent, &length) != 1 || length == 0) return -1;
  line->erase(0, size_t(length));
  if (!line->empty() && line->front() == ' ') line->erase(0, 1);
  return percent;
}

}  // namespace

const MessageMap CInstallProgressDlg::messageMap{
    &CDialog::messageMap,
    {msgmap::Message<&CInstallProgressDlg::OnInstallerLine>(WM_INSTALLER_LINE),
     msgmap::Message<&CInstallProgressDlg::OnInstallerEnded>(WM_INSTALLER_ENDED)}};

CInstallProgressDlg::CInstallProgressDlg(std::vector<std::string> installer)
    : CDialog(IDD_INSTALLATION), m_installer(std::move(installer)) {
  RegisterDialogTemplate(&kInstallation);
}

CInstallProgressDlg::~CInstallProgressDlg() {
  if (m_reader.joinable()) m_reader.join();
}

intptr_t CInstallProgressDlg::Run() {
  std::string error;
  if (!m_process.Start(m_installer, &error)) {
    m_strOutcome = platform::Utf8ToUtf16(error);
    return IDABORT;
  }
  const intptr_t result = DoModal();
  // The reader posts its last message only after the process has ended, so this join waits at most
  // for that final post.
  if (m_reader.joinable()) m_reader.join();
  return result;
}

void CInstallProgressDlg::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_INSTALL_BAR, m_ctlProgress); }

BOOL CInstallProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_ctlProgress.SetRange32(0, 100);
  m_reader = std::thread(&CInstallProgressDlg::ReadInstaller, this);
  return TRUE;
}

// On the reader thread: every line goes to the window, then the end with the status.
void CInstallProgressDlg::ReadInstaller() {
  std::string line;
  while (m_process.ReadLine(&line)) PostMessage(WM_INSTALLER_LINE, 0, LPARAM(new std::string(line)));
  PostMessage(WM_INSTALLER_ENDED, WPARAM(m_process.Wait()));
}

LRESULT CInstallProgressDlg::OnInstallerLine(WPARAM, LPARAM lParam) {
  std::unique_ptr<std::string> line(reinterpret_cast<std::string*>(lParam));
  // Empty lines leave the bar, the status and m_strOutcome as they were.
  if (line->empty()) return 0;
  if (const int percent = SplitProgressLine(line.get()); percent >= 0) m_ctlProgress.SetPos(percent);
  m_strOutcome = platform::Utf8ToUtf16(*line);
  SetDlgItemText(IDC_INSTALL_STATUS, m_strOutcome);
  return 0;
}

LRESULT CInstallProgressDlg::OnInstallerEnded(WPARAM status, LPARAM) {
  // Only exit status 0 counts as success.
  EndDialog(status == 0 ? IDOK : IDABORT);
  return 0;
}
