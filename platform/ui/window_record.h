// Inside the windows: the record behind a window handle, the behaviour of its window class,
// and what the framework's files do with them. Only platform/ui includes this header.
#pragma once

#include <QEvent>
#include <QFont>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/gdi.h"
#include "platform/ui/window.h"

namespace platform::ui {

// The per-class behaviour of a window: makes its Qt widget, paints it when the framework
// paints it, answers its class's messages.
struct WindowImpl;
class ClassBehaviour {
 public:
  virtual ~ClassBehaviour() = default;
  // A plain widget that takes no focus; its owner paints it.
  virtual QWidget* CreateWidget(WindowImpl* w, QWidget* parent);
  // The widget that receives paint and pointer events (a scroll area's viewport).
  virtual QWidget* EventWidget(WindowImpl* w);
  // True when Qt paints the control (WM_PAINT's default forwards the paint to Qt).
  virtual bool QtPaints() const { return false; }
  virtual void Paint(WindowImpl*, CDC&) {}
  // Before Qt paints the control: colours asked from the parent go into its palette.
  virtual void PrepareQtPaint(WindowImpl*) {}
  // The geometry the control really takes for a requested one (a combo box keeps its height).
  virtual QRect FitGeometry(WindowImpl*, QRect r) { return r; }
  // Class messages; *handled false when the message is not the class's.
  virtual LRESULT Proc(WindowImpl*, UINT, WPARAM, LPARAM, bool* handled) {
    *handled = false;
    return 0;
  }
  virtual void TextChanged(WindowImpl*) {}
  virtual std::u16string Text(WindowImpl* w);
  virtual void FontChanged(WindowImpl*) {}
  virtual void StyleChanged(WindowImpl*) {}
  virtual void EnableChanged(WindowImpl*) {}
  virtual bool Checked(WindowImpl*) { return false; }
  // Rows of lists for the driver: text, item data; selection and top row.
  struct Row {
    std::u16string text;
    uintptr_t data = 0;
  };
  virtual bool Rows(WindowImpl*, std::vector<Row>*, int* selection, int* top) {
    (void)selection, (void)top;
    return false;
  }
  // Selects a row as a user's choice would (driver's select command); false when not a list.
  virtual bool UserSelect(WindowImpl*, int) { return false; }
};

struct WindowImpl {
  QPointer<QWidget> widget;
  CWnd* object = nullptr;
  std::unique_ptr<CWnd> frameworkObject;  // the object of a window no app class has taken
  WindowClass cls = WindowClass::Generic;
  std::unique_ptr<ClassBehaviour> behaviour;
  DWORD style = 0;
  DWORD exStyle = 0;
  int id = 0;
  uintptr_t userData = 0;
  HWND parent = nullptr;
  HWND owner = nullptr;
  std::vector<HWND> children;  // creation order
  std::u16string text;
  CFont font;  // shares the handle set with WM_SETFONT
  bool hasFont = false;
  HICON icons[2] = {nullptr, nullptr};
  bool destroyed = false;
  bool menuBarShown = false;
  int defaultId = 0;           // a dialog's default push button (Return presses it); 0: IDOK
  bool inputDisabled = false;  // a disabled top-level window (it keeps its look)
  HWND lastFocus = nullptr;    // a top-level window: its control that had the focus when it was left

  // The Qt event being translated into a message, for its default handling.
  QEvent* qtEvent = nullptr;
  QObject* qtTarget = nullptr;
  UINT qtMessage = 0;
  bool qtForwarded = false;
  bool forwarding = false;
  CDC* paintDC = nullptr;

  // The message being handled now (for Default()).
  struct Current {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
  } current;

  QWidget* EventWidget() { return behaviour->EventWidget(this); }
  QFont QtFont() const;
};

// A window whose object belongs to the framework until an application class subclasses it.
HWND CreateFrameworkWindow(WindowClass cls, std::u16string_view text, DWORD style, DWORD exStyle, const CRect& r,
                           HWND parent, int id);
bool IsLive(HWND hwnd);
// Frees what windows destroyed since the event loop last ran still hold (their records and
// widgets are deleted from the loop), for the window system's shutdown.
void FreeDestroyedWindows();
HWND HandleOf(const QWidget* widget);
// False for a widget inside a disabled top-level window (a modal dialog's owner).
bool TakesInput(const QWidget* widget);
// The window class behaviour's default procedure and the framework's default handling.
LRESULT DefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Lets Qt handle the event being translated now (the default handling of a native message).
void ForwardQtEvent(HWND hwnd);
// Sends WM_COMMAND with a notification code from a control to its parent.
void NotifyParent(HWND control, UINT code);
// Asks the parent for the control's colours; returns the brush (null: none) and sets dc colours.
const CBrush* ControlColor(HWND control, CDC& dc, UINT kind);

}  // namespace platform::ui
