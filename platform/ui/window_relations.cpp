// A window's identity and relations (id, parent, owner, children, class), its styles and
// data, its text, font and icons.
#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "platform/ui/window_classes.h"
#include "platform/ui/window_parts.h"

namespace platform::ui {

// ---- identity and relations ----

int CWnd::GetDlgCtrlID() const { return IsLive(m_hWnd) ? m_hWnd->id : 0; }
// Returns the id the window had before, or 0 without changing anything when the window is not
// live.
int CWnd::SetDlgCtrlID(int id) {
  if (!IsLive(m_hWnd)) return 0;
  int old = m_hWnd->id;
  m_hWnd->id = id;
  return old;
}

// Looks only at direct children, in the order of the children list, and skips destroyed ones; when
// two children share an id, the first in that list is returned.
CWnd* CWnd::GetDlgItem(int id) const {
  if (!IsLive(m_hWnd)) return nullptr;
  for (HWND c : m_hWnd->children)
    if (c->id == id && !c->destroyed) return c->object;
  return nullptr;
}

// A top-level window has no parent link, so its owner is reported instead; a dialog's parent is
// therefore its owner.
CWnd* CWnd::GetParent() const {
  if (!IsLive(m_hWnd)) return nullptr;
  return FromHandle(m_hWnd->parent ? m_hWnd->parent : m_hWnd->owner);
}

// For a WS_CHILD window, both the handle tree and the Qt widget tree move to the new parent. For
// any other window, only the owner link changes. The result is what GetParent returned before the
// change.
CWnd* CWnd::SetParent(CWnd* parent) {
  if (!IsLive(m_hWnd)) return nullptr;
  CWnd* old = GetParent();
  HWND p = parent ? parent->m_hWnd : nullptr;
  if (m_hWnd->style & WS_CHILD) {
    // A child window whose new parent is not live stays where it is, and the old parent is still
    // returned.
    if (!IsLive(p)) return old;
    // The window is removed from its old parent's list first, so that it never appears as a child
    // of two windows.
    if (m_hWnd->parent) std::erase(m_hWnd->parent->children, m_hWnd);
    m_hWnd->parent = p;
    p->children.push_back(m_hWnd);
    // The geometry is read before the move and set again after it, so the rectangle keeps the same
    // numbers, now relative to the new parent; QWidget::setParent hides the widget, so it is shown
    // again when WS_VISIBLE is set.
    QRect g = m_hWnd->widget->geometry();
    m_hWnd->widget->setParent(p->EventWidget());
    m_hWnd->widget->setGeometry(g);
    if (m_hWnd->style & WS_VISIBLE) m_hWnd->widget->show();
  } else {
    m_hWnd->owner = p;
  }
  return old;
}

// This mirrors GetParent the other way round: the owner comes first, and the parent is used when
// there is no owner.
CWnd* CWnd::GetOwner() const {
  return IsLive(m_hWnd) ? FromHandle(m_hWnd->owner ? m_hWnd->owner : m_hWnd->parent) : nullptr;
}
void CWnd::SetOwner(CWnd* owner) {
  // A null owner clears the owner link.
  if (IsLive(m_hWnd)) m_hWnd->owner = owner ? owner->m_hWnd : nullptr;
}

// Destroyed children, and those with no CWnd object, are left out.
std::vector<CWnd*> CWnd::GetChildren() const {
  std::vector<CWnd*> out;
  if (!IsLive(m_hWnd)) return out;
  for (HWND c : m_hWnd->children)
    if (!c->destroyed && c->object) out.push_back(c->object);
  return out;
}

CWnd* CWnd::GetWindow(UINT relation) const {
  if (!IsLive(m_hWnd)) return nullptr;
  // Unlike GetOwner, this gives only the owner link, with no fallback to the parent.
  if (relation == GW_OWNER) return FromHandle(m_hWnd->owner);
  if (relation == GW_CHILD) {
    auto kids = GetChildren();
    return kids.empty() ? nullptr : kids.front();
  }
  // Sibling relations need a parent, so a top-level window gets nullptr for them.
  HWND p = m_hWnd->parent;
  if (!p) return nullptr;
  auto& sib = p->children;
  // The siblings include this window itself. Unlike GW_CHILD, destroyed siblings are not skipped.
  auto it = std::find(sib.begin(), sib.end(), m_hWnd);
  switch (relation) {
    case GW_HWNDFIRST: return sib.empty() ? nullptr : sib.front()->object;
    case GW_HWNDLAST: return sib.empty() ? nullptr : sib.back()->object;
    // With siblings [a, b, c], NEXT from b gives c and NEXT from c gives nullptr; PREV from a
    // gives nullptr.
    case GW_HWNDNEXT: return (it != sib.end() && it + 1 != sib.end()) ? (*(it + 1))->object : nullptr;
    case GW_HWNDPREV: return (it != sib.end() && it != sib.begin()) ? (*(it - 1))->object : nullptr;
    default: return nullptr;
  }
}

// Follows parent links only, never owner links. A top-level window returns its own object.
CWnd* CWnd::GetTopLevelParent() const {
  if (!IsLive(m_hWnd)) return nullptr;
  HWND h = m_hWnd;
  while (h->parent) h = h->parent;
  return h->object;
}

WindowClass CWnd::GetWindowClass() const { return IsLive(m_hWnd) ? m_hWnd->cls : WindowClass::Generic; }

std::u16string CWnd::GetClassName() const { return ClassInfo(GetWindowClass()).name; }

// Demangles the dynamic type of the object and keeps only the part after the last "::", so
// "platform::ui::CDialog" becomes "CDialog". If demangling fails, the raw name from typeid is
// used; std::free accepts the null pointer it leaves.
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
  // The stored WS_VISIBLE and WS_DISABLED bits are dropped and rebuilt from the live widget and
  // enable state, so the result reports what is actually shown.
  if (!IsLive(m_hWnd)) return 0;
  DWORD s = m_hWnd->style & ~(WS_VISIBLE | WS_DISABLED);
  if (m_hWnd->widget && !m_hWnd->widget->isHidden()) s |= WS_VISIBLE;
  if (!IsWindowEnabled()) s |= WS_DISABLED;
  return s;
}
DWORD CWnd::GetExStyle() const { return IsLive(m_hWnd) ? m_hWnd->exStyle : 0; }

// Starts from GetStyle, so the comparison uses the real visible and enabled state. The third
// argument is ignored. It returns TRUE only when the style bits changed.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  if (!IsLive(m_hWnd)) return FALSE;
  DWORD old = GetStyle();
  DWORD now = (old & ~remove) | add;
  m_hWnd->style = now;
  // Example: old 0x50000000 (WS_CHILD|WS_VISIBLE) with WS_VISIBLE removed gives 0x40000000; the
  // XOR holds WS_VISIBLE, so the widget is hidden.
  if ((old ^ now) & WS_VISIBLE) m_hWnd->widget->setVisible(now & WS_VISIBLE);
  if ((old ^ now) & WS_DISABLED) EnableWindow(!(now & WS_DISABLED));
  // The behaviour is told after the new style is stored, so it reads the updated bits.
  m_hWnd->behaviour->StyleChanged(m_hWnd);
  m_hWnd->widget->update();
  return old != now;
}

// Extended styles are only stored: no widget or behaviour is touched.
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
  // The view need not end in a terminator, so it is copied into a string that is terminated and
  // that stays alive until SendMessage returns.
  std::u16string copy(text);
  return SendMessage(message, wParam, LPARAM(copy.c_str()));
}

// Text goes through WM_SETTEXT, so message handlers see each change.
void CWnd::SetWindowText(std::u16string_view text) { SendText(WM_SETTEXT, 0, text); }

// Reading asks the window's behaviour directly, not through a message.
std::u16string CWnd::GetWindowText() const {
  if (!IsLive(m_hWnd)) return {};
  return m_hWnd->behaviour->Text(m_hWnd);
}

void CWnd::SetFont(CFont* font, BOOL redraw) { SendMessage(WM_SETFONT, WPARAM(font), redraw); }

CFont* CWnd::GetFont() const {
  // A window gives its stored font only after one has been set (hasFont); otherwise it gives
  // nullptr.
  if (!IsLive(m_hWnd) || !m_hWnd->hasFont) return nullptr;
  return &m_hWnd->font;
}

// Does nothing when no child has that id; reading such an item yields an empty string.
void CWnd::SetDlgItemText(int id, std::u16string_view text) {
  if (CWnd* c = GetDlgItem(id)) c->SetWindowText(text);
}
std::u16string CWnd::GetDlgItemText(int id) const {
  CWnd* c = GetDlgItem(id);
  return c ? c->GetWindowText() : std::u16string();
}

HICON CWnd::SetIcon(HICON icon, BOOL big) {
  // The result of the WM_SETICON message is returned as an icon handle; big selects ICON_BIG, else
  // ICON_SMALL.
  return reinterpret_cast<HICON>(SendMessage(WM_SETICON, big ? ICON_BIG : ICON_SMALL, LPARAM(icon)));
}
HICON CWnd::GetIcon(BOOL big) const {
  // SendMessage is not const, so the const is cast away to query the icon.
  return reinterpret_cast<HICON>(const_cast<CWnd*>(this)->SendMessage(WM_GETICON, big ? ICON_BIG : ICON_SMALL));
}

}  // namespace platform::ui
