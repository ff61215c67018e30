// Message boxes and the wait cursor of the handheld. Until the window framework installs
// its own handlers, a message box is written to standard error and answered with its
// default button, and the wait cursor shows nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace platform {

enum : uint32_t {
  // Buttons.
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_ABORTRETRYIGNORE = 0x2,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  MB_TYPEMASK = 0xF,
  // Icons.
  MB_ICONSTOP = 0x10,
  MB_ICONERROR = MB_ICONSTOP,
  MB_ICONHAND = MB_ICONSTOP,
  MB_ICONQUESTION = 0x20,
  MB_ICONEXCLAMATION = 0x30,
  MB_ICONWARNING = MB_ICONEXCLAMATION,
  MB_ICONINFORMATION = 0x40,
  MB_ICONASTERISK = MB_ICONINFORMATION,
  MB_ICONMASK = 0xF0,
  // Default button.
  MB_DEFBUTTON1 = 0x000,
  MB_DEFBUTTON2 = 0x100,
  MB_DEFBUTTON3 = 0x200,
  MB_DEFMASK = 0xF00,
  MB_SETFOREGROUND = 0x10000,
  MB_TOPMOST = 0x40000,
};

enum : int {
  IDOK = 1,
  IDCANCEL = 2,
  IDABORT = 3,
  IDRETRY = 4,
  IDIGNORE = 5,
  IDYES = 6,
  IDNO = 7,
};

// Shows a message and waits until it is dismissed; returns the button chosen.
int MessageBox(std::u16string_view text, std::u16string_view caption, uint32_t flags);

// The button that Enter would choose in a box with these flags.
int DefaultMessageBoxButton(uint32_t flags);

using MessageBoxHandler = std::function<int(std::u16string_view text, std::u16string_view caption, uint32_t flags)>;
// Replaces what MessageBox does; an empty handler restores the standard-error one.
// Returns the handler that was in place.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Shows the wait cursor for its lifetime; nested ones show it once.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// Called with true when the first WaitCursor appears and false when the last one goes.
using WaitCursorHandler = std::function<void(bool show)>;
WaitCursorHandler SetWaitCursorHandler(WaitCursorHandler handler);

}  // namespace platform
