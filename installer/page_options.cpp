/*
 * The options page decides what the installer will place on the handheld. It measures the source
 * files, enables one check box and one size label for each optional part that has a size, and
 * fills the store list with main memory followed by the device's stores. OnInitDialog applies the
 * default choice, and each box click or store change sends control through OnOptionChanged to
 * UpdateMemory, which recomputes the free-memory and needed-memory lines. Confirm writes the
 * checked boxes and the chosen store into the application's shared entry list. Every status text
 * goes to the parent window as WM_APP_STATUS.
 */
#include "installer/page_options.h"

#include "installer/device_checks.h"
#include "installer/setup_app.h"
#include "installer/setup_messages.h"
#include "installer/setup_resources.h"
#include "installer/setup_text.h"
#include "platform/core/event.h"
#include "platform/core/message_box.h"
#include "platform/ui/feedback.h"
#include "platform/ui/format_text.h"

using namespace platform::ui;

// All six option boxes and the store list lead to one handler, so every change in the choice
// recomputes the memory lines.
const MessageMap CPageOptions::messageMap{
    &CDialog::messageMap,
    {
        msgmap::Control<&CPageOptions::OnOptionChanged>(BN_CLICKED, IDC_OPTION_FIRST + 0),
        msgmap::Control<&CPageOptions::OnOptionChanged>(BN_CLICKED, IDC_OPTION_FIRST + 1),
        msgmap::Control<&CPageOptions::OnOptionChanged>(BN_CLICKED, IDC_OPTION_FIRST + 2),
        msgmap::Control<&CPageOptions::OnOptionChanged>(BN_CLICKED, IDC_OPTION_FIRST + 3),
        msgmap::Control<&CPageOptions::OnOptionChanged>(BN_CLICKED, IDC_OPTION_FIRST + 4),
        msgmap::Control<&CPageOptions::OnOptionChanged>(BN_CLICKED, IDC_OPTION_FIRST + 5),
        msgmap::Control<&CPageOptions::OnOptionChanged>(CBN_SELCHANGE, IDC_STORE),
    }};

void CPageOptions::DoDataExchange(CDataExchange* dx) { DDX_Control(dx, IDC_STORE, m_ctlStore); }

void CPageOptions::Status(int message, bool beep) {
  // Both status kinds used here leave the high 16 bits clear, so the parent reads wParam as a
  // catalogue message number; 0 clears the status line.
  GetParent()->SendMessage(WM_APP_STATUS, WPARAM(message), beep ? kStatusMessageBeep : kStatusMessage);
}

BOOL CPageOptions::OnInitDialog() {
  CDialog::OnInitDialog();
  Status(MSG_EXAMINING, false);
  bool missing = false;
  {
    platform::WaitCursor wait;
    // The callback runs once for each source that cannot be found. SendMessage is synchronous, so
    // the pointer from line.c_str() stays valid while the parent shows the text.
    m_sizes = MeasureSources(&theApp.m_lstEntries, [&](const std::u16string& source, int message) {
      const std::u16string line = source + SetupText(message, theApp.m_nLanguage);
      GetParent()->SendMessage(WM_APP_STATUS, WPARAM(line.c_str()), kStatusTextBeep);
      // The first missing file stays readable for a moment; the transfer reports it again.
      if (!missing) platform::Sleep(1000);
      missing = true;
    });
  }
  for (int n = 0; n < kOptionBoxes; ++n) {
    // A part whose measured size is 0 keeps its box and size label disabled, so it cannot be
    // chosen.
    bool present = m_sizes.optional[size_t(n)] != 0;
    GetDlgItem(IDC_SIZE_FIRST + n)->EnableWindow(present);
    GetDlgItem(IDC_OPTION_FIRST + n)->EnableWindow(present);
  }
  bool anyVoice = false;
  // The count starts at 1 because slot 0 is the Chinese font and the store receives only the
  // voices; with no voice present, the store list stays disabled.
  for (int n = 1; n < kOptionBoxes; ++n) anyVoice = anyVoice || m_sizes.optional[size_t(n)] != 0;
  m_ctlStore.EnableWindow(anyVoice);
  if (CWnd* title = GetDlgItem(IDC_OPTIONS_TITLE)) title->SetFont(&theApp.m_fontTitle);
  // When the stores cannot be listed, SetLabels leaves the store list empty and skips
  // UpdateMemory, and no default choice is applied after the device error.
  m_bStoresListed = ListDeviceStores(&m_lstStores);
  SetLabels();
  if (!m_bStoresListed) {
    Status(MSG_DEVICE_ERROR, true);
    return TRUE;
  }
  // The defaults come from the part sizes, the free main memory and the number of stores;
  // choice.store indexes the list, where 0 is main memory.
  const DefaultChoice choice = DefaultOptions(m_sizes, GetDeviceFreeMemory(), m_lstStores.size());
  for (int n = 0; n < kOptionBoxes; ++n)
    CheckDlgButton(IDC_OPTION_FIRST + n, choice.checked[size_t(n)] ? BST_CHECKED : BST_UNCHECKED);
  m_ctlStore.SetCurSel(choice.store);
  // A missing file stays on the status line: the copy would fail on it.
  if (UpdateMemory() && !missing) Status(0, false);
  return TRUE;
}

// Runs from OnInitDialog and again on each language change, rebuilding every label and the store
// list in the current language.
void CPageOptions::SetLabels() {
  const int language = theApp.m_nLanguage;
  SetDlgItemText(IDC_VOICES, SetupText(MSG_VOICES, language));
  SetDlgItemText(IDC_OPTIONS_TITLE, SetupText(MSG_OPTIONS, language));
  SetDlgItemText(IDC_OPTION_FIRST, SetupText(MSG_CHINESE_FONT, language));
  for (int k = 0; k < 5; ++k) SetDlgItemText(IDC_OPTION_FIRST + 1 + k, SetupText(MSG_FRENCH + k, language));
  for (int n = 0; n < kOptionBoxes; ++n)
    SetDlgItemText(IDC_SIZE_FIRST + n, FormatMegabytes(m_sizes.optional[size_t(n)], language));
  SetDlgItemText(IDC_STORE_LABEL, SetupText(MSG_ON, language));
  // Main memory heads the store list; its name follows the language.
  int selection = m_ctlStore.GetCurSel();
  m_ctlStore.ResetContent();
  if (m_bStoresListed) {
    m_ctlStore.AddString(language == kLanguageFrench    ? u"Mémoire principale"
                         : language == kLanguageChinese ? u"主内存"
                                                        : u"Main memory");
    for (const auto& store : m_lstStores) m_ctlStore.AddString(store);
    m_ctlStore.SetCurSel(selection < 0 ? 0 : selection);
  }
  // The memory lines are refreshed only when a store list exists, because NeededMemory depends on
  // the chosen store.
  if (m_bStoresListed) UpdateMemory();
}

std::array<bool, kOptionSlots> CPageOptions::Checked() const {
  std::array<bool, kOptionSlots> checked{};
  // Any slot from kOptionBoxes up to kOptionSlots keeps false from the zero initialisation.
  for (int n = 0; n < kOptionBoxes; ++n) checked[size_t(n)] = IsDlgButtonChecked(IDC_OPTION_FIRST + n) == BST_CHECKED;
  return checked;
}

bool CPageOptions::UpdateMemory() {
  const int language = theApp.m_nLanguage;
  // Free memory is read again from the device on each call, so the line follows changes made since
  // the page opened.
  m_dwFreeMemory = GetDeviceFreeMemory();
  SetDlgItemText(IDC_MEMORY_AVAILABLE, FormatText(u"%s : %s", SetupText(MSG_MEMORY_AVAILABLE, language),
                                                  FormatMegabytes(m_dwFreeMemory, language).c_str()));
  const uint64_t needed = NeededMemory();
  SetDlgItemText(IDC_MEMORY_NEEDED, FormatText(u"%s : %s", SetupText(MSG_MEMORY_NEEDED, language),
                                               FormatMegabytes(needed, language).c_str()));
  // For example, 12 MB needed with 10 MB free shows the beeping warning and returns false. A true
  // result leaves the status line to the caller.
  if (needed > m_dwFreeMemory) {
    Status(MSG_INSUFFICIENT_MEMORY, true);
    return false;
  }
  return true;
}

uint64_t CPageOptions::NeededMemory() {
  const int store = m_ctlStore.GetCurSel();
  // With nothing selected (a negative index), the figure is computed as for main memory.
  return ::NeededMemory(m_sizes, Checked(), store < 0 ? 0 : store);
}

void CPageOptions::OnOptionChanged() {
  if (UpdateMemory()) Status(0, false);
}

void CPageOptions::Confirm() {
  int store = m_ctlStore.GetCurSel();
  std::u16string prefix;
  // Index 0 is main memory and leaves the prefix empty. Any later index passes that store's listed
  // name, so choosing index 2 hands PrepareSelection the second device store.
  if (store > 0) m_ctlStore.GetLBText(store, prefix);
  PrepareSelection(&theApp.m_lstEntries, Checked(), prefix, theApp.m_folders);
}
