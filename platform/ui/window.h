// Windows: the CWnd object that application classes derive from, attached to a window of
// the framework (a handle). Windows have an id, styles, user data, a parent and an owner,
// a text and a font; they receive messages through their class's message map and pass
// what they do not handle to the window's default procedure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/gdi.h"
#include "platform/ui/message_map.h"
#include "platform/ui/wintypes.h"

namespace platform::ui {

// What a window is underneath: decides its default procedure and how it looks.
enum class WindowClass {
  Generic,  // a plain window (its owner paints it)
  Dialog,
  Button,
  Static,
  Edit,
  ListBox,
  ComboBox,
  ScrollBar,
  Progress,
  DateTime,
  ToolBar,
};

class CWnd {
 public:
  CWnd();
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND m_hWnd = nullptr;
  HWND GetSafeHwnd() const { return m_hWnd; }
  static CWnd* FromHandle(HWND hwnd);

  // Creates a window of the given class. `rect` is in the parent's client coordinates
  // (screen coordinates for a window without WS_CHILD).
  BOOL CreateEx(DWORD exStyle, WindowClass cls, std::u16string_view text, DWORD style, const CRect& rect, CWnd* parent,
                int id);
  BOOL Create(std::u16string_view text, DWORD style, const CRect& rect, CWnd* parent, int id) {
    return CreateEx(0, WindowClass::Generic, text, style, rect, parent, id);
  }
  virtual BOOL DestroyWindow();

  // Attaches this object to an existing window (a template control): from then on this
  // object sees its messages first and passes the rest to the window's default procedure.
  BOOL SubclassWindow(HWND hwnd);
  BOOL SubclassDlgItem(int id, CWnd* parent);
  HWND UnsubclassWindow();

  // Messages.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // Sends a message whose LPARAM is a zero-terminated copy of the text.
  LRESULT SendText(UINT message, WPARAM wParam, std::u16string_view text);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The default handling of the message being handled now.
  LRESULT Default();
  virtual const MessageMap* GetMessageMap() const { return &messageMap; }
  static const MessageMap messageMap;

  virtual void PreSubclassWindow() {}
  virtual void PostNcDestroy() {}
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
  // Messages that a parent reflects to its child (owner drawing, colours): TRUE when handled.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

  // Identity and relations.
  int GetDlgCtrlID() const;
  int SetDlgCtrlID(int id);
  CWnd* GetDlgItem(int id) const;
  CWnd* GetParent() const;
  CWnd* SetParent(CWnd* parent);
  CWnd* GetOwner() const;
  void SetOwner(CWnd* owner);
  CWnd* GetWindow(UINT relation) const;
  CWnd* GetTopLevelParent() const;
  std::vector<CWnd*> GetChildren() const;  // in z order, top first
  WindowClass GetWindowClass() const;
  std::u16string GetClassName() const;

  // Styles and data.
  DWORD GetStyle() const;
  DWORD GetExStyle() const;
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0);
  uintptr_t GetUserData() const;
  void SetUserData(uintptr_t data);

  // Text and font.
  void SetWindowText(std::u16string_view text);
  std::u16string GetWindowText() const;
  void GetWindowText(std::u16string& text) const { text = GetWindowText(); }
  int GetWindowTextLength() const { return int(GetWindowText().size()); }
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;
  void SetDlgItemText(int id, std::u16string_view text);
  std::u16string GetDlgItemText(int id) const;
  HICON SetIcon(HICON icon, BOOL big);
  HICON GetIcon(BOOL big) const;

  // Geometry, in handheld pixels.
  void GetWindowRect(CRect* r) const;  // screen coordinates
  void GetClientRect(CRect* r) const;  // (0, 0, width, height)
  void ClientToScreen(CPoint* p) const;
  void ClientToScreen(CRect* r) const;
  void ScreenToClient(CPoint* p) const;
  void ScreenToClient(CRect* r) const;
  void MoveWindow(int x, int y, int cx, int cy, BOOL repaint = TRUE);
  void MoveWindow(const CRect& r, BOOL repaint = TRUE) { MoveWindow(r.left, r.top, r.Width(), r.Height(), repaint); }
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  BOOL SetWindowPos(ZOrder z, int x, int y, int cx, int cy, UINT flags);
  void BringWindowToTop() { SetWindowPos(ZOrder::Top, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

  // State.
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL IsWindow() const { return m_hWnd != nullptr; }
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetActiveWindow();
  static CWnd* GetActiveWindow();
  CWnd* SetCapture();
  static CWnd* GetCapture();
  static BOOL ReleaseCapture();

  // Painting.
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(const CRect* r, BOOL erase = TRUE);
  void UpdateWindow();
  void RedrawWindow() {
    Invalidate();
    UpdateWindow();
  }

  // Default handlers that message-map handlers of derived classes call as "the framework's".
  void OnPaint() { Default(); }
  BOOL OnEraseBkgnd(CDC*) { return BOOL(Default()); }
  void OnLButtonDown(UINT, CPoint) { Default(); }
  void OnLButtonUp(UINT, CPoint) { Default(); }
  void OnLButtonDblClk(UINT, CPoint) { Default(); }
  void OnMouseMove(UINT, CPoint) { Default(); }
  void OnActivate(UINT, CWnd*, BOOL) { Default(); }
  void OnDestroy() { Default(); }
  void OnSize(UINT, int, int) { Default(); }
  void OnKeyDown(UINT, UINT, UINT) { Default(); }
  void OnKillFocus(CWnd*) { Default(); }
  void OnSetFocus(CWnd*) { Default(); }
  void OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
  void OnDrawItem(int, DRAWITEMSTRUCT*) { Default(); }
  void OnMeasureItem(int, MEASUREITEMSTRUCT*) { Default(); }
  CBrush* OnCtlColor(CDC* dc, CWnd* control, UINT kind);

  // The C++ class of the object (for the driver's dump).
  std::string GetRuntimeClassName() const;
  // Controls that keep their own rows (not in the window underneath) show them to the
  // driver and let it choose one as a user would.
  struct DumpRow {
    std::u16string text;
    uintptr_t data = 0;
    std::u16string choice;  // the alternative chosen in the row's choice control, if any
  };
  virtual bool GetRowsForDriver(std::vector<DumpRow>* rows, int* selection, int* top) {
    (void)rows, (void)selection, (void)top;
    return false;
  }
  virtual bool SelectRowForDriver(int row) {
    (void)row;
    return false;
  }

 private:
  friend struct WindowImpl;
  friend LRESULT DispatchToObject(HWND, UINT, WPARAM, LPARAM);
  bool m_ownedByFramework = false;
  friend CWnd* AttachFrameworkObject(HWND hwnd);
  friend HWND CreateFrameworkWindow(WindowClass, std::u16string_view, DWORD, DWORD, const CRect&, HWND, int);
};

// Free forms for code that holds only handles.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
BOOL IsWindowHandle(HWND hwnd);

}  // namespace platform::ui
