// Messages: SendMessage and PostMessage (from any thread), message-map dispatch with
// chaining and reflection, and the default handling a window's object falls back on.
#include <QCoreApplication>
#include <QThread>
#include <atomic>

#include "platform/ui/controls.h"
#include "platform/ui/gdi_data.h"
#include "platform/ui/pending_work.h"
#include "platform/ui/window_parts.h"

namespace platform::ui {

namespace {

// Counts posts that the PostOffice has not yet received. It is atomic because worker threads post
// too.
std::atomic<int> g_pendingPosts = 0;

// A message posted to a window, delivered from the event loop.
class PostedMessage : public QEvent {
 public:
  // A function-local static, so the event type is registered once and shared by every
  // PostedMessage.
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

// The one QObject on the window thread. It receives posted messages and runs the queued lambdas:
// record frees and sends from worker threads.
class PostOffice : public QObject {
 public:
  // Lives on the window thread, whichever thread posts first.
  PostOffice() { moveToThread(QCoreApplication::instance()->thread()); }
  bool event(QEvent* e) override {
    // Other event types, including the MetaCall events of queued invocations, fall through to
    // QObject so those lambdas still run.
    if (e->type() != PostedMessage::Id()) return QObject::event(e);
    auto* pm = static_cast<PostedMessage*>(e);
    // The count drops on arrival, even when the window was destroyed after the post and the
    // message is dropped.
    --g_pendingPosts;
    if (IsLive(pm->hwnd) && !pm->hwnd->destroyed) SendMessage(pm->hwnd, pm->msg, pm->wParam, pm->lParam);
    return true;
  }
};

PostOffice& Office() {
  static PostOffice office;
  return office;
}

// Moves a widget at once, also while it is hidden: Qt would tell a hidden widget its new
}  // namespace

int PendingPosts() { return g_pendingPosts; }

void FreeDestroyedWindows() {
  // Only the queued deletions: messages still posted to windows are dropped, as at exit.
  QCoreApplication::sendPostedEvents(&Office(), QEvent::MetaCall);
  // The MetaCall pass runs the queued record deletions first. Only then are deleteLater objects of
  // every receiver processed.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void FreeWindowRecordLater(WindowImpl* w) {
  // Queued, so the record outlives the handling of the event that destroyed the window.
  QMetaObject::invokeMethod(
      &Office(), [w] { delete w; }, Qt::QueuedConnection);
}

void ForwardQtEvent(HWND w) {
  // qtForwarded makes the forwarding happen at most once per translated event, even if Default is
  // called twice.
  if (!w->qtEvent || w->qtForwarded) return;
  w->qtForwarded = true;
  // Painting on the framework's DC is ended before Qt paints the same widget.
  if (w->paintDC) EndPainting(*w->paintDC);
  QEvent* e = w->qtEvent;
  // While this is set, the window's event filter lets the event through instead of translating it
  // again.
  w->forwarding = true;
  QCoreApplication::sendEvent(w->qtTarget, e);
  if (IsLive(w)) w->forwarding = false;
}

void NotifyParent(HWND control, UINT code) {
  if (!IsLive(control) || !control->parent) return;
  // The LPARAM is the control's handle. For example, id 1001 with code 0 gives WPARAM 1001.
  SendMessage(control->parent, WM_COMMAND, MAKEWPARAM(control->id, code), LPARAM(control));
}

const CBrush* ControlColor(HWND control, CDC& dc, UINT kind) {
  // A window without a parent is asked for its own colours.
  HWND target = control->parent ? control->parent : control;
  // Passed by address in WPARAM; its layout must match Request in msgmap::InvokeCtlColor.
  struct Request {
    CDC* dc;
    UINT kind;
  } req{&dc, kind};
  return reinterpret_cast<const CBrush*>(SendMessage(target, WM_CTLCOLOR, WPARAM(&req), LPARAM(control)));
}

// ---- message-map lookup ----

const MessageEntry* FindMessageEntry(const MessageMap* map, UINT message, UINT id, UINT code) {
  // The lookup walks from the most derived map to its bases, and the first match wins, so a
  // derived class's entry hides its base's. For example, an entry covering ids 100 to 105 with
  // code 0 matches WM_COMMAND id 103, code 0.
  for (; map; map = map->base) {
    for (const MessageEntry& e : map->entries) {
      if (e.message != message) continue;
      // Other messages match on the message alone; their id and code are ignored.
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
CScrollBar* ScrollBarFromParam(LPARAM lp) {
  return static_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(lp)));
}
LRESULT InvokeCtlColor(CWnd* w, WPARAM wp, LPARAM lp, void* (*call)(CWnd*, CDC*, CWnd*, UINT)) {
  struct Request {
    CDC* dc;
    UINT kind;
  };
  auto* req = reinterpret_cast<Request*>(wp);
  return LRESULT(call(w, req->dc, CWnd::FromHandle(reinterpret_cast<HWND>(lp)), req->kind));
}
}  // namespace msgmap

LRESULT DispatchToObject(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* obj = w->object;
  if (!obj) return DefaultProc(w, message, wParam, lParam);
  // Saving and restoring current lets Default() in a nested send see its own message, and lets the
  // outer handler get its message back afterwards.
  WindowImpl::Current saved = w->current;
  w->current = {message, wParam, lParam};
  LRESULT r = obj->WindowProc(message, wParam, lParam);
  // The handler may have destroyed the window, so its record is touched only if it is still live.
  if (IsLive(w)) w->current = saved;
  return r;
}

static bool OnWindowThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!OnWindowThread()) {
    // From a worker thread: the window's thread handles it while the sender waits.
    LRESULT result = 0;
    // The window thread runs the lambda, which calls SendMessage again there. The captured
    // references stay valid because the sender blocks until it finishes.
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
  // Commands and notifications are matched by id and code above. Everything else is matched by
  // message only, with id and code 0.
  if (const MessageEntry* e = FindMessageEntry(GetMessageMap(), message, 0, 0)) return e->invoke(this, wParam, lParam);
  // If the window's own map has no entry, these owner-draw and colour messages are reflected to
  // the child named by the message. WM_MEASUREITEM finds it through the control id in wParam.
  if (message == WM_DRAWITEM || message == WM_MEASUREITEM || message == WM_CTLCOLOR) {
    HWND child = nullptr;
    if (message == WM_CTLCOLOR)
      child = reinterpret_cast<HWND>(lParam);
    else if (message == WM_DRAWITEM)
      child = reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem;
    else if (CWnd* c = GetDlgItem(int(wParam)))
      child = c->m_hWnd;
    // Reflection to the window itself is skipped.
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
  // The handler's result is discarded; a matched command always reports TRUE.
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
  // Replays the message being dispatched now on the default procedure, whatever parameters the
  // handler was given.
  return DefWindowProc(c.message, c.wParam, c.lParam);
}

// A control that chooses its own colours (the reflected message) is asked first.
CBrush* CWnd::OnCtlColor(CDC*, CWnd* control, UINT) {
  // This reflection runs only while WM_CTLCOLOR is the current message, that is, when a map entry
  // called this base handler.
  if (control && control != this && IsLive(m_hWnd) && m_hWnd->current.message == WM_CTLCOLOR) {
    LRESULT result = 0;
    const WindowImpl::Current c = m_hWnd->current;
    if (control->OnChildNotify(WM_CTLCOLOR, c.wParam, c.lParam, &result)) return reinterpret_cast<CBrush*>(result);
  }
  return reinterpret_cast<CBrush*>(Default());
}

}  // namespace platform::ui
