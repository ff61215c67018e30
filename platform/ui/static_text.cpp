// Static controls: text (left, centred, right, word-wrapped), icons and frames, painted
// over the brush their parent gives for them.
#include "platform/ui/controls.h"
#include "platform/ui/window_record.h"

namespace platform::ui {

namespace {

class StaticBehaviour : public ClassBehaviour {
 public:
  // Button down and double-click are swallowed. STN_CLICKED goes to the parent on button up, and
  // only with SS_NOTIFY and a release inside the control; coordinates are read as signed 16-bit,
  // so a release left of or above the control does not count.
  LRESULT Proc(WindowImpl* w, UINT msg, WPARAM, LPARAM lp, bool* handled) override {
    *handled = true;
    switch (msg) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK: return 0;
      case WM_LBUTTONUP:
        if ((w->style & SS_NOTIFY) && w->widget->rect().contains(int16_t(LOWORD(lp)), int16_t(HIWORD(lp))))
          NotifyParent(w, STN_CLICKED);
        return 0;
      default: *handled = false; return 0;
    }
  }

  void Paint(WindowImpl* w, CDC& dc) override {
    CRect r(0, 0, w->widget->width(), w->widget->height());
    DWORD type = w->style & SS_TYPEMASK;
    // An icon static draws icons[1] at its top-left corner, and a black frame draws only its
    // outline; neither fills the background or draws text.
    if (type == SS_ICON) {
      if (w->icons[1]) dc.DrawIcon(0, 0, w->icons[1]);
      return;
    }
    if (type == SS_BLACKFRAME) {
      CBrush black(RGB(0, 0, 0));
      dc.FrameRect(r, &black);
      return;
    }
    // The parent's brush for static controls, when it gives one, fills the whole control before
    // the text is drawn.
    if (const CBrush* brush = ControlColor(w, dc, CTLCOLOR_STATIC)) dc.FillRect(r, brush);
    if (w->style & SS_SUNKEN) dc.DrawEdge(&r, BDR_SUNKENOUTER, BF_RECT);
    UINT format = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
    if (type != SS_LEFTNOWORDWRAP) format |= DT_WORDBREAK;
    if (w->style & SS_NOPREFIX) format |= DT_NOPREFIX;
    // SS_CENTERIMAGE turns the text into one line centred vertically, dropping word wrap.
    if (w->style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_VCENTER | DT_SINGLELINE;
    COLORREF colour = w->widget->isEnabled() ? dc.GetTextColor() : GetSysColor(COLOR_GRAYTEXT);
    // Null is passed when the window has no font of its own. The previous font and text colour are
    // put back afterwards, so the DC is left as it was given.
    CFont* old = dc.SelectObject(w->hasFont ? &w->font : nullptr);
    COLORREF oldColour = dc.SetTextColor(colour);
    dc.DrawText(w->text, &r, format);
    dc.SetTextColor(oldColour);
    dc.SelectObject(old);
  }
};

}  // namespace

std::unique_ptr<ClassBehaviour> MakeStaticBehaviour() { return std::make_unique<StaticBehaviour>(); }

HICON CStatic::SetIcon(HICON icon) { return CWnd::SetIcon(icon, TRUE); }

}  // namespace platform::ui
