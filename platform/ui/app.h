// The application object and the start of the window system: the program makes one
// CWinApp-derived object, starts the platform with its options and runs it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace platform::ui {

class CWinApp {
 public:
  CWinApp();
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  // Runs the program; TRUE enters the event loop until the main window is destroyed.
  virtual BOOL InitInstance() { return FALSE; }
  virtual int ExitInstance() { return 0; }

  CWnd* m_pMainWnd = nullptr;
  std::vector<std::u16string> m_args;  // the program's own command-line words
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();

// Handles every message and input waiting now (a screen that must repaint at once while a
// long task runs, tests).
void PumpMessages();
// Runs `task` from the event loop, after what is queued now.
void PostTask(std::function<void()> task);

struct UiOptions {
  bool handheldScreen = true;  // false: desktop windows (the installer)
  int zoom = 1;                // handheld screen magnification; 0: the one that fits the display
  std::string driveFile;       // commands of the driver ("-": standard input); empty: none
  std::string desktopEntry;    // the menu entry's name without ".desktop" (window-to-entry matching)
};

// Starts the window system. Must live for the whole run, before any window is made.
class UiPlatform {
 public:
  UiPlatform(int& argc, char** argv, const UiOptions& options);
  ~UiPlatform();
  UiPlatform(const UiPlatform&) = delete;
  UiPlatform& operator=(const UiPlatform&) = delete;
  // Runs the application object: InitInstance, the event loop if it asks for one, then
  // ExitInstance. Returns the program's exit status.
  int Run(CWinApp& app);

 private:
  struct Impl;
  Impl* m_impl;
};

}  // namespace platform::ui
