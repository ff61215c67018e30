// Message maps: each window class lists the messages, commands and notifications it
// handles in a static table that chains to its base class's table. Entries are made with
// the helpers below from member functions, so the table reads like the class's contract:
//
//   const MessageMap CDlgAPropos::messageMap{&CZetDialog::messageMap, {
//       msgmap::Paint<&CDlgAPropos::OnPaint>(),
//   }};
#pragma once

#include <vector>

#include "platform/ui/wintypes.h"

namespace platform::ui {

class CWnd;
class CDC;
class CScrollBar;

struct MessageEntry {
  UINT message = 0;
  UINT code = 0;     // notification code of WM_COMMAND / WM_NOTIFY entries
  UINT idFirst = 0;  // control or command id range of WM_COMMAND / WM_NOTIFY entries
  UINT idLast = 0;
  // Calls the handler with the message's parameters and gives its result.
  LRESULT (*invoke)(CWnd* wnd, WPARAM wParam, LPARAM lParam) = nullptr;
};

struct MessageMap {
  const MessageMap* base = nullptr;
  std::vector<MessageEntry> entries;
};

// Finds the first entry for the message (and, for WM_COMMAND / WM_NOTIFY, id and code),
// looking in the class's own table first, then its bases'.
const MessageEntry* FindMessageEntry(const MessageMap* map, UINT message, UINT id, UINT code);

namespace msgmap {

template <class F>
struct ClassOf;
template <class C, class R, class... A>
struct ClassOf<R (C::*)(A...)> {
  using type = C;
};
template <auto F>
using ClassOfT = typename ClassOf<decltype(F)>::type;

template <auto F>
ClassOfT<F>* Self(CWnd* w) {
  return static_cast<ClassOfT<F>*>(w);
}

// WM_COMMAND from a menu, a toolbar or a button click (code 0): void F().
template <auto F>
MessageEntry Command(UINT id) {
  return {WM_COMMAND, 0, id, id, [](CWnd* w, WPARAM, LPARAM) -> LRESULT {
            (Self<F>(w)->*F)();
            return 0;
          }};
}
// WM_COMMAND code 0 for a range of ids: void F(UINT id).
template <auto F>
MessageEntry CommandRange(UINT first, UINT last) {
  return {WM_COMMAND, 0, first, last, [](CWnd* w, WPARAM wp, LPARAM) -> LRESULT {
            (Self<F>(w)->*F)(LOWORD(wp));
            return 0;
          }};
}
// WM_COMMAND with a notification code from control `id`: void F().
template <auto F>
MessageEntry Control(UINT code, UINT id) {
  return {WM_COMMAND, code, id, id, [](CWnd* w, WPARAM, LPARAM) -> LRESULT {
            (Self<F>(w)->*F)();
            return 0;
          }};
}
// WM_NOTIFY with code from control `id`: void F(NMHDR*, LRESULT*).
template <auto F>
MessageEntry Notify(int code, UINT id) {
  return {WM_NOTIFY, UINT(code), id, id, [](CWnd* w, WPARAM, LPARAM lp) -> LRESULT {
            LRESULT result = 0;
            (Self<F>(w)->*F)(reinterpret_cast<NMHDR*>(lp), &result);
            return result;
          }};
}
// Any message with raw parameters: LRESULT F(WPARAM, LPARAM).
template <auto F>
MessageEntry Message(UINT message) {
  return {message, 0, 0, 0, [](CWnd* w, WPARAM wp, LPARAM lp) -> LRESULT { return (Self<F>(w)->*F)(wp, lp); }};
}

template <auto F>
MessageEntry Paint() {
  return {WM_PAINT, 0, 0, 0, [](CWnd* w, WPARAM, LPARAM) -> LRESULT {
            (Self<F>(w)->*F)();
            return 0;
          }};
}
template <auto F>
MessageEntry Destroy() {
  return {WM_DESTROY, 0, 0, 0, [](CWnd* w, WPARAM, LPARAM) -> LRESULT {
            (Self<F>(w)->*F)();
            return 0;
          }};
}
// BOOL F(CDC*)
template <auto F>
MessageEntry EraseBkgnd() {
  return {WM_ERASEBKGND, 0, 0, 0,
          [](CWnd* w, WPARAM wp, LPARAM) -> LRESULT { return (Self<F>(w)->*F)(reinterpret_cast<CDC*>(wp)); }};
}
// CBrush* F(CDC*, CWnd* control, UINT kind)
LRESULT InvokeCtlColor(CWnd* w, WPARAM wp, LPARAM lp, void* (*call)(CWnd*, CDC*, CWnd*, UINT));
template <auto F>
MessageEntry CtlColor() {
  return {WM_CTLCOLOR, 0, 0, 0, [](CWnd* w, WPARAM wp, LPARAM lp) -> LRESULT {
            return InvokeCtlColor(
                w, wp, lp, [](CWnd* s, CDC* dc, CWnd* c, UINT k) -> void* { return (Self<F>(s)->*F)(dc, c, k); });
          }};
}
// void F(UINT flags, CPoint point) for the pointer messages.
template <auto F>
MessageEntry Pointer(UINT message) {
  return {message, 0, 0, 0, [](CWnd* w, WPARAM wp, LPARAM lp) -> LRESULT {
            (Self<F>(w)->*F)(UINT(wp), CPoint(int16_t(LOWORD(lp)), int16_t(HIWORD(lp))));
            return 0;
          }};
}
template <auto F>
MessageEntry LButtonDown() {
  return Pointer<F>(WM_LBUTTONDOWN);
}
template <auto F>
MessageEntry LButtonUp() {
  return Pointer<F>(WM_LBUTTONUP);
}
template <auto F>
MessageEntry LButtonDblClk() {
  return Pointer<F>(WM_LBUTTONDBLCLK);
}
template <auto F>
MessageEntry MouseMove() {
  return Pointer<F>(WM_MOUSEMOVE);
}
// void F(UINT state, CWnd* other, BOOL minimized)
CWnd* WndFromParam(LPARAM lp);
template <auto F>
MessageEntry Activate() {
  return {WM_ACTIVATE, 0, 0, 0, [](CWnd* w, WPARAM wp, LPARAM lp) -> LRESULT {
            (Self<F>(w)->*F)(LOWORD(wp), WndFromParam(lp), HIWORD(wp) != 0);
            return 0;
          }};
}
// void F(CWnd* other) for WM_SETFOCUS / WM_KILLFOCUS.
template <auto F>
MessageEntry KillFocus() {
  return {WM_KILLFOCUS, 0, 0, 0, [](CWnd* w, WPARAM wp, LPARAM) -> LRESULT {
            (Self<F>(w)->*F)(WndFromParam(LPARAM(wp)));
            return 0;
          }};
}
template <auto F>
MessageEntry SetFocus() {
  return {WM_SETFOCUS, 0, 0, 0, [](CWnd* w, WPARAM wp, LPARAM) -> LRESULT {
            (Self<F>(w)->*F)(WndFromParam(LPARAM(wp)));
            return 0;
          }};
}
// void F(UINT type, int cx, int cy)
template <auto F>
MessageEntry Size() {
  return {WM_SIZE, 0, 0, 0, [](CWnd* w, WPARAM wp, LPARAM lp) -> LRESULT {
            (Self<F>(w)->*F)(UINT(wp), LOWORD(lp), HIWORD(lp));
            return 0;
          }};
}
// void F(UINT key, UINT repeat, UINT flags)
template <auto F>
MessageEntry KeyDown() {
  return {WM_KEYDOWN, 0, 0, 0, [](CWnd* w, WPARAM wp, LPARAM lp) -> LRESULT {
            (Self<F>(w)->*F)(UINT(wp), UINT(lp & 0xFFFF), UINT(lp >> 16));
            return 0;
          }};
}
// void F(UINT code, UINT position, CScrollBar* bar)
CScrollBar* ScrollBarFromParam(LPARAM lp);
template <auto F>
MessageEntry VScroll() {
  return {WM_VSCROLL, 0, 0, 0, [](CWnd* w, WPARAM wp, LPARAM lp) -> LRESULT {
            (Self<F>(w)->*F)(LOWORD(wp), HIWORD(wp), ScrollBarFromParam(lp));
            return 0;
          }};
}
// void F(int id, DRAWITEMSTRUCT*) and void F(int id, MEASUREITEMSTRUCT*)
template <auto F>
MessageEntry DrawItem() {
  return {WM_DRAWITEM, 0, 0, 0, [](CWnd* w, WPARAM wp, LPARAM lp) -> LRESULT {
            (Self<F>(w)->*F)(int(wp), reinterpret_cast<DRAWITEMSTRUCT*>(lp));
            return TRUE;
          }};
}
template <auto F>
MessageEntry MeasureItem() {
  return {WM_MEASUREITEM, 0, 0, 0, [](CWnd* w, WPARAM wp, LPARAM lp) -> LRESULT {
            (Self<F>(w)->*F)(int(wp), reinterpret_cast<MEASUREITEMSTRUCT*>(lp));
            return TRUE;
          }};
}

}  // namespace msgmap
}  // namespace platform::ui
