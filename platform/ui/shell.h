// The handheld's screen and shell: the 240 × 320 screen that holds every top-level window
// of the handheld program, its taskbar at the top and the menu bar with the input-panel
// button at the bottom, and the shell calls that dialogs make to cover the screen.
#pragma once

#include <string>

#include "platform/ui/window.h"

namespace platform::ui {

inline constexpr int kScreenWidth = 240;
inline constexpr int kScreenHeight = 320;
inline constexpr int kTaskbarHeight = 26;
inline constexpr int kMenuBarHeight = 26;

// Full screen requests.
enum : DWORD {
  SHFS_SHOWTASKBAR = 0x1,
  SHFS_HIDETASKBAR = 0x2,
  SHFS_SHOWSIPBUTTON = 0x4,
  SHFS_HIDESIPBUTTON = 0x8,
  SHFS_SHOWSTARTICON = 0x10,
  SHFS_HIDESTARTICON = 0x20,
};
BOOL SHFullScreen(CWnd* wnd, DWORD flags);

// Dialog initialisation by the shell.
enum : DWORD { SHIDIM_FLAGS = 0x1 };
enum : DWORD {
  SHIDIF_DONEBUTTON = 0x1,
  SHIDIF_SIZEDLG = 0x2,
  SHIDIF_SIZEDLGFULLSCREEN = 0x4,
  SHIDIF_SIPDOWN = 0x8,
  SHIDIF_FULLSCREENNOMENUBAR = 0x10,
};
struct SHINITDLGINFO {
  DWORD dwMask = 0;
  CWnd* hDlg = nullptr;
  DWORD dwFlags = 0;
};
BOOL SHInitDialog(SHINITDLGINFO* info);

// The input panel.
enum SIPSTATE { SIP_UP = 0, SIP_DOWN, SIP_FORCEDOWN, SIP_UNCHANGED, SIP_INPUTDIALOG };
BOOL SHSipPreference(CWnd* wnd, SIPSTATE state);
bool IsInputPanelUp();

// The menu bar of a top-level window (it carries the input-panel button) shown along the
// bottom of the screen while that window is active.
void ShowMenuBar(CWnd* wnd, bool show);
bool IsMenuBarShown(const CWnd* wnd);

// Brings a window to the front of the screen and makes it the active one.
BOOL SetForegroundWindow(CWnd* wnd);

bool IsTaskbarShown();
bool IsSipButtonShown();
// The part of the screen below the taskbar (the whole desktop for desktop windows).
CRect GetWorkArea();

// The screen exists only in the handheld program; the installer's windows are desktop ones.
bool HasHandheldScreen();
// Saves the screen (or, without one, the active window) as a PNG file.
bool SaveScreenshot(const std::string& path, std::string* error);

}  // namespace platform::ui
