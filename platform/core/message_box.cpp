/*
 * Routes message boxes and the wait cursor through replaceable handlers held in function-local
 * statics. Without a message box handler, the text goes to standard error and the box's default
 * button is returned. All WaitCursor objects share one counter, so only the first and the last of
 * them call the cursor handler.
 */
#include "platform/core/message_box.h"

#include <cstdio>
#include <string>
#include <utility>

#include "platform/core/text.h"

namespace platform {

namespace {

int WriteToStandardError(std::u16string_view text, std::u16string_view caption, uint32_t flags) {
  std::fprintf(stderr, "%s: %s\n", Utf16ToUtf8(caption).c_str(), Utf16ToUtf8(text).c_str());
  return DefaultMessageBoxButton(flags);
}

MessageBoxHandler& CurrentMessageBoxHandler() {
  static MessageBoxHandler handler;
  return handler;
}

WaitCursorHandler& CurrentWaitCursorHandler() {
  static WaitCursorHandler handler;
  return handler;
}

int g_waitCursors = 0;

}  // namespace

int DefaultMessageBoxButton(uint32_t flags) {
  // Rows follow the MB_ type values 0 to 5 and columns the default buttons 1 to 3: MB_YESNOCANCEL
  // | MB_DEFBUTTON2 is 0x103, which is type 3 and column 1, giving IDNO.
  static const int buttons[][3] = {
      {IDOK, IDOK, IDOK},      {IDOK, IDCANCEL, IDCANCEL}, {IDABORT, IDRETRY, IDIGNORE},
      {IDYES, IDNO, IDCANCEL}, {IDYES, IDNO, IDNO},        {IDRETRY, IDCANCEL, IDCANCEL},
  };
  const uint32_t type = flags & MB_TYPEMASK;
  const uint32_t which = (flags & MB_DEFMASK) >> 8;
  // An unknown button type, or a default-button field of 3 or more, falls back to IDOK.
  if (type >= std::size(buttons) || which > 2) return IDOK;
  return buttons[type][which];
}

int MessageBox(std::u16string_view text, std::u16string_view caption, uint32_t flags) {
  const MessageBoxHandler& handler = CurrentMessageBoxHandler();
  return handler ? handler(text, caption, flags) : WriteToStandardError(text, caption, flags);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
  return std::exchange(CurrentMessageBoxHandler(), std::move(handler));
}

WaitCursor::WaitCursor() {
  if (g_waitCursors++ == 0 && CurrentWaitCursorHandler()) CurrentWaitCursorHandler()(true);
}

WaitCursor::~WaitCursor() {
  if (--g_waitCursors == 0 && CurrentWaitCursorHandler()) CurrentWaitCursorHandler()(false);
}

WaitCursorHandler SetWaitCursorHandler(WaitCursorHandler handler) {
  return std::exchange(CurrentWaitCursorHandler(), std::move(handler));
}

}  // namespace platform
