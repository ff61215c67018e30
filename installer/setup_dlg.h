// The wizard: the language toolbar, the logo, the heading, the status line, the link and
// the Next and Cancel buttons around the agreement page and the options page; Next on the
// options page starts the transfer on a worker thread with the progress dialog.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "installer/page_license.h"
#include "installer/page_options.h"
#include "installer/progress_dlg.h"
#include "installer/static_link.h"
#include "installer/transfer.h"
#include "platform/ui/dialog.h"
#include "platform/ui/toolbar.h"

class CSetupDlg : public platform::ui::CDialog {
 public:
  CSetupDlg();
  ~CSetupDlg() override;

  void DoDataExchange(platform::ui::CDataExchange* dx) override;
  platform::ui::BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  void OnPaint();
  void OnLanguage(platform::ui::UINT id);
  platform::ui::LRESULT OnEnableNext(platform::ui::WPARAM enable, platform::ui::LPARAM);
  platform::ui::LRESULT OnStatus(platform::ui::WPARAM text, platform::ui::LPARAM kind);
  platform::ui::LRESULT OnTransferDone(platform::ui::WPARAM outcome, platform::ui::LPARAM);
  platform::ui::LRESULT OnCancelTransfer(platform::ui::WPARAM, platform::ui::LPARAM);

  void SetLabels();
  void Status(int message, bool beep = false);
  bool ConnectAndCheck();
  void ConfirmOptions();
  void StartTransfer();
  void TransferThreadProc();
  void Release();  // lets a transfer held by the test hook go on

  CSetupProgressDlg m_dlgProgress;
  std::atomic<bool> m_bCancel{false};
  platform::ui::CToolBar m_wndToolBar;
  platform::ui::CPoint m_ptPageOrigin;
  platform::ui::CImageList m_imlLogo;
  CPageLicense m_pageLicense;
  CPageOptions m_pageOptions;
  int m_nStep = 0;
  CStaticLink m_ctlLink;

  DeviceTransfer m_transfer;
  std::thread m_thread;
  std::mutex m_holdMutex;
  std::condition_variable m_holdChanged;
  bool m_bReleased = false;
};
