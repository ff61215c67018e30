// A small program driven by the driver tests: one dialog with an edit, a list, a button
// that asks a question in a message box, and a line that shows what happened. With
// --desktop its windows are desktop windows, as the installer's are.
#include <cstring>
#include <string>

#include "platform/core/message_box.h"
#include "platform/ui/app.h"
#include "platform/ui/clock.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/format_text.h"

using namespace platform::ui;

namespace {

// Control and command ids. kShowTime belongs to no control; the dialog handles it as a command, so
// it is reached only by a command sent to the window.
enum : int { kEdit = 101, kList = 102, kAsk = 103, kLine = 104, kRelay = 105, kCatcher = 106, kShowTime = 300 };

// A press on the relay hands the pointer capture to the catcher, which reports the release.
class CCatcher : public CWnd {
 public:
  // The map chains to CWnd's, so messages it does not handle go to the base class.
  const MessageMap* GetMessageMap() const override { return &messageMap; }
  static const MessageMap messageMap;

 private:
  // Gets the release because the relay handed the capture to this window on the press; it gives
  // the capture back before writing to the dialog's line.
  void OnLButtonUp(UINT, CPoint) {
    ReleaseCapture();
    GetParent()->SetDlgItemText(kLine, u"relâché");
  }
};
const MessageMap CCatcher::messageMap{&CWnd::messageMap, {msgmap::LButtonUp<&CCatcher::OnLButtonUp>()}};

class CRelay : public CWnd {
 public:
  // Set by the dialog before Create, and must be set before any press reaches the relay.
  CCatcher* m_pCatcher = nullptr;
  const MessageMap* GetMessageMap() const override { return &messageMap; }
  static const MessageMap messageMap;

 private:
  void OnLButtonDown(UINT, CPoint) { m_pCatcher->SetCapture(); }
};
const MessageMap CRelay::messageMap{&CWnd::messageMap, {msgmap::LButtonDown<&CRelay::OnLButtonDown>()}};

// Id 9500 is the one CProbeDlg passes to CDialog; InitInstance registers the template before the
// dialog is made.
const DialogTemplate kProbe{
    9500,
    139,
    170,
    WS_POPUP,
    u"Sonde",
    u"Tahoma",
    13,
    {
        {WindowClass::Edit, u"", kEdit, 4, 4, 130, 12, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP},
        {WindowClass::ListBox, u"", kList, 4, 20, 130, 60, WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY},
        {WindowClass::Button, u"Question", kAsk, 4, 86, 60, 16, WS_CHILD | WS_VISIBLE},
        {WindowClass::Static, u"", kLine, 4, 106, 130, 30, WS_CHILD | WS_VISIBLE},
    }};

class CProbeDlg : public CDialog {
 public:
  CProbeDlg() : CDialog(9500) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // The cast relies on the template making kList a list box.
    auto* list = static_cast<CListBox*>(GetDlgItem(kList));
    for (const char16_t* s : {u"Bonjour", u"Merci", u"Au revoir"}) {
      int row = list->AddString(s);
      // Each row's data is its row index plus 10; row 1 holds 11.
      list->SetItemData(row, uintptr_t(row) + 10);
    }
    // Catcher and relay are made here, not in the template, at y 250 to 270, inside the 240 by 320
    // window set just below.
    m_catcher.Create(u"", WS_CHILD | WS_VISIBLE, CRect(120, 250, 160, 270), this, kCatcher);
    m_relay.m_pCatcher = &m_catcher;
    m_relay.Create(u"", WS_CHILD | WS_VISIBLE, CRect(4, 250, 60, 270), this, kRelay);
    MoveWindow(0, 0, 240, 320);
    GetDlgItem(kEdit)->SetFocus();
    // FALSE because the focus has already been put on the edit above.
    return FALSE;
  }
  const MessageMap* GetMessageMap() const override { return &messageMap; }
  static const MessageMap messageMap;

 private:
  CCatcher m_catcher;
  CRelay m_relay;

  void OnAsk() {
    int answer = platform::MessageBox(u"Continuer ?", u"Sonde", platform::MB_YESNO | platform::MB_ICONQUESTION);
    // Any answer but IDYES shows "non".
    SetDlgItemText(kLine, answer == IDYES ? u"oui" : u"non");
  }
  void OnSelChange() {
    auto* list = static_cast<CListBox*>(GetDlgItem(kList));
    // Shows the selected row's index; the second row gives "choix 1".
    SetDlgItemText(kLine, FormatText(u"choix %d", list->GetCurSel()));
  }
  void OnShowTime() {
    LocalTime t = GetLocalTime();
    // Four-digit year and two-digit, zero-padded month, day, hour and minute.
    SetDlgItemText(kLine, FormatText(u"%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute));
  }
};

const MessageMap CProbeDlg::messageMap{&CDialog::messageMap,
                                       {
                                           msgmap::Command<&CProbeDlg::OnAsk>(kAsk),
                                           msgmap::Control<&CProbeDlg::OnSelChange>(LBN_SELCHANGE, kList),
                                           msgmap::Command<&CProbeDlg::OnShowTime>(kShowTime),
                                       }};

class CProbeApp : public CWinApp {
 public:
  // m_pMainWnd points at the dialog only while its modal loop runs and is cleared before the local
  // dialog is destroyed; FALSE is returned once the dialog has closed.
  BOOL InitInstance() override {
    RegisterDialogTemplate(&kProbe);
    CProbeDlg dlg;
    m_pMainWnd = &dlg;
    dlg.DoModal();
    m_pMainWnd = nullptr;
    return FALSE;
  }
};

}  // namespace

int main(int argc, char** argv) {
  UiOptions options;
  for (int i = 1; i < argc; ++i) {
    // --drive takes the next argument as the drive file; as the last argument it is ignored.
    if (std::strcmp(argv[i], "--drive") == 0 && i + 1 < argc) options.driveFile = argv[i + 1];
    // Desktop windows instead of the handheld screen.
    if (std::strcmp(argv[i], "--desktop") == 0) options.handheldScreen = false;
  }
  UiPlatform platform(argc, argv, options);
  CProbeApp app;
  return platform.Run(app);
}
