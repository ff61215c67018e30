// Window geometry: rectangles in client and screen coordinates, moves and z-order.
#include <QCoreApplication>
#include <QResizeEvent>
#include <algorithm>

#include "platform/ui/qt_convert.h"
#include "platform/ui/screen_internal.h"
#include "platform/ui/window_parts.h"

namespace platform::ui {

// Moves a widget at once, also while it is hidden: Qt would tell a hidden widget its new
// size only when shown, while a window learns it (WM_SIZE) and lays out its client area
// (a list's viewport) when moved.
void ApplyGeometry(QWidget* q, const QRect& g) {
  const QSize old = q->size();
  q->setGeometry(g);
  if (!q->testAttribute(Qt::WA_PendingResizeEvent)) return;
  q->setAttribute(Qt::WA_PendingResizeEvent, false);
  QResizeEvent resize(q->size(), old);
  QCoreApplication::sendEvent(q, &resize);
}

namespace {
// Offset of a widget's client origin in the coordinates of the top-level host (screen).
QPoint ScreenOrigin(HWND w) {
  QWidget* q = w->EventWidget();
  QWidget* host = TopLevelHost();
  if (host) return q->mapTo(host, QPoint(0, 0));
  return q->mapToGlobal(QPoint(0, 0));
}
}  // namespace

void CWnd::GetWindowRect(CRect* r) const {
  if (!IsLive(m_hWnd)) {
    *r = {};
    return;
  }
  QWidget* q = m_hWnd->widget;
  QWidget* host = TopLevelHost();
  QPoint o = host && q != host ? q->mapTo(host, QPoint(0, 0)) : q->mapToGlobal(QPoint(0, 0));
  *r = CRect(o.x(), o.y(), o.x() + q->width(), o.y() + q->height());
}

void CWnd::GetClientRect(CRect* r) const {
  if (!IsLive(m_hWnd)) {
    *r = {};
    return;
  }
  QWidget* q = m_hWnd->EventWidget();
  *r = CRect(0, 0, q->width(), q->height());
}

void CWnd::ClientToScreen(CPoint* p) const {
  if (!IsLive(m_hWnd)) return;
  QPoint o = ScreenOrigin(m_hWnd);
  p->x += o.x();
  p->y += o.y();
}
void CWnd::ClientToScreen(CRect* r) const {
  if (!IsLive(m_hWnd)) return;
  QPoint o = ScreenOrigin(m_hWnd);
  r->OffsetRect(o.x(), o.y());
}
void CWnd::ScreenToClient(CPoint* p) const {
  if (!IsLive(m_hWnd)) return;
  QPoint o = ScreenOrigin(m_hWnd);
  p->x -= o.x();
  p->y -= o.y();
}
void CWnd::ScreenToClient(CRect* r) const {
  if (!IsLive(m_hWnd)) return;
  QPoint o = ScreenOrigin(m_hWnd);
  r->OffsetRect(-o.x(), -o.y());
}

void CWnd::MoveWindow(int x, int y, int cx, int cy, BOOL repaint) {
  if (!IsLive(m_hWnd)) return;
  ApplyGeometry(m_hWnd->widget, m_hWnd->behaviour->FitGeometry(m_hWnd, QRect(x, y, std::max(cx, 0), std::max(cy, 0))));
  if (repaint) m_hWnd->widget->update();
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  if (!IsLive(m_hWnd)) return FALSE;
  if (!(flags & SWP_NOZORDER) && insertAfter && IsLive(insertAfter->m_hWnd))
    m_hWnd->widget->stackUnder(insertAfter->m_hWnd->widget);
  return SetWindowPos(ZOrder::Top, x, y, cx, cy, flags | SWP_NOZORDER);
}

BOOL CWnd::SetWindowPos(ZOrder z, int x, int y, int cx, int cy, UINT flags) {
  if (!IsLive(m_hWnd)) return FALSE;
  QWidget* q = m_hWnd->widget;
  QRect g = q->geometry();
  if (!(flags & SWP_NOMOVE)) g.moveTo(x, y);
  if (!(flags & SWP_NOSIZE)) g.setSize(QSize(std::max(cx, 0), std::max(cy, 0)));
  g = m_hWnd->behaviour->FitGeometry(m_hWnd, g);
  if (g != q->geometry()) ApplyGeometry(q, g);
  if (!(flags & SWP_NOZORDER)) {
    if (z == ZOrder::Bottom)
      q->lower();
    else
      q->raise();
    if (z == ZOrder::TopMost) m_hWnd->exStyle |= WS_EX_TOPMOST;
    if (z == ZOrder::NoTopMost) m_hWnd->exStyle &= ~WS_EX_TOPMOST;
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow((flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
  if (!(flags & SWP_NOREDRAW)) q->update();
  return TRUE;
}

}  // namespace platform::ui
