// The dialog templates of the handheld program, in dialog units.
#include "device/res/dialog_templates.h"

#include "device/res/resource_ids.h"

using namespace platform::ui;

namespace {

constexpr DWORD kDialogStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kStatic = WS_CHILD | WS_VISIBLE;

const DialogTemplate kAPropos{
    IDD_APROPOS,
    139,
    163,
    kDialogStyle,
    u"A propos de Kalimo",
    u"Tahoma",
    13,
    {
        {WindowClass::Static, u"", IDC_APROPOS_LOGO, 3, 5, 21, 20, WS_CHILD | SS_ICON},
        {WindowClass::Static, u"Kalimo", IDC_APROPOS_NAME, 50, 14, 84, 20, kStatic | SS_CENTER | SS_NOPREFIX},
        {WindowClass::Static, u"Version", IDC_APROPOS_VERSION, 50, 39, 84, 10, kStatic | SS_CENTER | SS_NOPREFIX},
        {WindowClass::Static, u"", IDC_APROPOS_DESCRIPTION, 4, 61, 127, 22, kStatic | SS_NOPREFIX},
        {WindowClass::Static, u"", IDC_APROPOS_LEGAL, 4, 101, 132, 20, kStatic | SS_NOPREFIX},
        {WindowClass::Static, u"", IDC_APROPOS_TRADEMARKS, 4, 121, 132, 20, kStatic | SS_NOPREFIX},
        {WindowClass::Button, u"OK", IDOK, 52, 145, 50, 16, WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
    },
};

}  // namespace

void RegisterDialogTemplates() { RegisterDialogTemplate(&kAPropos); }
