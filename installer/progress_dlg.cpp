/*
 * A modeless progress window for a long run that disables its owner while it exists. Positions are
 * 64-bit and kept within [lower, upper]. The bar is scaled to 0..kBarRange and a percentage label
 * shows the same progress. The window advances either through Step on the calling thread, which
 * also pumps messages, or through WM_APP_CHUNK_WRITTEN posted from another thread. Cancel asks for
 * confirmation, then posts WM_APP_CANCEL_TRANSFER to the owner.
 */
#include "installer/progress_dlg.h"

#include "installer/setup_app.h"
#include "installer/setup_messages.h"
#include "installer/setup_resources.h"
#include "installer/setup_text.h"
#include "platform/core/message_box.h"
#include "platform/ui/format_text.h"

using namespace platform::ui;

const MessageMap CSetupProgressDlg::messageMap{
    &CDialog::messageMap, {msgmap::Message<&CSetupProgressDlg::OnChunkWritten>(WM_APP_CHUNK_WRITTEN)}};

CSetupProgressDlg::CSetupProgressDlg() = default;

CSetupProgressDlg::~CSetupProgressDlg() {
  if (m_hWnd) DestroyWindow();
}

bool CSetupProgressDlg::Create(CWnd* owner) {
  m_pOwner = owner ? owner : AfxGetMainWnd();
  // Only an owner that was enabled is disabled and remembered, so a later re-enable never turns on
  // a window someone else had disabled.
  if (m_pOwner && m_pOwner->IsWindowEnabled()) {
    m_pOwner->EnableWindow(FALSE);
    m_bOwnerDisabled = true;
  }
  // If creation fails, the owner is re-enabled at once, because no DestroyWindow will follow to do
  // it.
  if (!CDialog::Create(IDD_PROGRESS, m_pOwner)) {
    if (m_bOwnerDisabled) m_pOwner->EnableWindow(TRUE);
    m_bOwnerDisabled = false;
    return false;
  }
  return true;
}

BOOL CSetupProgressDlg::DestroyWindow() {
  // The owner may already be destroyed, so its window handle is checked before it is re-enabled.
  if (m_bOwnerDisabled && m_pOwner && m_pOwner->m_hWnd) m_pOwner->EnableWindow(TRUE);
  m_bOwnerDisabled = false;
  return CDialog::DestroyWindow();
}

void CSetupProgressDlg::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_PROGRESS_BAR, m_ctlProgress); }

BOOL CSetupProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_ctlProgress.SetRange32(0, kBarRange);
  m_nPos = m_nLower;
  UpdatePercent();
  return TRUE;
}

void CSetupProgressDlg::SetRange(uint64_t lower, uint64_t upper) {
  m_nLower = lower;
  // An upper bound below the lower bound becomes an empty range, for which Percent reports 100.
  m_nUpper = upper < lower ? lower : upper;
  m_nPos = lower;
  if (m_hWnd) UpdatePercent();
}

int CSetupProgressDlg::Percent(uint64_t pos, uint64_t lower, uint64_t upper) {
  // For example, Percent(50, 0, 200) gives 25, and Percent(5, 10, 10) gives 100 because the range
  // is empty.
  if (upper <= lower) return 100;
  if (pos <= lower) return 0;
  if (pos >= upper) return 100;
  // Computed in long double: (pos - lower) * 100 could pass 64 bits for huge totals.
  return int((long double)(pos - lower) * 100 / (long double)(upper - lower));
}

uint64_t CSetupProgressDlg::Step(uint64_t n) {
  // Keep the Cancel button and the owner's status line alive during a long run.
  PumpMessages();
  uint64_t previous = m_nPos;
  // The position is clamped at the upper bound. Because PumpMessages runs first, handlers (even
  // Cancel) may run inside Step.
  m_nPos = previous + n > m_nUpper ? m_nUpper : previous + n;
  if (m_hWnd) UpdatePercent();
  return previous;
}

LRESULT CSetupProgressDlg::OnChunkWritten(WPARAM bytes, LPARAM) {
  uint64_t previous = m_nPos;
  // Posted by another thread, so a bare byte count arrives here on the dialog's own thread, with
  // the same clamp as Step.
  m_nPos = previous + bytes > m_nUpper ? m_nUpper : previous + bytes;
  UpdatePercent();
  return 0;
}

void CSetupProgressDlg::UpdatePercent() {
  int percent = Percent(m_nPos, m_nLower, m_nUpper);
  // The bar's range is fixed at 10000. For example, 3 GB done of 4 GB gives a bar position of
  // 7500, and an empty range shows a full bar once it is reached.
  int bar = m_nUpper <= m_nLower
                ? (m_nPos >= m_nUpper ? kBarRange : 0)
                : int((long double)(m_nPos - m_nLower) * kBarRange / (long double)(m_nUpper - m_nLower));
  if (m_ctlProgress.m_hWnd) m_ctlProgress.SetPos(bar);
  std::u16string text = FormatText(u"%d%%", percent);
  // The label is rewritten only when the percentage changes, not on every chunk.
  if (GetDlgItemText(IDC_PERCENT) != text) SetDlgItemText(IDC_PERCENT, text);
}

void CSetupProgressDlg::OnCancel() {
  // Yes posts the cancel request to the owner and disables this window so it cannot be confirmed
  // twice. No calls m_onResumed, which the wizard uses to release a held transfer.
  int answer = theApp.MessageBoxText(MSG_CONFIRM_CANCEL, platform::MB_YESNO);
  if (answer == platform::IDYES) {
    if (m_pOwner) m_pOwner->PostMessage(WM_APP_CANCEL_TRANSFER);
    EnableWindow(FALSE);
  } else if (m_onResumed) {
    m_onResumed();
  }
}
