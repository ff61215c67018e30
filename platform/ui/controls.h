// The standard controls as objects: each call sends the control's message to its window,
// so an application class that subclasses a control still sees them.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/window.h"

namespace platform::ui {

// Each accessor sends a button message that ButtonBehaviour::Proc answers. GetCheck returns
// whatever state was last set or reached by clicking.
class CButton : public CWnd {
 public:
  BOOL Create(std::u16string_view text, DWORD style, const CRect& r, CWnd* parent, int id) {
    return CreateEx(0, WindowClass::Button, text, style, r, parent, id);
  }
  int GetCheck() { return int(SendMessage(BM_GETCHECK)); }
  void SetCheck(int check) { SendMessage(BM_SETCHECK, WPARAM(check)); }
  UINT GetState() { return UINT(SendMessage(BM_GETSTATE)); }
  void SetState(BOOL pressed) { SendMessage(BM_SETSTATE, WPARAM(pressed)); }
  // Reads the window style directly, not by message: the low word that BM_SETSTYLE replaces.
  UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
  void SetButtonStyle(UINT style, BOOL redraw = TRUE);
  // Owner-drawn buttons draw here (reflected WM_DRAWITEM).
  virtual void DrawItem(DRAWITEMSTRUCT*) {}
  BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
};

// An owner-drawn button showing one of its bitmaps: normal, pressed, focused, disabled.
class CBitmapButton : public CButton {
 public:
  BOOL LoadBitmaps(UINT normal, UINT selected = 0, UINT focus = 0, UINT disabled = 0);
  void DrawItem(DRAWITEMSTRUCT* dis) override;
  // Each bitmap is empty until LoadBitmaps loads it. DrawItem uses m_bitmap in place of any other
  // that is empty.
  CBitmap m_bitmap, m_bitmapSel, m_bitmapFocus, m_bitmapDisabled;
};

class CStatic : public CWnd {
 public:
  // The id defaults to IDC_STATIC, for labels that are never looked up.
  BOOL Create(std::u16string_view text, DWORD style, const CRect& r, CWnd* parent, int id = IDC_STATIC) {
    return CreateEx(0, WindowClass::Static, text, style, r, parent, id);
  }
  HICON SetIcon(HICON icon);
};

class CEdit : public CWnd {
 public:
  BOOL Create(DWORD style, const CRect& r, CWnd* parent, int id) {
    // Edits start with empty text; set it afterwards through the window text.
    return CreateEx(0, WindowClass::Edit, u"", style, r, parent, id);
  }
  void SetSel(int start, int end, BOOL noScroll = FALSE);
  void GetSel(int& start, int& end);
  void ReplaceSel(std::u16string_view text);
  void SetReadOnly(BOOL readOnly = TRUE) { SendMessage(EM_SETREADONLY, WPARAM(readOnly)); }
  void LimitText(int chars) { SendMessage(EM_LIMITTEXT, WPARAM(chars)); }
};

// The list box counterpart: every call is an LB_ message to the window.
class CListBox : public CWnd {
 public:
  BOOL Create(DWORD style, const CRect& r, CWnd* parent, int id) {
    return CreateEx(0, WindowClass::ListBox, u"", style, r, parent, id);
  }
  int AddString(std::u16string_view text);
  int InsertString(int index, std::u16string_view text);
  int DeleteString(int index) { return int(SendMessage(LB_DELETESTRING, WPARAM(index))); }
  void ResetContent() { SendMessage(LB_RESETCONTENT); }
  int GetCount() { return int(SendMessage(LB_GETCOUNT)); }
  int GetCurSel() { return int(SendMessage(LB_GETCURSEL)); }
  int SetCurSel(int index) { return int(SendMessage(LB_SETCURSEL, WPARAM(index))); }
  int GetTopIndex() { return int(SendMessage(LB_GETTOPINDEX)); }
  int SetTopIndex(int index) { return int(SendMessage(LB_SETTOPINDEX, WPARAM(index))); }
  void GetText(int index, std::u16string& text);
  uintptr_t GetItemData(int index) { return uintptr_t(SendMessage(LB_GETITEMDATA, WPARAM(index))); }
  int SetItemData(int index, uintptr_t data) { return int(SendMessage(LB_SETITEMDATA, WPARAM(index), LPARAM(data))); }
  int FindStringExact(int start, std::u16string_view text);
  int SelectString(int start, std::u16string_view text);
};

class CComboBox : public CWnd {
 public:
  BOOL Create(DWORD style, const CRect& r, CWnd* parent, int id) {
    // The style decides whether the combo has an edit field (any style but CBS_DROPDOWNLIST) and
    // whether CBS_SORT orders AddString.
    return CreateEx(0, WindowClass::ComboBox, u"", style, r, parent, id);
  }
  int AddString(std::u16string_view text);
  int InsertString(int index, std::u16string_view text);
  int DeleteString(int index) { return int(SendMessage(CB_DELETESTRING, WPARAM(index))); }
  void ResetContent() { SendMessage(CB_RESETCONTENT); }
  int GetCount() { return int(SendMessage(CB_GETCOUNT)); }
  int GetCurSel() { return int(SendMessage(CB_GETCURSEL)); }
  int SetCurSel(int index) { return int(SendMessage(CB_SETCURSEL, WPARAM(index))); }
  // Replaces text with the item's text, which is empty for an index out of range.
  void GetLBText(int index, std::u16string& text);
  // A bad index gives CB_ERR converted to uintptr_t, so it cannot be told apart from stored data
  // with that value.
  uintptr_t GetItemData(int index) { return uintptr_t(SendMessage(CB_GETITEMDATA, WPARAM(index))); }
  int SetItemData(int index, uintptr_t data) { return int(SendMessage(CB_SETITEMDATA, WPARAM(index), LPARAM(data))); }
  // Exact-match search that ignores case; CB_ERR when absent.
  int FindStringExact(int start, std::u16string_view text);
  // Opens or closes the popup list.
  void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, WPARAM(show)); }
  BOOL GetDroppedState() { return BOOL(SendMessage(CB_GETDROPPEDSTATE)); }
};

class CScrollBar : public CWnd {
 public:
  BOOL Create(DWORD style, const CRect& r, CWnd* parent, int id) {
    return CreateEx(0, WindowClass::ScrollBar, u"", style, r, parent, id);
  }
  BOOL SetScrollInfo(const SCROLLINFO* info, BOOL redraw = TRUE);
  BOOL GetScrollInfo(SCROLLINFO* info, UINT mask = SIF_ALL);
  int SetScrollPos(int pos, BOOL redraw = TRUE);
  int GetScrollPos();
  void SetScrollRange(int minPos, int maxPos, BOOL redraw = TRUE);
  void GetScrollRange(int* minPos, int* maxPos);
};
int GetSystemMetricsVScrollWidth();

class CProgressCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const CRect& r, CWnd* parent, int id) {
    return CreateEx(0, WindowClass::Progress, u"", style, r, parent, id);
  }
  void SetRange32(int lower, int upper);
  int SetPos(int pos);
  int GetPos();
};

}  // namespace platform::ui
