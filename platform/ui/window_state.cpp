// Window state: shown or hidden, enabled or not, the keyboard focus, the active window and
// the pointer's capture.
#include <QApplication>
#include <QGuiApplication>

#include "platform/ui/qt_convert.h"
#include "platform/ui/screen_internal.h"
#include "platform/ui/window_parts.h"

namespace platform::ui {

namespace {

HWND g_active = nullptr;
HWND g_capture = nullptr;

bool Inside(const QWidget* widget, HWND window) {
  return widget && window->widget && (widget == window->widget || window->widget->isAncestorOf(widget));
}

bool CanTakeFocus(HWND w) {
  return IsLive(w) && !w->destroyed && w->widget && w->widget->isVisible() && w->widget->isEnabled() &&
         (w->widget->focusPolicy() & Qt::TabFocus);
}

// The first control of a window, in creation order, that takes the keyboard.
HWND FirstFocusable(HWND w) {
  for (HWND c : w->children) {
    if (CanTakeFocus(c)) return c;
    if (HWND inner = FirstFocusable(c)) return inner;
  }
  return nullptr;
}

// The keyboard goes with the active window: to the control that had it when the window
// was left, else to its first control that takes the keyboard, else to the window itself.
// All windows share the screen's one Qt window, so Qt would leave the focus where it was
// (in the window behind a modal dialog).
void FocusActiveWindow(HWND w) {
  if (Inside(QApplication::focusWidget(), w)) return;
  HWND target = w->lastFocus;
  if (!CanTakeFocus(target) || !Inside(target->widget, w)) target = FirstFocusable(w);
  if (target) {
    target->widget->setFocus(Qt::ActiveWindowFocusReason);
    return;
  }
  if (w->widget->focusPolicy() == Qt::NoFocus) w->widget->setFocusPolicy(Qt::ClickFocus);
  w->widget->setFocus(Qt::ActiveWindowFocusReason);
}

bool Showing(HWND w) { return IsLive(w) && !w->destroyed && w->widget && w->widget->isVisible(); }

void SetActive(HWND w) {
  // A window made active while hidden (during its initialisation) takes the keyboard
  // when it is shown and made active again.
  if (w == g_active) {
    if (Showing(w)) FocusActiveWindow(w);
    return;
  }
  HWND old = g_active;
  g_active = w;
  if (IsLive(old) && !old->destroyed) {
    QWidget* focus = QApplication::focusWidget();
    if (Inside(focus, old)) old->lastFocus = HandleOf(focus);
    SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), LPARAM(w));
  }
  if (IsLive(w)) SendMessage(w, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), LPARAM(old));
  if (Showing(w)) FocusActiveWindow(w);
  RefreshScreen();
}

}  // namespace

void ForgetWindowState(HWND w) {
  if (g_capture == w) CWnd::ReleaseCapture();
  if (g_active == w) g_active = nullptr;
}

BOOL CWnd::ShowWindow(int command) {
  if (!IsLive(m_hWnd)) return FALSE;
  QWidget* q = m_hWnd->widget;
  BOOL was = !q->isHidden();
  bool show = command != SW_HIDE;
  if (show) {
    m_hWnd->style |= WS_VISIBLE;
    q->show();
    if (!(m_hWnd->style & WS_CHILD)) {
      q->raise();
      if (command != SW_SHOWNA && command != SW_SHOWNOACTIVATE) SetActiveWindow();
    }
  } else {
    m_hWnd->style &= ~WS_VISIBLE;
    q->hide();
  }
  if (bool(was) != show) SendMessage(WM_SHOWWINDOW, show);
  RefreshScreen();
  return was;
}

BOOL CWnd::IsWindowVisible() const {
  if (!IsLive(m_hWnd) || !m_hWnd->widget) return FALSE;
  for (HWND h = m_hWnd; h; h = h->parent)
    if (h->widget->isHidden()) return FALSE;
  return TRUE;
}

// A disabled top-level window takes no input but keeps its look (a modal dialog's owner
// stays as it was behind it); a disabled control is drawn greyed.
BOOL CWnd::EnableWindow(BOOL enable) {
  if (!IsLive(m_hWnd)) return FALSE;
  BOOL wasDisabled = !IsWindowEnabled();
  if (m_hWnd->style & WS_CHILD)
    m_hWnd->widget->setEnabled(enable);
  else
    m_hWnd->inputDisabled = !enable;
  if (enable)
    m_hWnd->style &= ~WS_DISABLED;
  else
    m_hWnd->style |= WS_DISABLED;
  m_hWnd->behaviour->EnableChanged(m_hWnd);
  if (bool(wasDisabled) == bool(enable)) SendMessage(WM_ENABLE, enable);
  m_hWnd->widget->update();
  return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
  if (!IsLive(m_hWnd)) return FALSE;
  return (m_hWnd->style & WS_CHILD) ? m_hWnd->widget->isEnabled() : !m_hWnd->inputDisabled;
}

bool TakesInput(const QWidget* widget) {
  HWND h = HandleOf(widget);
  if (!h) return true;
  while (h->parent) h = h->parent;
  return !h->inputDisabled;
}

CWnd* CWnd::SetFocus() {
  CWnd* old = GetFocus();
  if (IsLive(m_hWnd)) {
    QWidget* q = m_hWnd->widget;
    if (q->focusPolicy() == Qt::NoFocus) q->setFocusPolicy(Qt::ClickFocus);
    q->setFocus(Qt::OtherFocusReason);
  }
  return old;
}

CWnd* CWnd::GetFocus() { return FromHandle(HandleOf(QApplication::focusWidget())); }

CWnd* CWnd::SetActiveWindow() {
  CWnd* old = FromHandle(g_active);
  if (!IsLive(m_hWnd)) return old;
  HWND top = m_hWnd;
  while (top->parent) top = top->parent;
  SetActive(top);
  return old;
}

CWnd* CWnd::GetActiveWindow() { return FromHandle(g_active); }

CWnd* CWnd::SetCapture() {
  CWnd* old = FromHandle(g_capture);
  if (IsLive(m_hWnd)) {
    g_capture = m_hWnd;
    // The offscreen platform has no pointer to grab; the driver routes taps to the capture.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) m_hWnd->EventWidget()->grabMouse();
  }
  return old;
}

CWnd* CWnd::GetCapture() { return FromHandle(g_capture); }

BOOL CWnd::ReleaseCapture() {
  HWND w = g_capture;
  g_capture = nullptr;
  if (IsLive(w) && w->widget) {
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->EventWidget()->releaseMouse();
    ::platform::ui::SendMessage(w, WM_CAPTURECHANGED);
  }
  return TRUE;
}

void CWnd::Invalidate(BOOL) {
  if (IsLive(m_hWnd)) m_hWnd->EventWidget()->update();
}
void CWnd::InvalidateRect(const CRect* r, BOOL) {
  if (!IsLive(m_hWnd)) return;
  if (r)
    m_hWnd->EventWidget()->update(ToQRect(*r));
  else
    m_hWnd->EventWidget()->update();
}
void CWnd::UpdateWindow() {
  if (IsLive(m_hWnd) && m_hWnd->widget->isVisible()) m_hWnd->EventWidget()->repaint();
}

}  // namespace platform::ui
