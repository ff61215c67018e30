// Toolbars drawn the handheld's way: flat buttons over the parent's background, sunken
// when pressed, greyed when disabled; a checked button is framed in the highlight colour.
#include "platform/ui/toolbar.h"

#include <QFontMetrics>
#include <algorithm>
#include <map>

#include "platform/ui/gdi_data.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/resources_internal.h"
#include "platform/ui/window_record.h"

namespace platform::ui {

namespace {

// Private messages between the CToolBar methods and the behaviour, numbered one after another from
// TBM_LOAD.
enum : UINT {
  TBM_LOAD = WM_USER + 0x7E0,  // lParam: the resource id
  TBM_COUNT,
  TBM_COMMANDTOINDEX,
  TBM_GETID,
  TBM_GETSTYLE,
  TBM_SETSTYLE,
  TBM_SETINFO,  // wParam: index, lParam: pointer to {id, style}
  TBM_GETRECT,
  TBM_SETSTATE,  // wParam: id, lParam: state
  TBM_GETSTATE,
  TBM_LAYOUT,   // lParam: CSize* out
  TBM_SETTEXT,  // wParam: index, lParam: const std::u16string*
};

// Padding added to a button's picture and caption, the margin around the row of buttons, and the
// width of a separator. A 16 × 15 picture without a caption makes a 23 × 22 button.
constexpr int kPadX = 7, kPadY = 7, kBorder = 2, kSeparator = 8;
// The look of check buttons: the checked one framed and tinted, the others faded.
constexpr int kCheckedFrame = 2, kCheckedFaceAlpha = 56;
constexpr qreal kMutedOpacity = 0.6;

// A registered toolbar: the size of each picture in its bitmap strip, and one command id per
// button, with 0 for a separator.
struct ToolBarResource {
  int imageWidth = 0;
  int imageHeight = 0;
  std::vector<UINT> commands;
};

std::map<UINT, ToolBarResource>& ToolBarResources() {
  static std::map<UINT, ToolBarResource> resources;
  return resources;
}

struct Button {
  UINT id = 0;
  UINT style = TBBS_BUTTON;
  UINT state = TBSTATE_ENABLED;
  // The button's index into m_images: -1 for separators, and for any button drawn with no picture.
  int image = -1;
  QString text;  // caption under the picture
};

class ToolBarBehaviour : public ClassBehaviour {
 public:
  // Each button becomes a row of its id followed by its state words, for example "100 checked
  // disabled", with the id as the row's value; nothing is selected.
  bool Rows(WindowImpl*, std::vector<Row>* rows, int* selection, int* top) override {
    for (const Button& b : m_buttons) {
      std::u16string text = FromQ(QString::number(b.id));
      if (b.state & TBSTATE_CHECKED) text += u" checked";
      if (b.state & TBSTATE_PRESSED) text += u" pressed";
      if (!(b.state & TBSTATE_ENABLED)) text += u" disabled";
      if (b.state & TBSTATE_HIDDEN) text += u" hidden";
      rows->push_back({text, b.id});
    }
    *selection = -1;
    *top = 0;
    return true;
  }

  LRESULT Proc(WindowImpl* w, UINT msg, WPARAM wp, LPARAM lp, bool* handled) override {
    *handled = true;
    // For most messages wParam is a button index; TBM_COMMANDTOINDEX, TBM_SETSTATE and
    // TBM_GETSTATE read it as a command id instead.
    int index = int(wp);
    bool valid = index >= 0 && index < int(m_buttons.size());
    switch (msg) {
      case TBM_LOAD: return Load(UINT(lp));
      case TBM_COUNT: return LRESULT(m_buttons.size());
      case TBM_COMMANDTOINDEX: return IndexOf(UINT(wp));
      case TBM_GETID: return valid ? m_buttons[size_t(index)].id : 0;
      case TBM_GETSTYLE: return valid ? m_buttons[size_t(index)].style : 0;
      case TBM_SETSTYLE:
        if (valid) m_buttons[size_t(index)].style = UINT(lp);
        // The repaint is requested even when the index is out of range.
        Changed(w);
        return 0;
      case TBM_SETINFO:
        if (valid) {
          auto* info = reinterpret_cast<const UINT*>(lp);
          m_buttons[size_t(index)].id = info[0];
          m_buttons[size_t(index)].style = info[1];
        }
        Changed(w);
        return 0;
      // An index out of range gives an empty rectangle and a result of 0.
      case TBM_GETRECT: *reinterpret_cast<CRect*>(lp) = valid ? ItemRect(index) : CRect(); return valid;
      case TBM_SETSTATE: {
        int i = IndexOf(UINT(wp));
        // The first button with that id that is not a separator is the one changed.
        if (i < 0) return FALSE;
        m_buttons[size_t(i)].state = UINT(lp);
        Changed(w);
        return TRUE;
      }
      case TBM_GETSTATE: {
        int i = IndexOf(UINT(wp));
        // -1 marks an unknown id; ChangeState depends on it.
        return i < 0 ? -1 : LRESULT(m_buttons[size_t(i)].state);
      }
      case TBM_LAYOUT: *reinterpret_cast<CSize*>(lp) = Layout(w); return 0;
      case TBM_SETTEXT:
        if (valid) {
          m_buttons[size_t(index)].text = ToQ(*reinterpret_cast<const std::u16string*>(lp));
          QFontMetrics metrics(w->widget->font());
          // The caption size is rebuilt from every caption, so the widest one sets the width; the
          // height is one line when any caption exists and 0 otherwise. Every button grows to
          // match, but the window is not resized here.
          m_textSize = QSize(0, 0);
          for (const Button& b : m_buttons)
            if (!b.text.isEmpty())
              m_textSize = QSize(std::max(m_textSize.width(), metrics.horizontalAdvance(b.text)), metrics.height());
        }
        Changed(w);
        return valid;
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
        // Only a visible, enabled button that is not a separator can be pressed. Capturing the
        // mouse lets the release arrive even outside the toolbar.
        m_tracking = HitTest(CPoint(int16_t(LOWORD(lp)), int16_t(HIWORD(lp))));
        if (m_tracking >= 0) {
          m_buttons[size_t(m_tracking)].state |= TBSTATE_PRESSED;
          if (w->object) w->object->SetCapture();
          w->widget->repaint();
        }
        return 0;
      case WM_LBUTTONUP: {
        int i = m_tracking;
        m_tracking = -1;
        if (i < 0) return 0;
        if (CWnd::GetCapture() == w->object) CWnd::ReleaseCapture();
        m_buttons[size_t(i)].state &= ~TBSTATE_PRESSED;
        // The button counts as clicked only when the release lands on the same button it was
        // pressed on; otherwise it is just repainted unpressed.
        bool inside = HitTest(CPoint(int16_t(LOWORD(lp)), int16_t(HIWORD(lp)))) == i;
        if (inside)
          Click(w, i);
        else
          w->widget->update();
        return 0;
      }
      // Moves are ignored, so a pressed button keeps its look when the pointer slides off it.
      case WM_MOUSEMOVE: return 0;
      default: *handled = false; return 0;
    }
  }

  void Paint(WindowImpl* w, CDC& dc) override {
    QPainter* p = PainterOf(dc);
    const int width = w->widget->width(), height = w->widget->height();
    // With TBSTYLE_TRANSPARENT the parent's background shows through.
    if (!(w->style & TBSTYLE_TRANSPARENT)) p->fillRect(0, 0, width, height, ToQColor(GetSysColor(COLOR_BTNFACE)));
    if (w->style & CBRS_BORDER_TOP) {
      p->fillRect(0, 0, width, 1, QColor(128, 128, 128));
      p->fillRect(0, 1, width, 1, Qt::white);
    }
    if (w->style & CBRS_BORDER_BOTTOM) {
      p->fillRect(0, height - 2, width, 1, QColor(128, 128, 128));
      p->fillRect(0, height - 1, width, 1, Qt::white);
    }
    for (size_t i = 0; i < m_buttons.size(); ++i) {
      const Button& b = m_buttons[i];
      // Hidden buttons and separators are not drawn; a separator leaves only its gap.
      if ((b.state & TBSTATE_HIDDEN) || (b.style & TBBS_SEPARATOR)) continue;
      QRect r = ToQRect(ItemRect(int(i)));
      const bool checked = b.state & TBSTATE_CHECKED, down = b.state & TBSTATE_PRESSED;
      if (checked) DrawChecked(*p, r);
      // A pressed button is drawn sunken. A raised edge appears only on toolbars without
      // TBSTYLE_FLAT, and never on a checked button.
      if (down)
        DrawEdgeRect(*p, r, true);
      else if (!checked && !(w->style & TBSTYLE_FLAT))
        DrawEdgeRect(*p, r, false);
      if (b.image < 0 || b.image >= int(m_images.size())) continue;
      QImage img = m_images[size_t(b.image)];
      if (!(b.state & TBSTATE_ENABLED)) img = Greyed(img);
      const int shift = down ? 1 : 0;
      // The picture is centred in the part of the button above the caption and moved 1 pixel right
      // and down while pressed. A 23 × 22 button with a 16 × 15 picture and no caption puts it at
      // (left + 3, top + 3).
      QPoint at(r.left() + (r.width() - img.width()) / 2 + shift,
                r.top() + (r.height() - m_textSize.height() - img.height()) / 2 + shift);
      // Unchecked check buttons step back, so that the checked one reads at a glance.
      const bool muted = (b.style & TBBS_CHECKBOX) && !checked && !down;
      if (muted) p->setOpacity(kMutedOpacity);
      p->drawImage(at, img);
      if (muted) p->setOpacity(1.0);
      if (!b.text.isEmpty()) {
        p->setPen(b.state & TBSTATE_ENABLED ? Qt::black : Qt::gray);
        p->setFont(w->widget->font());
        QRect textRect(r.left() + shift, at.y() + img.height(), r.width(), m_textSize.height());
        p->drawText(textRect, Qt::AlignHCenter | Qt::AlignTop, b.text);
      }
    }
  }

 private:
  // Separators are skipped, since they would otherwise match id 0.
  int IndexOf(UINT id) const {
    for (size_t i = 0; i < m_buttons.size(); ++i)
      if (m_buttons[i].id == id && !(m_buttons[i].style & TBBS_SEPARATOR)) return int(i);
    return -1;
  }

  // The toolbar needs both its registration and a bitmap of the same id; without them it returns
  // FALSE and the buttons stay as they were. The strip is cut from the left into pieces of the
  // registered picture width, and a narrower piece left at the end is dropped.
  BOOL Load(UINT resource) {
    auto it = ToolBarResources().find(resource);
    QImage strip;
    if (it == ToolBarResources().end() || !LoadBitmapImage(resource, &strip)) return FALSE;
    m_imageSize = QSize(it->second.imageWidth, it->second.imageHeight);
    m_images.clear();
    strip = strip.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Light grey is the toolbar pictures' transparent colour.
    for (int y = 0; y < strip.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(strip.scanLine(y));
      for (int x = 0; x < strip.width(); ++x)
        if (line[x] == qRgb(192, 192, 192)) line[x] = 0;
    }
    for (int x = 0; x + m_imageSize.width() <= strip.width(); x += m_imageSize.width())
      m_images.push_back(strip.copy(x, 0, m_imageSize.width(), m_imageSize.height()));
    m_buttons.clear();
    // Pictures go, in order, to the buttons that are not separators: commands {100, 0, 101} give
    // images 0, none and 1.
    int image = 0;
    for (UINT id : it->second.commands) {
      Button b;
      b.id = id;
      if (id == 0)
        b.style = TBBS_SEPARATOR;
      else
        b.image = image++;
      m_buttons.push_back(b);
    }
    return TRUE;
  }

  // A checked button: a light face of the highlight colour inside a frame of it.
  static void DrawChecked(QPainter& p, const QRect& r) {
    const QColor highlight = ToQColor(GetSysColor(COLOR_HIGHLIGHT));
    QColor face = highlight;
    face.setAlpha(kCheckedFaceAlpha);
    p.save();
    p.setPen(QPen(highlight, kCheckedFrame, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(face);
    // Inset by half the pen width so that the 2-pixel frame stays inside the button's rectangle.
    const qreal inset = kCheckedFrame / 2.0;
    p.drawRect(QRectF(r).adjusted(inset, inset, -inset, -inset));
    p.restore();
  }

  // Each pixel becomes a grey between 128 and 255 at half its alpha: an opaque black pixel becomes
  // grey 128 with alpha 127. Converting out of premultiplied first lets qRgba write plain colour
  // values.
  static QImage Greyed(const QImage& src) {
    QImage out = src.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
      auto* line = reinterpret_cast<QRgb*>(out.scanLine(y));
      for (int x = 0; x < out.width(); ++x) {
        int g = 128 + qGray(line[x]) / 2;
        line[x] = qRgba(g, g, g, qAlpha(line[x]) / 2);
      }
    }
    return out;
  }

  // All buttons share one size: the wider of picture and caption, plus padding, by the picture's
  // height plus the caption's.
  QSize ButtonSize() const {
    return QSize(std::max(m_imageSize.width(), m_textSize.width()) + kPadX,
                 m_imageSize.height() + m_textSize.height() + kPadY);
  }

  // Walks the buttons in order, adding up their widths; hidden buttons take no width, and an index
  // out of range gives an empty rectangle. With 23-pixel buttons, the third button after a button
  // and a separator starts at 2 + 23 + 8 = 33.
  CRect ItemRect(int index) const {
    int x = kBorder;
    for (int i = 0; i < int(m_buttons.size()); ++i) {
      const Button& b = m_buttons[size_t(i)];
      int w = (b.state & TBSTATE_HIDDEN) ? 0 : (b.style & TBBS_SEPARATOR) ? kSeparator : ButtonSize().width();
      if (i == index) return CRect(x, kBorder, x + w, kBorder + ButtonSize().height());
      x += w;
    }
    return {};
  }

  // Disabled, hidden and separator buttons never match, so they can't be pressed.
  int HitTest(CPoint p) const {
    for (int i = 0; i < int(m_buttons.size()); ++i) {
      const Button& b = m_buttons[size_t(i)];
      if ((b.state & TBSTATE_HIDDEN) || (b.style & TBBS_SEPARATOR) || !(b.state & TBSTATE_ENABLED)) continue;
      if (ItemRect(i).PtInRect(p)) return i;
    }
    return -1;
  }

  // The sum of every button's width plus the margin on both sides, by one button's height plus
  // both margins.
  CSize Layout(WindowImpl*) const {
    int width = 2 * kBorder;
    for (int i = 0; i < int(m_buttons.size()); ++i) width += ItemRect(i).Width();
    return CSize(width, ButtonSize().height() + 2 * kBorder);
  }

  void Changed(WindowImpl* w) { w->widget->update(); }

  // A check button toggles; in a group, the tapped one is checked and the others not.
  void Click(WindowImpl* w, int index) {
    Button& b = m_buttons[size_t(index)];
    if (b.style & TBBS_CHECKBOX) {
      if (b.style & TBBS_GROUP) {
        int first = index, last = index;
        while (first > 0 && (m_buttons[size_t(first) - 1].style & TBBS_CHECKGROUP) == TBBS_CHECKGROUP) --first;
        while (last + 1 < int(m_buttons.size()) &&
               (m_buttons[size_t(last) + 1].style & TBBS_CHECKGROUP) == TBBS_CHECKGROUP)
          ++last;
        for (int k = first; k <= last; ++k) m_buttons[size_t(k)].state &= ~TBSTATE_CHECKED;
        b.state |= TBSTATE_CHECKED;
      } else {
        b.state ^= TBSTATE_CHECKED;
      }
    }
    w->widget->update();
    HWND target = w->parent ? w->parent : w->owner;
    if (target) SendMessage(target, WM_COMMAND, MAKEWPARAM(b.id, 0), LPARAM(w));
  }

  std::vector<Button> m_buttons;
  std::vector<QImage> m_images;
  QSize m_imageSize{16, 15};
  QSize m_textSize{0, 0};  // the widest caption and the line height; 0 without captions
  int m_tracking = -1;
};

}  // namespace

std::unique_ptr<ClassBehaviour> MakeToolBarBehaviour() { return std::make_unique<ToolBarBehaviour>(); }

void RegisterToolBarResource(UINT id, int imageWidth, int imageHeight, std::vector<UINT> commands) {
  // Registering the same id again replaces the earlier toolbar.
  ToolBarResources()[id] = ToolBarResource{imageWidth, imageHeight, std::move(commands)};
}

BOOL CToolBar::CreateEx(CWnd* parent, DWORD barStyle, DWORD style, UINT id) {
  if (!parent) return FALSE;
  // The bar is created 0 × 0; LoadToolBar gives it its size.
  return CWnd::CreateEx(0, WindowClass::ToolBar, u"", style | WS_CHILD | barStyle, CRect(0, 0, 0, 0), parent, int(id));
}

BOOL CToolBar::LoadToolBar(UINT resourceId) {
  if (!SendMessage(TBM_LOAD, 0, LPARAM(resourceId))) return FALSE;
  CSize s = CalcFixedLayout();
  // The bar keeps its position and takes the size of its buttons.
  SetWindowPos(ZOrder::Top, 0, 0, s.cx, s.cy, SWP_NOMOVE | SWP_NOZORDER);
  return TRUE;
}

int CToolBar::GetCount() { return int(SendMessage(TBM_COUNT)); }
int CToolBar::CommandToIndex(UINT id) { return int(SendMessage(TBM_COMMANDTOINDEX, id)); }
UINT CToolBar::GetItemID(int index) { return UINT(SendMessage(TBM_GETID, WPARAM(index))); }
UINT CToolBar::GetButtonStyle(int index) { return UINT(SendMessage(TBM_GETSTYLE, WPARAM(index))); }
void CToolBar::SetButtonStyle(int index, UINT style) { SendMessage(TBM_SETSTYLE, WPARAM(index), LPARAM(style)); }
void CToolBar::SetButtonInfo(int index, UINT id, UINT style) {
  UINT info[2] = {id, style};
  // The behaviour reads the id and then the style from this two-element array.
  SendMessage(TBM_SETINFO, WPARAM(index), LPARAM(info));
}
void CToolBar::SetButtonText(int index, std::u16string_view text) {
  // The message carries a pointer to a std::u16string, so the view is copied into one first.
  std::u16string copy(text);
  SendMessage(TBM_SETTEXT, WPARAM(index), LPARAM(&copy));
}
void CToolBar::GetItemRect(int index, CRect* r) { SendMessage(TBM_GETRECT, WPARAM(index), LPARAM(r)); }

UINT CToolBar::GetState(UINT id) { return UINT(SendMessage(TBM_GETSTATE, id)); }
BOOL CToolBar::SetState(UINT id, UINT state) { return BOOL(SendMessage(TBM_SETSTATE, id, LPARAM(state))); }

namespace {
// Reads the state, fails for an unknown id, and sets or clears only the one flag, keeping the
// others.
BOOL ChangeState(CToolBar* bar, UINT id, UINT flag, bool on) {
  LRESULT s = bar->SendMessage(TBM_GETSTATE, id);
  if (s < 0) return FALSE;
  UINT state = on ? (UINT(s) | flag) : (UINT(s) & ~flag);
  return bar->SetState(id, state);
}
}  // namespace

BOOL CToolBar::EnableButton(UINT id, BOOL enable) { return ChangeState(this, id, TBSTATE_ENABLED, enable); }
BOOL CToolBar::CheckButton(UINT id, BOOL check) { return ChangeState(this, id, TBSTATE_CHECKED, check); }
BOOL CToolBar::PressButton(UINT id, BOOL press) { return ChangeState(this, id, TBSTATE_PRESSED, press); }
BOOL CToolBar::HideButton(UINT id, BOOL hide) {
  BOOL ok = ChangeState(this, id, TBSTATE_HIDDEN, hide);
  CSize s = CalcFixedLayout();
  CRect r;
  GetWindowRect(&r);
  // Only a bar that has no height yet takes its size here; a bar that already has one keeps it.
  if (r.Height() == 0) SetWindowPos(ZOrder::Top, 0, 0, s.cx, s.cy, SWP_NOMOVE | SWP_NOZORDER);
  return ok;
}

CSize CToolBar::CalcFixedLayout() {
  CSize s;
  SendMessage(TBM_LAYOUT, 0, LPARAM(&s));
  return s;
}

// Visible toolbar children take the client width in child order: CBRS_ALIGN_BOTTOM bars stack
// upwards from the bottom and CBRS_ALIGN_TOP bars downwards from the top, while bars with neither
// flag are left where they are. With a client area 294 high, a 26-pixel bottom bar lands at y =
// 268.
void RepositionBars(CWnd* parent) {
  if (!parent) return;
  CRect client;
  parent->GetClientRect(&client);
  int top = client.top, bottom = client.bottom;
  for (CWnd* child : parent->GetChildren()) {
    if (child->GetWindowClass() != WindowClass::ToolBar || !child->IsWindowVisible()) continue;
    auto* bar = static_cast<CToolBar*>(child);
    int h = bar->CalcFixedLayout().cy;
    if (child->GetStyle() & CBRS_ALIGN_BOTTOM) {
      bottom -= h;
      child->MoveWindow(client.left, bottom, client.Width(), h);
    } else if (child->GetStyle() & CBRS_ALIGN_TOP) {
      child->MoveWindow(client.left, top, client.Width(), h);
      top += h;
    }
  }
}

}  // namespace platform::ui
