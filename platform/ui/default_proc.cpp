// The default window procedure: what a window does with a message that its object's
// message map leaves alone. The window class answers first (buttons, lists ...); the
// rest is common to every window.
#include "platform/ui/qt_convert.h"
#include "platform/ui/screen_internal.h"
#include "platform/ui/window_record.h"

namespace platform::ui {

namespace {

// Plain windows: their owner paints them; with WS_BORDER they get a thin frame.
class GenericBehaviour : public ClassBehaviour {
 public:
  // Only the one-pixel black frame for WS_BORDER is drawn here; anything else a plain window shows
  // comes from its owner's painting.
  void Paint(WindowImpl* w, CDC& dc) override {
    if (w->style & WS_BORDER) {
      CRect r(0, 0, w->widget->width(), w->widget->height());
      CBrush black(RGB(0, 0, 0));
      dc.FrameRect(r, &black);
    }
  }
};

class DialogBehaviour : public GenericBehaviour {
 public:
  // WA_OpaquePaintEvent tells Qt the widget covers every pixel itself, so Qt does not clear it
  // before painting; for dialogs the WM_ERASEBKGND fill below provides that cover.
  QWidget* CreateWidget(WindowImpl* w, QWidget* parent) override {
    QWidget* q = GenericBehaviour::CreateWidget(w, parent);
    q->setAttribute(Qt::WA_OpaquePaintEvent);
    return q;
  }
};

}  // namespace

std::unique_ptr<ClassBehaviour> MakeGenericBehaviour() { return std::make_unique<GenericBehaviour>(); }
std::unique_ptr<ClassBehaviour> MakeDialogBehaviour() { return std::make_unique<DialogBehaviour>(); }

// A message that stands for a Qt event not yet forwarded counts as fromQt. If the class behaviour
// does not handle it, it goes back to Qt so Qt's own handling runs. Any other message gets the
// common handling in the switch.
LRESULT DefaultProc(HWND w, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!IsLive(w)) return 0;
  bool fromQt = w->qtEvent && !w->qtForwarded && message == w->qtMessage;
  if (message == WM_PAINT) {
    // A WM_PAINT sent outside a Qt paint event, or with no paint DC, draws nothing.
    if (!fromQt || !w->paintDC) return 0;
    if (w->behaviour->QtPaints()) {
      w->behaviour->PrepareQtPaint(w);
      ForwardQtEvent(w);
    } else {
      // Set before Paint, so that a later DefaultProc call for the same Qt event no longer counts
      // as fromQt and does not forward it to Qt as well.
      w->qtForwarded = true;
      w->behaviour->Paint(w, *w->paintDC);
    }
    return 0;
  }
  bool handled = false;
  LRESULT r = w->behaviour->Proc(w, message, wParam, lParam, &handled);
  if (handled) return r;
  if (fromQt) {
    ForwardQtEvent(w);
    return 0;
  }
  switch (message) {
    case WM_SETTEXT: {
      auto* text = reinterpret_cast<const char16_t*>(lParam);
      w->text = text ? std::u16string(text) : std::u16string();
      w->behaviour->TextChanged(w);
      if (w->widget) {
        // Only a window with no parent, shown where there is no top-level host, also has its text
        // set as the Qt window title.
        if (!w->parent && !TopLevelHost()) w->widget->setWindowTitle(ToQ(w->text));
        w->widget->update();
      }
      RefreshScreen();
      return TRUE;
    }
    case WM_SETFONT: {
      auto* font = reinterpret_cast<CFont*>(wParam);
      // A null or empty font leaves the window without one, and WM_GETFONT then returns 0; a
      // nonzero lParam also asks for a repaint.
      w->hasFont = font && !font->IsNull();
      w->font.m_data = font ? font->m_data : nullptr;
      w->behaviour->FontChanged(w);
      if (lParam && w->widget) w->widget->update();
      return 0;
    }
    case WM_GETFONT: return w->hasFont ? LRESULT(&w->font) : 0;
    case WM_SETICON: {
      // ICON_BIG uses slot 1 and any other wParam uses slot 0; the icon that was replaced is the
      // result.
      int slot = wParam == ICON_BIG ? 1 : 0;
      HICON old = w->icons[slot];
      w->icons[slot] = reinterpret_cast<HICON>(lParam);
      RefreshScreen();
      return LRESULT(old);
    }
    case WM_GETICON: return LRESULT(w->icons[wParam == ICON_BIG ? 1 : 0]);
    case WM_CLOSE:
      // Closing a dialog acts like pressing Cancel, so its message map (OnCancel by default)
      // decides how it ends; other windows are destroyed through their object.
      if (w->cls == WindowClass::Dialog)
        SendMessage(w, WM_COMMAND, MAKEWPARAM(IDCANCEL, 0), 0);
      else if (w->object)
        w->object->DestroyWindow();
      return 0;
    case WM_ERASEBKGND: {
      // Only dialogs fill their background, with the button-face colour; other windows return 0
      // and leave the area to their painting.
      if (w->cls != WindowClass::Dialog) return 0;
      auto* dc = reinterpret_cast<CDC*>(wParam);
      dc->FillRect(CRect(0, 0, w->EventWidget()->width(), w->EventWidget()->height()),
                   CBrush::GetSysColorBrush(COLOR_BTNFACE));
      return TRUE;
    }
    case WM_CTLCOLOR: {
      // wParam points to a DC and a CTLCOLOR kind laid out like this struct.
      struct Request {
        CDC* dc;
        UINT kind;
      };
      auto* req = reinterpret_cast<Request*>(wParam);
      // Edit fields and list boxes get window colours; every other kind gets button-face colours.
      // The brush handle of the matching colour is the result.
      if (req->kind == CTLCOLOR_EDIT || req->kind == CTLCOLOR_LISTBOX) {
        req->dc->SetBkColor(GetSysColor(COLOR_WINDOW));
        req->dc->SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
        return LRESULT(CBrush::GetSysColorBrush(COLOR_WINDOW));
      }
      req->dc->SetBkColor(GetSysColor(COLOR_BTNFACE));
      req->dc->SetTextColor(GetSysColor(COLOR_BTNTEXT));
      return LRESULT(CBrush::GetSysColorBrush(COLOR_BTNFACE));
    }
    default: return 0;
  }
}

}  // namespace platform::ui
