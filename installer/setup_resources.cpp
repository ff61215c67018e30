// The installer's dialog templates (dialog units), artwork and manifest strings.
#include "installer/setup_resources.h"

#include "installer/manifest.h"
#include "installer/setup_art.h"
#include "platform/ui/dialog.h"
#include "platform/ui/resources.h"
#include "platform/ui/toolbar.h"

using namespace platform::ui;

namespace {

// Child controls are shown when they are created. Page templates carry no WS_VISIBLE, so a page
// made from one stays hidden until it is shown.
constexpr DWORD kVisible = WS_CHILD | WS_VISIBLE;
constexpr DWORD kCheckBox = kVisible | WS_TABSTOP | BS_AUTOCHECKBOX;
constexpr DWORD kPage = WS_CHILD;

// The wizard frame is 320 by 257 dialog units. The logo and page-place frames have no WS_VISIBLE,
// so they are not drawn. Next starts disabled, and the link static has SS_NOTIFY so that it
// receives clicks.
const DialogTemplate kSetup{
    IDD_SETUP,
    320,
    257,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
    u"Setup Kalimo",
    u"MS Shell Dlg",
    13,
    {
        {WindowClass::Static, u"", IDC_LOGO, 7, 1, 61, 51, WS_CHILD | SS_BLACKFRAME},
        {WindowClass::Static, u"", IDC_BANNER, 86, 0, 216, 29, kVisible | SS_NOPREFIX},
        {WindowClass::Static, u"", IDC_CONNECT_HINT, 85, 42, 235, 9, kVisible | SS_NOPREFIX},
        {WindowClass::Static, u"", IDC_PAGE_PLACE, 7, 55, 319, 1, WS_CHILD | SS_BLACKFRAME},
        {WindowClass::Button, u"Next", IDOK, 184, 226, 50, 16, kVisible | WS_TABSTOP | WS_DISABLED | BS_DEFPUSHBUTTON},
        {WindowClass::Button, u"Cancel", IDCANCEL, 252, 226, 50, 16, kVisible | WS_TABSTOP},
        {WindowClass::Static, kProductAddress, IDC_LINK, 7, 230, 166, 11, kVisible | SS_NOTIFY | SS_NOPREFIX},
        {WindowClass::Static, u"Static", IDC_STATUS, 0, 245, 320, 12, kVisible | SS_NOPREFIX | SS_SUNKEN},
    },
};

// The agreement page has a read-only, scrolling multi-line edit and two auto radio buttons.
// Clicking one radio button clears the other.
const DialogTemplate kPageLicense{
    IDD_PAGE_LICENSE,
    321,
    166,
    kPage,
    u"",
    u"MS Shell Dlg",
    13,
    {
        {WindowClass::Static, u"", IDC_LICENSE_TITLE, 7, 6, 307, 16, kVisible | SS_NOPREFIX},
        {WindowClass::Edit, u"", IDC_LICENSE_TEXT, 9, 27, 302, 102,
         kVisible | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL},
        {WindowClass::Button, u"", IDC_ACCEPT, 7, 141, 300, 10, kVisible | WS_TABSTOP | BS_AUTORADIOBUTTON},
        {WindowClass::Button, u"", IDC_DO_NOT_ACCEPT, 7, 156, 300, 10, kVisible | WS_TABSTOP | BS_AUTORADIOBUTTON},
    },
};

// The options page is built in code so that five of its rows can come from a loop. The first check
// box (1010) and its size label (1016) sit above the group box. The loop adds the rest, which
// makes six check boxes in all, matching kOptionBoxes.
DialogTemplate MakeOptionsPage() {
  DialogTemplate t{IDD_PAGE_OPTIONS, 297, 164, kPage, u"", u"MS Shell Dlg", 13, {}};
  auto& c = t.controls;
  c.push_back({WindowClass::Static, u"", IDC_MEMORY_AVAILABLE, 0, 0, 154, 11, kVisible | SS_NOPREFIX});
  c.push_back({WindowClass::Static, u"", IDC_MEMORY_NEEDED, 155, 0, 141, 11, kVisible | SS_NOPREFIX});
  c.push_back({WindowClass::Static, u"", IDC_OPTIONS_TITLE, 2, 15, 47, 13, kVisible | SS_NOPREFIX});
  c.push_back({WindowClass::Button, u"", IDC_OPTION_FIRST, 13, 29, 80, 10, kCheckBox});
  c.push_back({WindowClass::Static, u"", IDC_SIZE_FIRST, 100, 29, 43, 8, kVisible | SS_NOPREFIX});
  c.push_back({WindowClass::Button, u"", IDC_VOICES, 0, 42, 297, 114, kVisible | BS_GROUPBOX});
  // Row k has check box IDC_OPTION_FIRST+1+k and label IDC_SIZE_FIRST+1+k at y 55+16k. For
  // example, k=4 gives ids 1015 and 1021 at y 119, which is inside the group box running from y 42
  // to 156.
  for (int k = 0; k < 5; ++k) {
    c.push_back({WindowClass::Button, u"", IDC_OPTION_FIRST + 1 + k, 13, 55 + 16 * k, 70, 10, kCheckBox});
    c.push_back({WindowClass::Static, u"", IDC_SIZE_FIRST + 1 + k, 84, 55 + 16 * k, 43, 8, kVisible | SS_NOPREFIX});
  }
  c.push_back({WindowClass::Static, u"", IDC_STORE_LABEL, 134, 56, 49, 8, kVisible | SS_RIGHT | SS_NOPREFIX});
  // For a drop-down list, the height of 80 covers the list as well as the closed box.
  c.push_back(
      {WindowClass::ComboBox, u"", IDC_STORE, 193, 55, 98, 80, kVisible | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST});
  return t;
}
// This is built during static initialisation, before RegisterSetupResources takes its address.
const DialogTemplate kPageOptions = MakeOptionsPage();

// With no WS_SYSMENU, the progress dialog has no close box, so Cancel is its only way out. The
// percent text starts as " 0 %".
const DialogTemplate kProgress{
    IDD_PROGRESS,
    186,
    78,
    WS_POPUP | WS_CAPTION | DS_MODALFRAME,
    u"",
    u"MS Shell Dlg",
    13,
    {
        {WindowClass::Static, u" 0 %", IDC_PERCENT, 68, 7, 50, 8, kVisible | SS_CENTER | SS_NOPREFIX},
        {WindowClass::Progress, u"", IDC_PROGRESS_BAR, 7, 22, 172, 13, kVisible | WS_BORDER},
        {WindowClass::Button, u"Cancel", IDCANCEL, 68, 57, 50, 14, kVisible | WS_TABSTOP},
    },
};

}  // namespace

// Templates are registered by address, and the namespace-scope objects above live for the whole
// program. Manifest row i goes to string id kFirstManifestString+i, so the rows occupy consecutive
// ids in manifest order. The language bitmap and the toolbar share IDR_LANGUAGES.
void RegisterSetupResources() {
  for (const DialogTemplate* t : {&kSetup, &kPageLicense, &kPageOptions, &kProgress}) RegisterDialogTemplate(t);
  RegisterIcon(IDI_SETUP, kArt_setup_icon_128);
  RegisterBitmap(IDR_LANGUAGES, kArt_setup_flags_131, RGB(192, 192, 192));
  RegisterToolBarResource(IDR_LANGUAGES, 30, 18, {ID_LANG_FRENCH, ID_LANG_ENGLISH, ID_LANG_CHINESE});
  RegisterBitmap(IDB_SETUP_LOGO, kArt_setup_logo_133, RGB(255, 0, 0));
  const auto& rows = ShippedManifestRows();
  for (size_t i = 0; i < rows.size(); ++i) RegisterString(unsigned(kFirstManifestString + i), rows[i]);
}
