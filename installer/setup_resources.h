// The installer's resource ids and the registration of its resources (dialog templates,
// artwork, the manifest strings).
#pragma once

enum : int {
  IDD_SETUP = 102,
  IDD_PAGE_LICENSE = 103,
  IDD_PAGE_OPTIONS = 104,
  IDD_PROGRESS = 144,

  IDI_SETUP = 128,
  IDR_LANGUAGES = 131,
  IDB_SETUP_LOGO = 133,

  ID_LANG_FRENCH = 32771,
  ID_LANG_ENGLISH = 32772,
  ID_LANG_CHINESE = 32773,

  // Wizard frame.
  IDC_LOGO = 1000,
  IDC_BANNER = 1001,
  IDC_CONNECT_HINT = 1003,
  IDC_PAGE_PLACE = 1007,
  IDC_STATUS = 1023,
  IDC_LINK = 1026,

  // Agreement page.
  IDC_LICENSE_TITLE = 1006,
  IDC_LICENSE_TEXT = 1003,
  IDC_ACCEPT = 1004,
  IDC_DO_NOT_ACCEPT = 1005,

  // Options page.
  IDC_MEMORY_AVAILABLE = 1004,
  IDC_MEMORY_NEEDED = 1005,
  IDC_OPTIONS_TITLE = 1009,
  IDC_OPTION_FIRST = 1010,  // check boxes 1010 to 1015
  IDC_SIZE_FIRST = 1016,    // size labels 1016 to 1021
  IDC_STORE = 1022,
  IDC_STORE_LABEL = 1024,
  IDC_VOICES = 1025,

  // Progress dialog.
  IDC_PROGRESS_BAR = 1003,
  IDC_PERCENT = 1004,
};

inline constexpr int kOptionBoxes = 6;  // the options page's check boxes

// The product's web address, the target of the wizard's link.
inline constexpr char16_t kProductAddress[] = u"https://www.orvane.com/kalimo";

void RegisterSetupResources();
