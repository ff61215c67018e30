/*
 * The wizard steps through m_nStep: 0 is the agreement page, 1 the options page and 2 a running
 * transfer. OnOK connects the device and creates the options page lazily, then runs the readiness
 * check and starts a worker thread. The worker calls m_transfer.Run, sends status text to this
 * dialog, posts chunk sizes to the progress dialog and finally posts the outcome here.
 * OnTransferDone joins the thread and then commits or rolls back. Cancelling sets an atomic flag
 * under m_holdMutex and wakes a transfer held by the test hook.
 */
#include "installer/setup_dlg.h"

#include "installer/device_checks.h"
#include "installer/install_steps.h"
#include "installer/setup_app.h"
#include "installer/setup_messages.h"
#include "installer/setup_resources.h"
#include "installer/setup_text.h"
#include "installer/wizard_questions.h"
#include "platform/core/errors.h"
#include "platform/core/message_box.h"
#include "platform/link/link.h"
#include "platform/ui/feedback.h"
#include "platform/ui/format_text.h"

using namespace platform::ui;

// The language buttons' ids run contiguously from French to Chinese, so the id minus
// ID_LANG_FRENCH is the language index.
const MessageMap CSetupDlg::messageMap{
    &CDialog::messageMap,
    {
        msgmap::Paint<&CSetupDlg::OnPaint>(),
        msgmap::CommandRange<&CSetupDlg::OnLanguage>(ID_LANG_FRENCH, ID_LANG_CHINESE),
        msgmap::Message<&CSetupDlg::OnEnableNext>(WM_APP_ENABLE_NEXT),
        msgmap::Message<&CSetupDlg::OnStatus>(WM_APP_STATUS),
        msgmap::Message<&CSetupDlg::OnTransferDone>(WM_APP_TRANSFER_DONE),
        msgmap::Message<&CSetupDlg::OnCancelTransfer>(WM_APP_CANCEL_TRANSFER),
    }};

CSetupDlg::CSetupDlg() : CDialog(IDD_SETUP) {}

// The destructor releases any test-hook hold first, so the worker can finish and the join cannot
// wait forever.
CSetupDlg::~CSetupDlg() {
  Release();
  if (m_thread.joinable()) m_thread.join();
}

void CSetupDlg::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_LINK, m_ctlLink); }

BOOL CSetupDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetDlgItemText(IDC_STATUS, u"");
  HICON icon = LoadIconResource(IDI_SETUP, 32, 32);
  SetIcon(icon, TRUE);
  SetIcon(LoadIconResource(IDI_SETUP, 16, 16), FALSE);

  // The language toolbar, docked at the top, one button pressed.
  if (!m_wndToolBar.CreateEx(this, TBSTYLE_FLAT | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, WS_CHILD) ||
      !m_wndToolBar.LoadToolBar(IDR_LANGUAGES))
    return TRUE;
  const char16_t* captions[] = {u"Français", u"English", u"中文"};
  for (int i = 0; i < 3; ++i) {
    m_wndToolBar.SetButtonStyle(i, TBBS_CHECKGROUP);
    m_wndToolBar.SetButtonText(i, captions[i]);
  }
  m_wndToolBar.CheckButton(UINT(ID_LANG_FRENCH + theApp.m_nLanguage));
  m_wndToolBar.ShowWindow(SW_SHOWNOACTIVATE);

  // Make room for the toolbar: every control moves down by its height, the dialog grows.
  const int offset = m_wndToolBar.CalcFixedLayout().cy;
  CRect client;
  GetClientRect(&client);
  m_wndToolBar.MoveWindow(0, 0, client.Width(), offset);
  for (CWnd* child : GetChildren()) {
    if (child == &m_wndToolBar) continue;
    CRect r;
    child->GetWindowRect(&r);
    ScreenToClient(&r);
    // Each control moves without repainting, because the whole dialog is resized and redrawn just
    // after.
    child->MoveWindow(r.left, r.top + offset, r.Width(), r.Height(), FALSE);
  }
  // The dialog grows by the toolbar's height, so the shifted controls still fit.
  SetWindowPos(ZOrder::Top, 0, 0, client.Width(), client.Height() + offset, SWP_NOMOVE | SWP_NOZORDER);

  // The logo, drawn where the hidden frame 1000 lies.
  if (m_imlLogo.Create(IDB_SETUP_LOGO, 79, 0, RGB(255, 0, 0))) {
    CWnd* place = GetDlgItem(IDC_LOGO);
    CRect r;
    place->GetWindowRect(&r);
    ScreenToClient(&r);
    // The placeholder is hidden and sized to 79x79 so that OnPaint can draw the logo inside its
    // rectangle.
    place->SetWindowPos(ZOrder::Top, r.left, r.top, 79, 79, SWP_HIDEWINDOW | SWP_NOZORDER);
  }
  GetDlgItem(IDC_BANNER)->SetFont(&theApp.m_fontBanner);
  SetLabels();

  // Both pages are child dialogs placed at the top-left of IDC_PAGE_PLACE; the options page reuses
  // this origin later.
  CRect place;
  GetDlgItem(IDC_PAGE_PLACE)->GetWindowRect(&place);
  ScreenToClient(&place);
  m_ptPageOrigin = place.TopLeft();
  m_pageLicense.Create(IDD_PAGE_LICENSE, this);
  m_pageLicense.SetDlgCtrlID(IDD_PAGE_LICENSE);
  m_pageLicense.SetWindowPos(ZOrder::Top, m_ptPageOrigin.x, m_ptPageOrigin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_pageLicense.ShowWindow(SW_SHOW);
  return TRUE;
}

void CSetupDlg::OnPaint() {
  CPaintDC dc(this);
  // If the image list could not be made, the placeholder area is left unpainted.
  if (m_imlLogo.IsNull()) return;
  CWnd* place = GetDlgItem(IDC_LOGO);
  CRect r;
  place->GetWindowRect(&r);
  ScreenToClient(&r);
  dc.FillSolidRect(r, RGB(255, 255, 255));
  m_imlLogo.Draw(&dc, 0, r.TopLeft(), ILD_TRANSPARENT);
  dc.DrawEdge(&r, EDGE_SUNKEN, BF_RECT);
}

void CSetupDlg::SetLabels() {
  SetDlgItemText(IDOK, theApp.Text(MSG_NEXT));
  SetDlgItemText(IDCANCEL, theApp.Text(MSG_CANCEL));
  SetDlgItemText(IDC_BANNER, theApp.Text(MSG_WILL_BE_INSTALLED));
  SetDlgItemText(IDC_CONNECT_HINT, theApp.Text(MSG_MUST_BE_CONNECTED));
}

void CSetupDlg::OnLanguage(UINT id) {
  // Every other language button is unchecked explicitly, and each page relabels itself only if its
  // window exists; before step 1 the options page has none.
  theApp.m_nLanguage = int(id - ID_LANG_FRENCH);
  m_wndToolBar.CheckButton(id);
  for (UINT other = ID_LANG_FRENCH; other <= ID_LANG_CHINESE; ++other)
    if (other != id) m_wndToolBar.CheckButton(other, FALSE);
  SetLabels();
  if (m_pageLicense.m_hWnd) m_pageLicense.SetLabels();
  if (m_pageOptions.m_hWnd) m_pageOptions.SetLabels();
}

LRESULT CSetupDlg::OnEnableNext(WPARAM enable, LPARAM) {
  GetDlgItem(IDOK)->EnableWindow(enable != 0);
  return 0;
}

LRESULT CSetupDlg::OnStatus(WPARAM text, LPARAM kind) {
  // The high 16 bits of kind select a text pointer, otherwise wParam is a catalogue number, and
  // the low 16 bits request a beep. For example, kStatusTextBeep (0x10001) shows the text and
  // beeps. A text pointer is valid only while its sender waits, so senders use SendMessage.
  if (text == 0) {
    SetDlgItemText(IDC_STATUS, u"");
  } else {
    const char16_t* shown = (kind >> 16) ? reinterpret_cast<const char16_t*>(text) : theApp.Text(int(text));
    SetDlgItemText(IDC_STATUS, std::u16string(u" ") + shown);
  }
  if (kind & 0xFFFF) MessageBeep(MB_OK_BEEP);
  return 0;
}

void CSetupDlg::Status(int message, bool beep) {
  SendMessage(WM_APP_STATUS, WPARAM(message), beep ? kStatusMessageBeep : kStatusMessage);
}

bool CSetupDlg::ConnectAndCheck() {
  platform::WaitCursor wait;
  CWizardQuestions questions;
  // Status messages raised while the device is opened and checked appear on the wizard's status
  // line.
  questions.onStatus = [this](int message) { Status(message); };
  return OpenDevice(theApp.m_lstEntries, theApp.m_nConnectWaitMs, true, &theApp.m_folders, questions);
}

void CSetupDlg::OnOK() {
  // If the connection fails, the wizard ends with 0. The options page is created only after a
  // successful connection, so its measuring and store listing see the device.
  if (m_nStep == 0) {
    m_pageLicense.ShowWindow(SW_HIDE);
    if (!ConnectAndCheck()) {
      EndDialog(0);
      return;
    }
    m_pageOptions.Create(IDD_PAGE_OPTIONS, this);
    m_pageOptions.SetDlgCtrlID(IDD_PAGE_OPTIONS);
    m_pageOptions.SetWindowPos(ZOrder::Top, m_ptPageOrigin.x, m_ptPageOrigin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    m_pageOptions.ShowWindow(SW_SHOW);
    m_nStep = 1;
  } else if (m_nStep == 1) {
    ConfirmOptions();
  }
}

void CSetupDlg::ConfirmOptions() {
  // The page is disabled during the checks. UpdateMemory refreshes free memory, and Confirm writes
  // the selection into m_lstEntries before CheckBeforeTransfer reads it.
  m_pageOptions.EnableWindow(FALSE);
  m_pageOptions.UpdateMemory();
  m_pageOptions.Confirm();
  CWizardQuestions questions;
  questions.storeCount = m_pageOptions.StoreCount();
  switch (CheckBeforeTransfer(theApp.m_lstEntries, m_pageOptions.NeededMemory(), questions)) {
    case Readiness::kReady: break;
    // The page is re-enabled and m_nStep stays 1, so Next runs ConfirmOptions again.
    case Readiness::kChooseAgain: m_pageOptions.EnableWindow(TRUE); return;
    case Readiness::kKeepInstallation:
      DisconnectDevice();
      // Keeping the installation ends the wizard with IDOK, which the application treats as
      // success.
      EndDialog(IDOK);
      return;
    case Readiness::kStopped:
      DisconnectDevice();
      EndDialog(0);
      return;
  }
  Status(MSG_BEGINNING_TRANSFER);
  GetDlgItem(IDOK)->EnableWindow(FALSE);
  m_nStep = 2;
  StartTransfer();
}

void CSetupDlg::StartTransfer() {
  Status(0);
  uint64_t total = 0;
  // The bar's range is the total size of the selected entries, so each chunk of written bytes
  // moves it proportionally.
  for (const InstallEntry& e : theApp.m_lstEntries)
    if (e.m_bSelected) total += e.m_dwSize;
  m_bCancel = false;
  m_dlgProgress.Create(this);
  m_dlgProgress.SetRange(0, total);
  m_dlgProgress.SetStep(1);
  m_dlgProgress.SetWindowText(theApp.Text(MSG_TRANSFER_IN_PROGRESS));
  // Answering No to the cancel question releases a transfer held by the test hook.
  m_dlgProgress.m_onResumed = [this] { Release(); };
  m_dlgProgress.ShowWindow(SW_SHOW);
  // The thread starts after the progress dialog exists, because the worker reads its window handle
  // at once.
  m_thread = std::thread([this] { TransferThreadProc(); });
}

void CSetupDlg::Release() {
  // Setting the flag under the mutex keeps the wake-up from slipping between the waiting thread's
  // predicate check and its sleep.
  std::lock_guard lock(m_holdMutex);
  m_bReleased = true;
  m_holdChanged.notify_all();
}

void CSetupDlg::TransferThreadProc() {
  // Chunk counts are posted, not sent, so writing never blocks on the interface thread. beginFile
  // uses SendMessage so its local text stays valid, and it waits until the status line shows it.
  HWND progress = m_dlgProgress.m_hWnd;
  TransferHooks hooks;
  hooks.cancelled = [this] { return m_bCancel.load(); };
  hooks.beginFile = [this](const InstallEntry& e) {
    std::u16string text = FormatText(u"%s %s", theApp.Text(MSG_COPYING), e.m_strDevicePath.c_str());
    SendMessage(WM_APP_STATUS, WPARAM(text.c_str()), kStatusText);
  };
  hooks.chunkWritten = [progress](uint32_t bytes) {
    platform::ui::PostMessage(progress, WM_APP_CHUNK_WRITTEN, WPARAM(bytes));
  };
  hooks.firstChunkWritten = [this](int fileNumber) {
    if (fileNumber != theApp.m_nHoldAtFile) return;
    // Test hook: wait here, inside the file, until the user cancels or goes on.
    std::unique_lock lock(m_holdMutex);
    // Clearing the flag first means a Release made earlier, for example by a No answer before this
    // file, does not skip the hold.
    m_bReleased = false;
    m_holdChanged.wait(lock, [this] { return m_bReleased || m_bCancel.load(); });
  };
  TransferOutcome outcome = m_transfer.Run(theApp.m_lstEntries, hooks);
  // The outcome is posted, so OnTransferDone runs on the interface thread, which then joins this
  // thread.
  PostMessage(WM_APP_TRANSFER_DONE, WPARAM(outcome));
}

LRESULT CSetupDlg::OnCancelTransfer(WPARAM, LPARAM) {
  // Hiding the progress dialog and disabling the wizard stops further input until the worker
  // reports its outcome.
  m_dlgProgress.ShowWindow(SW_HIDE);
  EnableWindow(FALSE);
  Status(MSG_CANCELLING);
  {
    std::lock_guard lock(m_holdMutex);
    // The flag is set under the mutex so a worker held in the test hook sees it in its wait
    // predicate; the notify follows after the unlock.
    m_bCancel = true;
  }
  m_holdChanged.notify_all();
  return 0;
}

LRESULT CSetupDlg::OnTransferDone(WPARAM outcome, LPARAM) {
  // Joining first ensures the worker has finished with m_transfer before Commit or RollBack
  // touches it.
  if (m_thread.joinable()) m_thread.join();
  ShowWindow(SW_HIDE);
  m_dlgProgress.ShowWindow(SW_HIDE);
  Status(0);
  if (outcome == kTransferFinished) {
    m_transfer.Commit();
    DisconnectDevice();
    theApp.MessageBoxText(MSG_INSTALLED, platform::MB_OK | platform::MB_ICONINFORMATION);
    EndDialog(IDOK);
  } else if (outcome == kTransferCancelled) {
    m_transfer.RollBack();
    DisconnectDevice();
    theApp.MessageBoxText(MSG_INSTALL_CANCELLED, platform::MB_OK | platform::MB_ICONWARNING);
    EndDialog(0);
  } else {
    // The error is read before RollBack runs.
    std::u16string reason = platform::FormatErrorMessage(m_transfer.LastError());
    m_transfer.RollBack();
    DisconnectDevice();
    theApp.MessageBoxText(std::u16string(theApp.Text(MSG_INSTALL_ERROR)) + u"\n" + reason,
                          platform::MB_OK | platform::MB_ICONERROR);
    EndDialog(0);
  }
  return 0;
}

void CSetupDlg::OnCancel() {
  if (m_nStep == 2) return;  // the progress dialog's Cancel stops a transfer
  // Before a transfer starts, Cancel disconnects the device and ends the wizard with IDCANCEL.
  DisconnectDevice();
  EndDialog(IDCANCEL);
}
