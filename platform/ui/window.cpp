// Windows over Qt widgets: the record behind each handle, creation and destruction, and
// subclassing by application objects.
#include <QCoreApplication>
#include <QVariant>

#include "platform/ui/app.h"
#include "platform/ui/gdi_data.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/screen_internal.h"
#include "platform/ui/window_classes.h"
#include "platform/ui/window_parts.h"

namespace platform::ui {

// Records stay in this set from creation until DestroyWindow. Since handles are raw record
// pointers, membership is the test that a handle still refers to a record.
std::unordered_set<const WindowImpl*>& LiveWindows() {
  static std::unordered_set<const WindowImpl*> live;
  return live;
}

bool IsLive(HWND hwnd) { return hwnd && LiveWindows().count(hwnd) != 0; }
// A record can still be in the set while flagged destroyed; this also rejects that case.
BOOL IsWindowHandle(HWND hwnd) { return IsLive(hwnd) && !hwnd->destroyed; }

// Walks up the Qt parents to the nearest widget carrying a handle, so inner Qt children map to
// their window. Properties naming records that are no longer live are skipped.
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

// Uses the window's own font only when one is set and has data.
QFont WindowImpl::QtFont() const {
  if (hasFont && font.m_data) return FontOf(*font.m_data);
  return SystemFont();
}

// ---- CWnd ----

const MessageMap CWnd::messageMap{nullptr, {}};

CWnd::CWnd() = default;

// The window is destroyed only if this object is still the one attached to the handle and the
// framework does not own it.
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
CWnd* NewFrameworkObject(WindowClass cls) { return ClassInfo(cls).makeFrameworkObject(); }
}  // namespace

// The record owns the new object through frameworkObject, which replaces any previous one.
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
  // On failure the object is deleted here. On success the record owns it, so DestroyWindow deletes
  // it and PostNcDestroy is skipped.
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
  w->behaviour = ClassInfo(cls).makeBehaviour();
  w->style = style;
  w->exStyle = exStyle;
  w->id = id;
  w->text = std::u16string(text);
  HWND parentHwnd = parent ? parent->m_hWnd : nullptr;
  QWidget* parentWidget;
  // Child windows need a live parent and sit inside its event widget. Other windows keep the
  // parent as their owner and go under the top-level host.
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
  // The record is live before the widget exists, so HandleOf works during CreateWidget.
  LiveWindows().insert(w);
  QWidget* q = w->behaviour->CreateWidget(w, parentWidget);
  w->widget = q;
  q->setProperty("kalimoHwnd", QVariant::fromValue(quintptr(w)));
  q->setAttribute(Qt::WA_DeleteOnClose, false);
  TranslateEvents(w);
  if (!parentWidget && !(style & WS_CHILD)) q->setWindowTitle(ToQ(text));
  ApplyGeometry(q, w->behaviour->FitGeometry(w, ToQRect(rect)));
  if (style & WS_DISABLED) {
    // Only child windows are disabled in Qt; for the others only inputDisabled is set.
    if (style & WS_CHILD)
      q->setEnabled(false);
    else
      w->inputDisabled = true;
  }
  if (w->parent) w->parent->children.push_back(w);
  // These are linked before WM_CREATE so handlers can reach the window.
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
  // A WM_DESTROY handler may already have destroyed the window.
  if (!IsLive(w)) return TRUE;
  // The list is copied because each child erases itself from it.
  for (HWND c : std::vector<HWND>(w->children))
    if (IsLive(c) && !c->destroyed && c->object) c->object->DestroyWindow();
  // Windows this one owns go with it.
  std::vector<HWND> owned;
  for (const WindowImpl* x : LiveWindows())
    if (x->owner == w && !x->destroyed) owned.push_back(const_cast<WindowImpl*>(x));
  for (HWND o : owned)
    if (IsLive(o) && !o->destroyed && o->object) o->object->DestroyWindow();
  w->destroyed = true;
  ForgetWindowState(w);
  if (w->parent && IsLive(w->parent)) std::erase(w->parent->children, w);
  if (w->widget) {
    w->widget->hide();
    w->widget->setProperty("kalimoHwnd", QVariant());
    w->widget->deleteLater();
  }
  CWnd* obj = w->object;
  // Moving the object out deletes it when this function returns; PostNcDestroy is left to
  // application objects.
  std::unique_ptr<CWnd> frameworkObject = std::move(w->frameworkObject);
  LiveWindows().erase(w);
  if (obj) obj->m_hWnd = nullptr;
  // The record may still be referenced by the event being handled; it is freed with the loop.
  FreeWindowRecordLater(w);
  // Destroying the main window quits the event loop.
  if (obj && AfxGetApp() && AfxGetApp()->m_pMainWnd == obj) QCoreApplication::quit();
  if (obj && !frameworkObject) obj->PostNcDestroy();
  RefreshScreen();
  return TRUE;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
  if (!IsLive(hwnd) || m_hWnd) return FALSE;
  m_hWnd = hwnd;
  hwnd->object = this;
  // Any framework object previously attached to the handle is deleted here.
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
  // A new framework object takes the handle over again.
  AttachFrameworkObject(w);
  return w;
}

}  // namespace platform::ui
