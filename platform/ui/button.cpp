// Buttons: push, default push, check boxes, radio buttons (automatic groups), group boxes
// and owner-drawn buttons, drawn the handheld's way.
#include "platform/ui/controls.h"
#include "platform/ui/gdi_data.h"
#include "platform/ui/window_record.h"

namespace platform::ui {

namespace {

// The window's text drawn with the window's font, by flags of DrawText.
void DrawWindowText(WindowImpl* w, CDC& dc, CRect r, UINT format, COLORREF colour) {
  // Each setting changed here (font, background mode, text colour) is put back afterwards in
  // reverse order, so the caller's DC ends as it started.
  CFont* old = dc.SelectObject(w->hasFont ? &w->font : nullptr);
  int oldMode = dc.SetBkMode(TRANSPARENT);
  COLORREF oldColour = dc.SetTextColor(colour);
  dc.DrawText(w->text, &r, format);
  dc.SetTextColor(oldColour);
  dc.SetBkMode(oldMode);
  dc.SelectObject(old);
}

// One object per button window holds its check state, its pressed look and whether a mouse press
// is being tracked. Proc handles the messages and Paint draws according to the button type.
class ButtonBehaviour : public ClassBehaviour {
 public:
  bool Checked(WindowImpl*) override { return m_check == BST_CHECKED; }

  // Button messages and mouse and keyboard input. Any other message, and any key other than space,
  // is reported unhandled so that default processing runs.
  LRESULT Proc(WindowImpl* w, UINT msg, WPARAM wp, LPARAM lp, bool* handled) override {
    *handled = true;
    switch (msg) {
      case BM_GETCHECK: return m_check;
      case BM_SETCHECK:
        // Redraws only when the value actually changes.
        if (m_check != UINT(wp)) {
          m_check = UINT(wp);
          w->widget->update();
        }
        return 0;
      // The check state, plus BST_PUSHED while the button is held down.
      case BM_GETSTATE: return m_check | (m_pushed ? UINT(BST_PUSHED) : 0u);
      case BM_SETSTATE:
        if (m_pushed != (wp != 0)) {
          m_pushed = wp != 0;
          w->widget->update();
        }
        return 0;
      case BM_SETSTYLE:
        // Only the low 16 bits, the button style, are replaced, so the window style bits in the
        // high word stay. lp is the redraw flag that CButton::SetButtonStyle passes.
        w->style = (w->style & ~0xFFFFu) | (DWORD(wp) & 0xFFFFu);
        if (lp) w->widget->update();
        return 0;
      case BM_CLICK: Click(w); return 0;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        // Group boxes and disabled buttons ignore presses. Otherwise the button captures the mouse
        // so that it still gets the release when the pointer leaves it.
        if (Type(w) == BS_GROUPBOX || !w->widget->isEnabled()) return 0;
        m_tracking = true;
        m_pushed = true;
        if (w->object) w->object->SetCapture();
        w->widget->repaint();
        return 0;
      case WM_MOUSEMOVE:
        if (m_tracking) {
          // Coordinates are read as signed 16-bit values, so points left of or above the button
          // stay negative and count as outside. Leaving the button lifts it, and coming back
          // presses it again.
          bool inside = w->widget->rect().contains(int16_t(LOWORD(lp)), int16_t(HIWORD(lp)));
          if (inside != m_pushed) {
            m_pushed = inside;
            w->widget->update();
          }
        }
        return 0;
      case WM_LBUTTONUP: {
        // A release with no press begun on this button is ignored.
        if (!m_tracking) return 0;
        m_tracking = false;
        bool inside = w->widget->rect().contains(int16_t(LOWORD(lp)), int16_t(HIWORD(lp)));
        m_pushed = false;
        if (CWnd::GetCapture() == w->object) CWnd::ReleaseCapture();
        // The redraw and the click happen only while IsLive(w) holds. The click fires only when
        // the release falls inside the button.
        if (IsLive(w)) w->widget->update();
        if (inside && IsLive(w)) Click(w);
        return 0;
      }
      case WM_KEYDOWN:
        // Space clicks at once, on key down.
        if (wp == VK_SPACE) {
          Click(w);
          return 0;
        }
        break;
      default: break;
    }
    *handled = false;
    return 0;
  }

  void Paint(WindowImpl* w, CDC& dc) override {
    CRect r(0, 0, w->widget->width(), w->widget->height());
    UINT type = Type(w);
    // Owner-drawn buttons paint nothing themselves. The parent gets WM_DRAWITEM with the whole
    // rectangle and the pressed, disabled and checked states, and CButton::OnChildNotify passes
    // that on to DrawItem.
    if (type == BS_OWNERDRAW) {
      DRAWITEMSTRUCT dis;
      dis.CtlType = ODT_BUTTON;
      dis.CtlID = UINT(w->id);
      dis.itemAction = ODA_DRAWENTIRE;
      dis.itemState = (m_pushed ? UINT(ODS_SELECTED) : 0u) | (w->widget->isEnabled() ? 0u : UINT(ODS_DISABLED)) |
                      (m_check == BST_CHECKED ? UINT(ODS_CHECKED) : 0u);
      dis.hwndItem = w;
      dis.pDC = &dc;
      dis.rcItem = r;
      if (w->parent) SendMessage(w->parent, WM_DRAWITEM, WPARAM(w->id), LPARAM(&dis));
      return;
    }
    bool enabled = w->widget->isEnabled();
    COLORREF textColour = enabled ? GetSysColor(COLOR_BTNTEXT) : GetSysColor(COLOR_GRAYTEXT);
    // Push buttons and push-like buttons get a black frame and a raised bevel, or a sunken bevel
    // when pressed or checked. When the button is down, the text moves one pixel right and down.
    if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || (w->style & BS_PUSHLIKE)) {
      bool down = m_pushed || m_check == BST_CHECKED;
      dc.FillSolidRect(r, GetSysColor(COLOR_BTNFACE));
      CBrush frame(RGB(0, 0, 0));
      dc.FrameRect(r, &frame);
      CRect inner = r;
      inner.DeflateRect(1, 1);
      if (down)
        dc.Draw3dRect(inner, RGB(128, 128, 128), GetSysColor(COLOR_BTNFACE));
      else
        dc.Draw3dRect(inner, RGB(255, 255, 255), RGB(128, 128, 128));
      if (down) inner.OffsetRect(1, 1);
      DrawWindowText(w, dc, inner, DT_CENTER | DT_VCENTER | DT_SINGLELINE, textColour);
      return;
    }
    // Check boxes, radio buttons and group boxes sit on the parent's colours.
    if (const CBrush* brush = ControlColor(w, dc, CTLCOLOR_BTN)) dc.FillRect(r, brush);
    // Enabled text uses whatever colour the DC holds after ControlColor; disabled text is grey.
    textColour = enabled ? dc.GetTextColor() : GetSysColor(COLOR_GRAYTEXT);
    QPainter* p = PainterOf(dc);
    if (type == BS_GROUPBOX) {
      // The frame starts half a text line down so its top edge runs through the caption. The strip
      // from x=6 to 2 pixels past the text is refilled with the control colour to break the line,
      // and the text is drawn from x=8.
      int th = dc.GetTextHeight();
      QRect box(0, th / 2, r.Width() - 1, r.Height() - th / 2 - 1);
      p->setPen(QColor(128, 128, 128));
      p->setBrush(Qt::NoBrush);
      p->drawRect(box);
      CDC& d = dc;
      CFont* old = d.SelectObject(w->hasFont ? &w->font : nullptr);
      CSize ext = d.GetTextExtent(w->text);
      d.SelectObject(old);
      dc.FillRect(CRect(6, 0, 10 + ext.cx, th), ControlColor(w, dc, CTLCOLOR_BTN));
      DrawWindowText(w, dc, CRect(8, 0, r.Width(), th), DT_LEFT | DT_SINGLELINE, textColour);
      return;
    }
    // A 13-pixel box centred vertically: for example, a 21-pixel-high button puts its top at
    // (21-13)/2 = 4.
    int box = 13;
    int top = (r.Height() - box) / 2;
    bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    p->save();
    p->setRenderHint(QPainter::Antialiasing, radio);
    QRect b(0, top, box - 1, box - 1);
    p->setPen(QColor(0, 0, 0));
    p->setBrush(enabled ? QColor(255, 255, 255) : QColor(214, 211, 206));
    if (radio)
      p->drawEllipse(QRectF(b).adjusted(0.5, 0.5, 0, 0));
    else
      p->drawRect(b);
    // While the button is pressed but unchecked, the mark shows in grey as a preview. A checked
    // button shows it in black.
    if (m_check == BST_CHECKED || m_pushed) {
      QColor mark = m_pushed && m_check != BST_CHECKED ? QColor(160, 160, 160) : QColor(0, 0, 0);
      if (radio) {
        p->setPen(Qt::NoPen);
        p->setBrush(mark);
        p->drawEllipse(QRectF(b).adjusted(3.5, 3.5, -3, -3));
      } else {
        QPen pen(mark, 2);
        p->setPen(pen);
        p->drawPolyline(QPolygon({QPoint(3, top + 6), QPoint(5, top + 9), QPoint(10, top + 3)}));
      }
    }
    p->restore();
    // The label starts 4 pixels to the right of the box.
    DrawWindowText(w, dc, CRect(box + 4, 0, r.Width(), r.Height()), DT_LEFT | DT_VCENTER | DT_SINGLELINE, textColour);
  }

 private:
  static UINT Type(WindowImpl* w) { return w->style & BS_TYPEMASK; }

  // Automatic types change their own state before BN_CLICKED goes to the parent. Plain check boxes
  // and radio buttons only notify, so the parent must set their state.
  void Click(WindowImpl* w) {
    UINT type = Type(w);
    if (type == BS_AUTOCHECKBOX) {
      m_check = m_check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
      w->widget->update();
    } else if (type == BS_AUTO3STATE) {
      // Cycles unchecked, checked, indeterminate and back again: 0, 1, 2, 0.
      m_check = (m_check + 1) % 3;
      w->widget->update();
    } else if (type == BS_AUTORADIOBUTTON) {
      CheckInGroup(w);
    }
    NotifyParent(w, BN_CLICKED);
  }

  // An automatic radio button unchecks the other radio buttons of its group.
  void CheckInGroup(WindowImpl* w) {
    m_check = BST_CHECKED;
    w->widget->update();
    if (!w->parent) return;
    auto& sib = w->parent->children;
    // The group runs from the nearest sibling at or before this button that has WS_GROUP, or from
    // the first child if none has it. It ends just before the next sibling with WS_GROUP.
    auto it = std::find(sib.begin(), sib.end(), w);
    if (it == sib.end()) return;
    auto first = it;
    while (first != sib.begin() && !((*first)->style & WS_GROUP)) --first;
    for (auto k = first; k != sib.end(); ++k) {
      if (k != first && ((*k)->style & WS_GROUP)) break;
      HWND o = *k;
      UINT t = o->style & BS_TYPEMASK;
      // Only other button windows of a radio type are unchecked. This is done by message, so each
      // one redraws itself; other controls inside the group are skipped.
      if (o != w && o->cls == WindowClass::Button && (t == BS_AUTORADIOBUTTON || t == BS_RADIOBUTTON))
        SendMessage(o, BM_SETCHECK, BST_UNCHECKED);
    }
  }

  // Holds whatever value BM_SETCHECK was given; only BST_CHECKED draws a mark or a sunken look.
  UINT m_check = BST_UNCHECKED;
  bool m_pushed = false;
  // True from a press on the button until its release.
  bool m_tracking = false;
};

}  // namespace

std::unique_ptr<ClassBehaviour> MakeButtonBehaviour() { return std::make_unique<ButtonBehaviour>(); }

void CButton::SetButtonStyle(UINT style, BOOL redraw) { SendMessage(BM_SETSTYLE, style, redraw); }

BOOL CButton::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  // Only WM_DRAWITEM is taken over. It is marked handled by returning TRUE with a result of TRUE.
  if (message != WM_DRAWITEM) return CWnd::OnChildNotify(message, wParam, lParam, result);
  DrawItem(reinterpret_cast<DRAWITEMSTRUCT*>(lParam));
  *result = TRUE;
  return TRUE;
}

// All four bitmaps are released first. If the normal bitmap fails, the call returns FALSE at once;
// if an optional one fails, the rest still load but FALSE is returned. An id of 0 leaves that
// bitmap empty.
BOOL CBitmapButton::LoadBitmaps(UINT normal, UINT selected, UINT focus, UINT disabled) {
  m_bitmap.DeleteObject();
  m_bitmapSel.DeleteObject();
  m_bitmapFocus.DeleteObject();
  m_bitmapDisabled.DeleteObject();
  if (!m_bitmap.LoadBitmap(normal)) return FALSE;
  BOOL ok = TRUE;
  if (selected && !m_bitmapSel.LoadBitmap(selected)) ok = FALSE;
  if (focus && !m_bitmapFocus.LoadBitmap(focus)) ok = FALSE;
  if (disabled && !m_bitmapDisabled.LoadBitmap(disabled)) ok = FALSE;
  return ok;
}

void CBitmapButton::DrawItem(DRAWITEMSTRUCT* dis) {
  const CBitmap* bmp = &m_bitmap;
  // Priority is pressed, then focused, then disabled, each used only if it was loaded; otherwise
  // the normal bitmap is used. It is drawn unscaled at the item's top-left corner.
  if ((dis->itemState & ODS_SELECTED) && !m_bitmapSel.IsNull())
    bmp = &m_bitmapSel;
  else if ((dis->itemState & ODS_FOCUS) && !m_bitmapFocus.IsNull())
    bmp = &m_bitmapFocus;
  else if ((dis->itemState & ODS_DISABLED) && !m_bitmapDisabled.IsNull())
    bmp = &m_bitmapDisabled;
  dis->pDC->DrawBitmap(dis->rcItem.left, dis->rcItem.top, bmp);
}

}  // namespace platform::ui
