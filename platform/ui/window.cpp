// Windows over Qt widgets: creation and destruction, the translation of Qt events into
// messages, SendMessage / PostMessage, message-map dispatch with chaining and reflection,
// geometry, z-order, focus, activation and pointer capture.
#include <cxxabi.h>

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QThread>
#include <atomic>
#include <cstdlib>
#include <unordered_set>

#include "platform/ui/app.h"
#include "platform/ui/controls.h"
#include "platform/ui/date_time.h"
#include "platform/ui/internal.h"

namespace platform::ui {

namespace {

std::unordered_set<const WindowImpl*>& LiveWindows() {
  static std::unordered_set<const WindowImpl*> live;
  return live;
}

HWND g_active = nullptr;
HWND g_capture = nullptr;
std::atomic<int> g_pendingPosts = 0;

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
        msg = event->type() == QEvent::MouseButtonPress     ? WM_LBUTTONDOWN
              : event->type() == QEvent::MouseButtonRelease ? WM_LBUTTONUP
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
      default:
        return false;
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

// A message posted to a window, delivered from the event loop.
class PostedMessage : public QEvent {
 public:
  static QEvent::Type Id() {
    static int id = QEvent::registerEventType();
    return QEvent::Type(id);
  }
  PostedMessage(HWND w, UINT m, WPARAM wp, LPARAM lp) : QEvent(Id()), hwnd(w), msg(m), wParam(wp), lParam(lp) {}
  HWND hwnd;
  UINT msg;
  WPARAM wParam;
  LPARAM lParam;
};

class PostOffice : public QObject {
 public:
  // Lives on the window thread, whichever thread posts first.
  PostOffice() { moveToThread(QCoreApplication::instance()->thread()); }
  bool event(QEvent* e) override {
    if (e->type() != PostedMessage::Id()) return QObject::event(e);
    auto* pm = static_cast<PostedMessage*>(e);
    --g_pendingPosts;
    if (IsLive(pm->hwnd) && !pm->hwnd->destroyed) SendMessage(pm->hwnd, pm->msg, pm->wParam, pm->lParam);
    return true;
  }
};

PostOffice& Office() {
  static PostOffice office;
  return office;
}

}  // namespace

void FreeDestroyedWindows() {
  // Only the queued deletions: messages still posted to windows are dropped, as at exit.
  QCoreApplication::sendPostedEvents(&Office(), QEvent::MetaCall);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

namespace {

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

// ---- helpers shared inside the framework ----

QString ToQ(std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }
std::u16string FromQ(const QString& s) { return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size())); }
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }
QRect ToQRect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
CRect FromQRect(const QRect& r) { return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }

bool IsLive(HWND hwnd) { return hwnd && LiveWindows().count(hwnd) != 0; }
BOOL IsWindowHandle(HWND hwnd) { return IsLive(hwnd) && !hwnd->destroyed; }
int PendingPosts() { return g_pendingPosts; }

HWND HandleOf(const QWidget* widget) {
  for (const QWidget* q = widget; q; q = q->parentWidget()) {
    QVariant v = q->property("kalimoHwnd");
    if (v.isValid()) {
      auto* h = reinterpret_cast<WindowImpl*>(v.value<quintptr>());
      if (IsLive(h)) return h;
    }
  }
  return nullptr;
}

QWidget* ClassBehaviour::CreateWidget(WindowImpl*, QWidget* parent) {
  auto* q = new QWidget(parent);
  q->setFocusPolicy(Qt::NoFocus);
  return q;
}
QWidget* ClassBehaviour::EventWidget(WindowImpl* w) { return w->widget; }
std::u16string ClassBehaviour::Text(WindowImpl* w) { return w->text; }

QFont WindowImpl::QtFont() const {
  if (hasFont && font.m_data) return font.m_data->font;
  return SystemFont();
}

void ForwardQtEvent(HWND w) {
  if (!w->qtEvent || w->qtForwarded) return;
  w->qtForwarded = true;
  if (w->paintDC) EndPainting(*w->paintDC);
  QEvent* e = w->qtEvent;
  w->forwarding = true;
  QCoreApplication::sendEvent(w->qtTarget, e);
  if (IsLive(w)) w->forwarding = false;
}

void NotifyParent(HWND control, UINT code) {
  if (!IsLive(control) || !control->parent) return;
  SendMessage(control->parent, WM_COMMAND, MAKEWPARAM(control->id, code), LPARAM(control));
}

const CBrush* ControlColor(HWND control, CDC& dc, UINT kind) {
  HWND target = control->parent ? control->parent : control;
  struct Request {
    CDC* dc;
    UINT kind;
  } req{&dc, kind};
  return reinterpret_cast<const CBrush*>(SendMessage(target, WM_CTLCOLOR, WPARAM(&req), LPARAM(control)));
}

// ---- message-map lookup ----

const MessageEntry* FindMessageEntry(const MessageMap* map, UINT message, UINT id, UINT code) {
  for (; map; map = map->base) {
    for (const MessageEntry& e : map->entries) {
      if (e.message != message) continue;
      if (message == WM_COMMAND || message == WM_NOTIFY) {
        if (e.code != code || id < e.idFirst || id > e.idLast) continue;
      }
      return &e;
    }
  }
  return nullptr;
}

namespace msgmap {
CWnd* WndFromParam(LPARAM lp) { return CWnd::FromHandle(reinterpret_cast<HWND>(lp)); }
CScrollBar* ScrollBarFromParam(LPARAM lp) { return static_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lp))); }
LRESULT InvokeCtlColor(CWnd* w, WPARAM wp, LPARAM lp, void* (*call)(CWnd*, CDC*, CWnd*, UINT)) {
  struct Request {
    CDC* dc;
    UINT kind;
  };
  auto* req = reinterpret_cast<Request*>(wp);
  return LRESULT(call(w, req->dc, CWnd::FromHandle(reinterpret_cast<HWND>(lp)), req->kind));
}
}  // namespace msgmap

// ---- CWnd ----

const MessageMap CWnd::messageMap{nullptr, {}};

CWnd::CWnd() = default;

CWnd::~CWnd() {
  if (m_hWnd && IsLive(m_hWnd) && !m_ownedByFramework) {
    HWND w = m_hWnd;
    if (w->object == this) DestroyWindow();
  }
}

CWnd* CWnd::FromHandle(HWND hwnd) {
  if (!IsLive(hwnd)) return nullptr;
  return hwnd->object;
}

namespace {
CWnd* NewFrameworkObject(WindowClass cls) {
  CWnd* obj;
  switch (cls) {
    case WindowClass::Button: obj = new CButton; break;
    case WindowClass::Static: obj = new CStatic; break;
    case WindowClass::Edit: obj = new CEdit; break;
    case WindowClass::ListBox: obj = new CListBox; break;
    case WindowClass::ComboBox: obj = new CComboBox; break;
    case WindowClass::ScrollBar: obj = new CScrollBar; break;
    case WindowClass::Progress: obj = new CProgressCtrl; break;
    case WindowClass::DateTime: obj = new CDateTimeCtrl; break;
    default: obj = new CWnd; break;
  }
  return obj;
}
}  // namespace

CWnd* AttachFrameworkObject(HWND hwnd) {
  CWnd* obj = NewFrameworkObject(hwnd->cls);
  obj->m_ownedByFramework = true;
  obj->m_hWnd = hwnd;
  hwnd->frameworkObject.reset(obj);
  hwnd->object = obj;
  return obj;
}

HWND CreateFrameworkWindow(WindowClass cls, std::u16string_view text, DWORD style, DWORD exStyle, const CRect& r,
                           HWND parent, int id) {
  CWnd* obj = NewFrameworkObject(cls);
  CWnd* parentObj = IsLive(parent) ? parent->object : nullptr;
  if (!obj->CreateEx(exStyle, cls, text, style, r, parentObj, id)) {
    delete obj;
    return nullptr;
  }
  HWND h = obj->m_hWnd;
  obj->m_ownedByFramework = true;
  h->frameworkObject.reset(obj);
  return h;
}

BOOL CWnd::CreateEx(DWORD exStyle, WindowClass cls, std::u16string_view text, DWORD style, const CRect& rect,
                    CWnd* parent, int id) {
  auto* w = new WindowImpl;
  w->cls = cls;
  w->behaviour = MakeBehaviour(cls);
  w->style = style;
  w->exStyle = exStyle;
  w->id = id;
  w->text = std::u16string(text);
  HWND parentHwnd = parent ? parent->m_hWnd : nullptr;
  QWidget* parentWidget;
  if (style & WS_CHILD) {
    if (!IsLive(parentHwnd)) {
      delete w;
      return FALSE;
    }
    w->parent = parentHwnd;
    parentWidget = parentHwnd->EventWidget();
  } else {
    w->owner = parentHwnd;
    parentWidget = TopLevelHost();
  }
  LiveWindows().insert(w);
  QWidget* q = w->behaviour->CreateWidget(w, parentWidget);
  w->widget = q;
  q->setProperty("kalimoHwnd", QVariant::fromValue(quintptr(w)));
  q->setAttribute(Qt::WA_DeleteOnClose, false);
  auto* translator = new EventTranslator(w);
  translator->setParent(q);
  q->installEventFilter(translator);
  if (w->EventWidget() != q) w->EventWidget()->installEventFilter(translator);
  if (!parentWidget && !(style & WS_CHILD)) q->setWindowTitle(ToQ(text));
  ApplyGeometry(q, w->behaviour->FitGeometry(w, ToQRect(rect)));
  if (style & WS_DISABLED) {
    if (style & WS_CHILD) q->setEnabled(false);
    else w->inputDisabled = true;
  }
  if (w->parent) w->parent->children.push_back(w);
  m_hWnd = w;
  w->object = this;
  w->behaviour->TextChanged(w);
  w->behaviour->StyleChanged(w);
  SendMessage(WM_CREATE);
  if (style & WS_VISIBLE) {
    q->show();
    if (!(style & WS_CHILD)) q->raise();
  } else {
    q->hide();  // stays hidden when its parent is shown
  }
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  HWND w = m_hWnd;
  if (!IsLive(w) || w->destroyed) return FALSE;
  ::platform::ui::SendMessage(w, WM_DESTROY);
  if (!IsLive(w)) return TRUE;
  for (HWND c : std::vector<HWND>(w->children))
    if (IsLive(c) && !c->destroyed && c->object) c->object->DestroyWindow();
  // Windows this one owns go with it.
  std::vector<HWND> owned;
  for (const WindowImpl* x : LiveWindows())
    if (x->owner == w && !x->destroyed) owned.push_back(const_cast<WindowImpl*>(x));
  for (HWND o : owned)
    if (IsLive(o) && !o->destroyed && o->object) o->object->DestroyWindow();
  w->destroyed = true;
  if (g_capture == w) ReleaseCapture();
  if (g_active == w) g_active = nullptr;
  if (w->parent && IsLive(w->parent)) std::erase(w->parent->children, w);
  if (w->widget) {
    w->widget->hide();
    w->widget->setProperty("kalimoHwnd", QVariant());
    w->widget->deleteLater();
  }
  CWnd* obj = w->object;
  std::unique_ptr<CWnd> frameworkObject = std::move(w->frameworkObject);
  LiveWindows().erase(w);
  if (obj) obj->m_hWnd = nullptr;
  // The record may still be referenced by the event being handled; it is freed with the loop.
  QMetaObject::invokeMethod(&Office(), [w] { delete w; }, Qt::QueuedConnection);
  if (obj && AfxGetApp() && AfxGetApp()->m_pMainWnd == obj) QCoreApplication::quit();
  if (obj && !frameworkObject) obj->PostNcDestroy();
  RefreshScreen();
  return TRUE;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!IsLive(hwnd) || m_hWnd) return FALSE;
  m_hWnd = hwnd;
  hwnd->object = this;
  hwnd->frameworkObject.reset();
  PreSubclassWindow();
  return TRUE;
}

BOOL CWnd::SubclassDlgItem(int id, CWnd* parent) {
  CWnd* item = parent ? parent->GetDlgItem(id) : nullptr;
  return item ? SubclassWindow(item->m_hWnd) : FALSE;
}

HWND CWnd::UnsubclassWindow() {
  HWND w = m_hWnd;
  if (!IsLive(w)) return nullptr;
  m_hWnd = nullptr;
  AttachFrameworkObject(w);
  return w;
}

LRESULT DispatchToObject(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* obj = w->object;
  if (!obj) return DefaultProc(w, message, wParam, lParam);
  WindowImpl::Current saved = w->current;
  w->current = {message, wParam, lParam};
  LRESULT r = obj->WindowProc(message, wParam, lParam);
  if (IsLive(w)) w->current = saved;
  return r;
}

static bool OnWindowThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!OnWindowThread()) {
    // From a worker thread: the window's thread handles it while the sender waits.
    LRESULT result = 0;
    QMetaObject::invokeMethod(
        &Office(), [&] { result = SendMessage(hwnd, message, wParam, lParam); }, Qt::BlockingQueuedConnection);
    return result;
  }
  if (!IsLive(hwnd)) return 0;
  return DispatchToObject(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // A worker thread cannot look at the window table; the delivery checks the window.
  if (OnWindowThread() && !IsLive(hwnd)) return FALSE;
  ++g_pendingPosts;
  QCoreApplication::postEvent(&Office(), new PostedMessage(hwnd, message, wParam, lParam));
  return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::platform::ui::SendMessage(m_hWnd, message, wParam, lParam);
}
BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::platform::ui::PostMessage(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    if (OnCommand(wParam, lParam)) return 0;
    return DefWindowProc(message, wParam, lParam);
  }
  if (message == WM_NOTIFY) {
    LRESULT result = 0;
    if (OnNotify(wParam, lParam, &result)) return result;
    return DefWindowProc(message, wParam, lParam);
  }
  if (const MessageEntry* e = FindMessageEntry(GetMessageMap(), message, 0, 0)) return e->invoke(this, wParam, lParam);
  if (message == WM_DRAWITEM || message == WM_MEASUREITEM || message == WM_CTLCOLOR) {
    HWND child = nullptr;
    if (message == WM_CTLCOLOR) child = reinterpret_cast<HWND>(lParam);
    else if (message == WM_DRAWITEM) child = reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem;
    else if (CWnd* c = GetDlgItem(int(wParam))) child = c->m_hWnd;
    if (IsLive(child) && child != m_hWnd && child->object) {
      LRESULT result = 0;
      if (child->object->OnChildNotify(message, wParam, lParam, &result)) return result;
    }
  }
  return DefWindowProc(message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  (void)lParam;
  const MessageEntry* e = FindMessageEntry(GetMessageMap(), WM_COMMAND, LOWORD(wParam), HIWORD(wParam));
  if (!e) return FALSE;
  e->invoke(this, wParam, lParam);
  return TRUE;
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  (void)wParam;
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  const MessageEntry* e = FindMessageEntry(GetMessageMap(), WM_NOTIFY, UINT(hdr->idFrom), UINT(hdr->code));
  if (!e) return FALSE;
  *result = e->invoke(this, wParam, lParam);
  return TRUE;
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return DefaultProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
  if (!IsLive(m_hWnd)) return 0;
  WindowImpl::Current c = m_hWnd->current;
  return DefWindowProc(c.message, c.wParam, c.lParam);
}

// A control that chooses its own colours (the reflected message) is asked first.
CBrush* CWnd::OnCtlColor(CDC*, CWnd* control, UINT) {
  if (control && control != this && IsLive(m_hWnd) && m_hWnd->current.message == WM_CTLCOLOR) {
    LRESULT result = 0;
    const WindowImpl::Current c = m_hWnd->current;
    if (control->OnChildNotify(WM_CTLCOLOR, c.wParam, c.lParam, &result)) return reinterpret_cast<CBrush*>(result);
  }
  return reinterpret_cast<CBrush*>(Default());
}

// ---- identity and relations ----

int CWnd::GetDlgCtrlID() const { return IsLive(m_hWnd) ? m_hWnd->id : 0; }
int CWnd::SetDlgCtrlID(int id) {
  if (!IsLive(m_hWnd)) return 0;
  int old = m_hWnd->id;
  m_hWnd->id = id;
  return old;
}

CWnd* CWnd::GetDlgItem(int id) const {
  if (!IsLive(m_hWnd)) return nullptr;
  for (HWND c : m_hWnd->children)
    if (c->id == id && !c->destroyed) return c->object;
  return nullptr;
}

CWnd* CWnd::GetParent() const {
  if (!IsLive(m_hWnd)) return nullptr;
  return FromHandle(m_hWnd->parent ? m_hWnd->parent : m_hWnd->owner);
}

CWnd* CWnd::SetParent(CWnd* parent) {
  if (!IsLive(m_hWnd)) return nullptr;
  CWnd* old = GetParent();
  HWND p = parent ? parent->m_hWnd : nullptr;
  if (m_hWnd->style & WS_CHILD) {
    if (!IsLive(p)) return old;
    if (m_hWnd->parent) std::erase(m_hWnd->parent->children, m_hWnd);
    m_hWnd->parent = p;
    p->children.push_back(m_hWnd);
    QRect g = m_hWnd->widget->geometry();
    m_hWnd->widget->setParent(p->EventWidget());
    m_hWnd->widget->setGeometry(g);
    if (m_hWnd->style & WS_VISIBLE) m_hWnd->widget->show();
  } else {
    m_hWnd->owner = p;
  }
  return old;
}

CWnd* CWnd::GetOwner() const { return IsLive(m_hWnd) ? FromHandle(m_hWnd->owner ? m_hWnd->owner : m_hWnd->parent) : nullptr; }
void CWnd::SetOwner(CWnd* owner) {
  if (IsLive(m_hWnd)) m_hWnd->owner = owner ? owner->m_hWnd : nullptr;
}

std::vector<CWnd*> CWnd::GetChildren() const {
  std::vector<CWnd*> out;
  if (!IsLive(m_hWnd)) return out;
  for (HWND c : m_hWnd->children)
    if (!c->destroyed && c->object) out.push_back(c->object);
  return out;
}

CWnd* CWnd::GetWindow(UINT relation) const {
  if (!IsLive(m_hWnd)) return nullptr;
  if (relation == GW_OWNER) return FromHandle(m_hWnd->owner);
  if (relation == GW_CHILD) {
    auto kids = GetChildren();
    return kids.empty() ? nullptr : kids.front();
  }
  HWND p = m_hWnd->parent;
  if (!p) return nullptr;
  auto& sib = p->children;
  auto it = std::find(sib.begin(), sib.end(), m_hWnd);
  switch (relation) {
    case GW_HWNDFIRST: return sib.empty() ? nullptr : sib.front()->object;
    case GW_HWNDLAST: return sib.empty() ? nullptr : sib.back()->object;
    case GW_HWNDNEXT: return (it != sib.end() && it + 1 != sib.end()) ? (*(it + 1))->object : nullptr;
    case GW_HWNDPREV: return (it != sib.end() && it != sib.begin()) ? (*(it - 1))->object : nullptr;
    default: return nullptr;
  }
}

CWnd* CWnd::GetTopLevelParent() const {
  if (!IsLive(m_hWnd)) return nullptr;
  HWND h = m_hWnd;
  while (h->parent) h = h->parent;
  return h->object;
}

WindowClass CWnd::GetWindowClass() const { return IsLive(m_hWnd) ? m_hWnd->cls : WindowClass::Generic; }

std::u16string CWnd::GetClassName() const {
  switch (GetWindowClass()) {
    case WindowClass::Dialog: return u"Dialog";
    case WindowClass::Button: return u"Button";
    case WindowClass::Static: return u"Static";
    case WindowClass::Edit: return u"Edit";
    case WindowClass::ListBox: return u"ListBox";
    case WindowClass::ComboBox: return u"ComboBox";
    case WindowClass::ScrollBar: return u"ScrollBar";
    case WindowClass::Progress: return u"msctls_progress32";
    case WindowClass::DateTime: return u"SysDateTimePick32";
    case WindowClass::ToolBar: return u"ToolbarWindow32";
    case WindowClass::Generic: break;
  }
  return u"Window";
}

std::string CWnd::GetRuntimeClassName() const {
  int status = 0;
  char* name = abi::__cxa_demangle(typeid(*this).name(), nullptr, nullptr, &status);
  std::string out = status == 0 && name ? name : typeid(*this).name();
  std::free(name);
  auto colon = out.rfind("::");
  return colon == std::string::npos ? out : out.substr(colon + 2);
}

// ---- styles and data ----

DWORD CWnd::GetStyle() const {
  if (!IsLive(m_hWnd)) return 0;
  DWORD s = m_hWnd->style & ~(WS_VISIBLE | WS_DISABLED);
  if (m_hWnd->widget && !m_hWnd->widget->isHidden()) s |= WS_VISIBLE;
  if (!IsWindowEnabled()) s |= WS_DISABLED;
  return s;
}
DWORD CWnd::GetExStyle() const { return IsLive(m_hWnd) ? m_hWnd->exStyle : 0; }

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  if (!IsLive(m_hWnd)) return FALSE;
  DWORD old = GetStyle();
  DWORD now = (old & ~remove) | add;
  m_hWnd->style = now;
  if ((old ^ now) & WS_VISIBLE) m_hWnd->widget->setVisible(now & WS_VISIBLE);
  if ((old ^ now) & WS_DISABLED) EnableWindow(!(now & WS_DISABLED));
  m_hWnd->behaviour->StyleChanged(m_hWnd);
  m_hWnd->widget->update();
  return old != now;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
  if (!IsLive(m_hWnd)) return FALSE;
  DWORD old = m_hWnd->exStyle;
  m_hWnd->exStyle = (old & ~remove) | add;
  return old != m_hWnd->exStyle;
}

uintptr_t CWnd::GetUserData() const { return IsLive(m_hWnd) ? m_hWnd->userData : 0; }
void CWnd::SetUserData(uintptr_t data) {
  if (IsLive(m_hWnd)) m_hWnd->userData = data;
}

// ---- text and font ----

LRESULT CWnd::SendText(UINT message, WPARAM wParam, std::u16string_view text) {
  std::u16string copy(text);
  return SendMessage(message, wParam, LPARAM(copy.c_str()));
}

void CWnd::SetWindowText(std::u16string_view text) { SendText(WM_SETTEXT, 0, text); }

std::u16string CWnd::GetWindowText() const {
  if (!IsLive(m_hWnd)) return {};
  return m_hWnd->behaviour->Text(m_hWnd);
}

void CWnd::SetFont(CFont* font, BOOL redraw) { SendMessage(WM_SETFONT, WPARAM(font), redraw); }

CFont* CWnd::GetFont() const {
  if (!IsLive(m_hWnd) || !m_hWnd->hasFont) return nullptr;
  return &m_hWnd->font;
}

void CWnd::SetDlgItemText(int id, std::u16string_view text) {
  if (CWnd* c = GetDlgItem(id)) c->SetWindowText(text);
}
std::u16string CWnd::GetDlgItemText(int id) const {
  CWnd* c = GetDlgItem(id);
  return c ? c->GetWindowText() : std::u16string();
}

HICON CWnd::SetIcon(HICON icon, BOOL big) { return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, LPARAM(icon))); }
HICON CWnd::GetIcon(BOOL big) const {
  return reinterpret_cast<HICON>(const_cast<CWnd*>(this)->SendMessage(WM_GETICON, big ? ICON_BIG : ICON_SMALL));
}

// ---- geometry ----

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
    if (z == ZOrder::Bottom) q->lower();
    else q->raise();
    if (z == ZOrder::TopMost) m_hWnd->exStyle |= WS_EX_TOPMOST;
    if (z == ZOrder::NoTopMost) m_hWnd->exStyle &= ~WS_EX_TOPMOST;
  }
  if (flags & SWP_SHOWWINDOW) ShowWindow((flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
  if (!(flags & SWP_NOREDRAW)) q->update();
  return TRUE;
}

// ---- state ----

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
  if (m_hWnd->style & WS_CHILD) m_hWnd->widget->setEnabled(enable);
  else m_hWnd->inputDisabled = !enable;
  if (enable) m_hWnd->style &= ~WS_DISABLED;
  else m_hWnd->style |= WS_DISABLED;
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
  if (r) m_hWnd->EventWidget()->update(ToQRect(*r));
  else m_hWnd->EventWidget()->update();
}
void CWnd::UpdateWindow() {
  if (IsLive(m_hWnd) && m_hWnd->widget->isVisible()) m_hWnd->EventWidget()->repaint();
}

}  // namespace platform::ui
