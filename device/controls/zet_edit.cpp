#include "device/controls/zet_edit.h"

#include <charconv>
#include <climits>

#include "device/controls/numeric_text.h"
#include "platform/core/text.h"
#include "platform/ui/format_text.h"
#include "platform/ui/shell.h"

using namespace platform::ui;

int g_cx8 = -1;
int g_cy8 = -1;

namespace {

// The leading integer of a text without spaces, as the C library's integer conversion reads
// it ("12.7" gives 12, "" 0), held at the limits instead of wrapping round: "4294967296" is
// large, not 0.
long long LeadingInteger(std::u16string_view text) {
  const std::u16string t = platform::TrimLeft(text);
  std::string ascii;
  size_t i = 0;
  if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
    if (t[i] == u'-') ascii.push_back('-');
    ++i;
  }
  for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i) ascii.push_back(char(t[i]));
  long long value = 0;
  if (std::from_chars(ascii.data(), ascii.data() + ascii.size(), value).ec == std::errc::result_out_of_range)
    return ascii[0] == '-' ? LLONG_MIN : LLONG_MAX;
  return value;
}

// Whether the focus going to `w` closes the keypad: another field, or the dialog itself
// (a tap on its surface), or a combo box's edit. The keypad's own buttons take no focus.
bool ClosesKeypad(CWnd* w) {
  const WindowClass cls = w->GetWindowClass();
  if (cls == WindowClass::Edit || cls == WindowClass::Dialog) return true;
  CWnd* parent = w->GetParent();
  return parent && parent->GetWindowClass() == WindowClass::ComboBox;
}

}  // namespace

const MessageMap CZetEdit::messageMap{&CEdit::messageMap,
                                      {
                                          msgmap::KillFocus<&CZetEdit::OnKillFocus>(),
                                          msgmap::Message<&CZetEdit::OnKeypadKey>(WM_KEYPAD_KEY),
                                          msgmap::LButtonDown<&CZetEdit::OnLButtonDown>(),
                                          msgmap::LButtonDblClk<&CZetEdit::OnLButtonDblClk>(),
                                      }};

CZetEdit::CZetEdit() {
  if (g_cy8 < 0) {
    CDC screen;
    CRect r(0, 0, 0, 0);
    screen.DrawText(u"8", &r, DT_CALCRECT | DT_SINGLELINE);
    g_cx8 = r.Width();
    g_cy8 = r.Height();
  }
}

BOOL CZetEdit::CreateEx(DWORD exStyle, DWORD style, const CRect& rect, CWnd* parent, int id) {
  if (!CWnd::CreateEx(exStyle, WindowClass::Edit, u"", style, rect, parent, id)) return FALSE;
  PreSubclassWindow();
  return TRUE;
}

// The arrow goes at the edit's right, as high as the edit.
void CZetEdit::PreSubclassWindow() {
  CEdit::PreSubclassWindow();
  CWnd* parent = GetParent();
  if (!parent) return;
  CRect r;
  GetWindowRect(&r);
  parent->ScreenToClient(&r);
  m_wndArrow.Create(WS_CHILD | WS_VISIBLE, CRect(r.right, r.top, r.right + g_cy8 - 1, r.bottom), parent, this,
                    IDC_ZET_ARROW);
}

BOOL CZetEdit::Validate(int minimum, int maximum, std::u16string& message, BOOL required) {
  std::u16string t = GetWindowText();
  if (t.empty()) {
    if (required) {
      message = u"Valeur obligatoire";
      return FALSE;
    }
  } else {
    std::erase(t, u' ');
    if (NumericTextKind(t) == 0) {
      message = u"Valeur non numérique";
      SetInvalid(true);
      return FALSE;
    }
  }
  const long long n = LeadingInteger(t);
  if (n > maximum) {
    message = FormatText(u"Valeur trop grande (> %d)", maximum);
    SetInvalid(true);
    return FALSE;
  }
  if (n < minimum) {
    message = FormatText(u"Valeur trop petite (< %d)", minimum);
    SetInvalid(true);
    return FALSE;
  }
  message.clear();
  SetInvalid(false);
  return TRUE;
}

void CZetEdit::SetInvalid(bool invalid) {
  if (invalid)
    ModifyStyle(0, kInvalidValueStyle);
  else
    ModifyStyle(kInvalidValueStyle, 0);
  Invalidate(FALSE);
}

bool CZetEdit::IsKeypadShown() const {
  return m_wndKeypad.m_hWnd && m_wndKeypad.GetOwner() == this && m_wndKeypad.IsWindowVisible();
}

LRESULT CZetEdit::OnKeypadKey(WPARAM wParam, LPARAM) {
  const int key = int(intptr_t(wParam));
  if (key >= 0) {
    // "C" with the caret at the very start deletes the first character.
    if (key == VK_BACK) {
      int start = 0, end = 0;
      GetSel(start, end);
      if (start == 0 && end == 0) SetSel(1, 1);
    }
    SendMessage(WM_CHAR, WPARAM(key));
    SetFocus();
    return 1;
  }
  if (IsKeypadShown()) {
    HideKeypad();
    OnKeypadClosed();
    return 1;
  }
  OpenKeypad();
  return 1;
}

// Under the field, its right edge where the arrow ends (at the field's left when that
// would leave the screen); above the field when there is no room below.
void CZetEdit::OpenKeypad() {
  if (!m_wndKeypad.m_hWnd && !m_wndKeypad.Create(GetParent())) return;
  m_wndKeypad.SetOwner(this);
  CRect field, keypad;
  GetClientRect(&field);
  ClientToScreen(&field);
  m_wndKeypad.GetClientRect(&keypad);
  int x = field.right + g_cy8 - 1 - keypad.Width();
  if (x < 0) x = field.left - 2;
  int y = field.bottom + 1;
  if (field.bottom + 1 + keypad.Height() > kScreenHeight) y = field.top - keypad.Height() - 2;
  SetWindowText(u"");
  m_wndKeypad.SetWindowPos(ZOrder::Top, x, y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
}

void CZetEdit::HideKeypad() {
  if (m_wndKeypad.m_hWnd)
    m_wndKeypad.SetWindowPos(ZOrder::Bottom, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_HIDEWINDOW | SWP_NOACTIVATE);
}

BOOL CZetEdit::OnKeypadClosed() {
  static const char16_t kNoText[] = u"";
  CWnd* owner = GetOwner();
  return owner && owner->SendMessage(WM_KEYPAD_CLOSED, WPARAM(kNoText), LPARAM(m_hWnd)) != 0;
}

void CZetEdit::OnKillFocus(CWnd* newFocus) {
  if (newFocus && newFocus != this && m_wndKeypad.m_hWnd && ClosesKeypad(newFocus)) HideKeypad();
  CEdit::OnKillFocus(newFocus);
}

// A tap gives the field the focus and goes no further: the keypad types at the caret.
void CZetEdit::OnLButtonDown(UINT, CPoint) { SetFocus(); }

// A double tap empties the field.
void CZetEdit::OnLButtonDblClk(UINT, CPoint) {
  SetSel(0, -1);
  ReplaceSel(u"");
}

BOOL CZetEdit::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_CTLCOLOR) return CEdit::OnChildNotify(message, wParam, lParam, result);
  *result = msgmap::InvokeCtlColor(this, wParam, lParam, [](CWnd* self, CDC* dc, CWnd*, UINT kind) -> void* {
    return static_cast<CZetEdit*>(self)->CtlColor(dc, kind);
  });
  return TRUE;
}

CBrush* CZetEdit::CtlColor(CDC* dc, UINT) {
  if (GetStyle() & kInvalidValueStyle) dc->SetTextColor(RGB(255, 0, 0));
  return CBrush::GetStockBrush(WHITE_BRUSH);
}
