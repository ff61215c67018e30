// The translation of a window's Qt events into its messages: pointer, keys (Return and
// Escape go to the dialog's buttons), focus, size and paint.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>

#include "platform/ui/gdi_data.h"
#include "platform/ui/window_parts.h"

namespace platform::ui {

namespace {

UINT VirtualKeyOf(int key) {
  switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Delete: return VK_DELETE;
    default: break;
  }
  if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return UINT(key);
  return 0;
}

LPARAM PointParam(const QPointF& p) { return MAKELPARAM(int(p.x()), int(p.y())); }

// The dialog that a window belongs to (itself, or the nearest dialog above it).
HWND OwningDialog(HWND w) {
  for (HWND h = w; h; h = h->parent)
    if (h->cls == WindowClass::Dialog) return h;
  return nullptr;
}

// Return presses the dialog's default push button (OK when its template names none; nothing
// while that button is disabled) and Escape its Cancel, unless the focused control takes
// them (a multi-line edit that wants Return, an open drop-down).
bool DialogKey(HWND w, UINT vk) {
  if (vk != VK_RETURN && vk != VK_ESCAPE) return false;
  if (w->cls == WindowClass::Edit && vk == VK_RETURN && (w->style & ES_WANTRETURN)) return false;
  if (w->cls == WindowClass::ComboBox && SendMessage(w, CB_GETDROPPEDSTATE)) return false;
  HWND dlg = OwningDialog(w);
  if (!dlg) return false;
  int id = vk == VK_RETURN ? IDOK : IDCANCEL;
  if (vk == VK_RETURN && dlg->defaultId) {
    id = dlg->defaultId;
    CWnd* button = dlg->object ? dlg->object->GetDlgItem(id) : nullptr;
    if (button && !button->IsWindowEnabled()) return true;
  }
  SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  return true;
}

// Translates the Qt events of one window into its messages.
class EventTranslator : public QObject {
 public:
  explicit EventTranslator(HWND hwnd) : m_hwnd(hwnd) {}

  bool eventFilter(QObject* target, QEvent* event) override {
    HWND w = m_hwnd;
    if (!IsLive(w) || w->destroyed || w->forwarding) return false;
    UINT msg = 0;
    WPARAM wp = 0;
    LPARAM lp = 0;
    switch (event->type()) {
      case QEvent::Paint:
        if (target != w->EventWidget()) return false;
        w->qtEvent = event;
        w->qtTarget = target;
        Paint(w);
        if (IsLive(w) && w->qtEvent == event) w->qtEvent = nullptr;
        return true;
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove: {
        if (!w->widget->isEnabled()) return false;
        auto* me = static_cast<QMouseEvent*>(event);
        if (event->type() != QEvent::MouseMove && me->button() != Qt::LeftButton) return false;
        QPointF p = me->position();
        if (target != w->EventWidget()) p = w->EventWidget()->mapFrom(static_cast<QWidget*>(target), p);
        msg = event->type() == QEvent::MouseButtonPress      ? WM_LBUTTONDOWN
              : event->type() == QEvent::MouseButtonRelease  ? WM_LBUTTONUP
              : event->type() == QEvent::MouseButtonDblClick ? WM_LBUTTONDBLCLK
                                                             : WM_MOUSEMOVE;
        if (msg == WM_MOUSEMOVE && !(me->buttons() & Qt::LeftButton)) return false;
        wp = (me->buttons() & Qt::LeftButton) ? 1 : 0;
        lp = PointParam(p);
        break;
      }
      case QEvent::KeyPress: {
        if (!w->widget->isEnabled()) return false;
        auto* ke = static_cast<QKeyEvent*>(event);
        UINT vk = VirtualKeyOf(ke->key());
        if (vk && DialogKey(w, vk)) return true;
        msg = WM_KEYDOWN;
        wp = vk;
        lp = 1;
        break;
      }
      case QEvent::FocusIn:
      case QEvent::FocusOut: {
        if (target != w->widget) return false;
        msg = event->type() == QEvent::FocusIn ? WM_SETFOCUS : WM_KILLFOCUS;
        QWidget* other = event->type() == QEvent::FocusOut ? QApplication::focusWidget() : nullptr;
        wp = WPARAM(HandleOf(other));
        break;
      }
      case QEvent::Resize: {
        if (target != w->widget) return false;
        auto* re = static_cast<QResizeEvent*>(event);
        msg = WM_SIZE;
        lp = MAKELPARAM(re->size().width(), re->size().height());
        break;
      }
      default: return false;
    }
    // Size and focus always reach Qt as well (the widget must know them): they are told to
    // the window without being handed back by its default handling.
    if (msg == WM_SIZE || msg == WM_SETFOCUS || msg == WM_KILLFOCUS) {
      SendMessage(w, msg, wp, lp);
      return false;
    }
    w->qtEvent = event;
    w->qtTarget = target;
    w->qtMessage = msg;
    w->qtForwarded = false;
    SendMessage(w, msg, wp, lp);
    if (IsLive(w) && w->qtEvent == event) w->qtEvent = nullptr;
    return true;
  }

 private:
  static void Paint(HWND w) {
    std::unique_ptr<CDC> dc = MakePaintDC(w->EventWidget());
    CDC* saved = w->paintDC;
    w->paintDC = dc.get();
    SendMessage(w, WM_ERASEBKGND, WPARAM(dc.get()), 0);
    if (IsLive(w)) {
      w->qtMessage = WM_PAINT;
      w->qtForwarded = false;
      SendMessage(w, WM_PAINT, 0, 0);
    }
    if (IsLive(w)) w->paintDC = saved;
  }

  HWND m_hwnd;
};

}  // namespace

void TranslateEvents(HWND w) {
  QWidget* q = w->widget;
  auto* translator = new EventTranslator(w);
  translator->setParent(q);
  q->installEventFilter(translator);
  if (w->EventWidget() != q) w->EventWidget()->installEventFilter(translator);
}

}  // namespace platform::ui
