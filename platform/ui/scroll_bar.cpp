// Scroll bars (the position belongs to the program: a user's action is reported with
// WM_VSCROLL / WM_HSCROLL and the thumb stays where the program puts it) and progress bars.
#include <QProgressBar>
#include <QScrollBar>
#include <QStyle>

#include "platform/ui/controls.h"
#include "platform/ui/window_record.h"

namespace platform::ui {

namespace {

// Private message numbers used between the CScrollBar and CProgressCtrl methods below and the
// behaviours that answer them.
enum : UINT { PBM_SETPOS = 0x0402, PBM_SETRANGE32 = 0x0406, PBM_GETPOS = 0x0408 };
enum : UINT { SBM_SETSCROLLINFO = 0x00E9, SBM_GETSCROLLINFO = 0x00EA };

// m_info is the scroll bar's true state; the QScrollBar only mirrors it. A user's action is sent
// to the parent, and the slider is then put back at m_info.nPos, so it moves only when the program
// answers with SetScrollInfo.
class ScrollBarBehaviour : public ClassBehaviour {
 public:
  QWidget* CreateWidget(WindowImpl* w, QWidget* parent) override {
    m_bar = new QScrollBar((w->style & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parent);
    m_bar->setFocusPolicy(Qt::NoFocus);
    m_bar->setTracking(true);
    // Every step, page, end or drag action goes to OnAction; letting go of a dragged thumb sends
    // SB_THUMBPOSITION with the place where it was released.
    QObject::connect(m_bar, &QAbstractSlider::actionTriggered, [this, w](int action) { OnAction(w, action); });
    QObject::connect(m_bar, &QAbstractSlider::sliderReleased,
                     [this, w] { Report(w, SB_THUMBPOSITION, m_bar->sliderPosition()); });
    return m_bar;
  }
  bool QtPaints() const override { return true; }

  // wParam (the redraw flag) is unused. SBM_SETSCROLLINFO copies only the fields its mask names,
  // clamps the position and returns the resulting position.
  LRESULT Proc(WindowImpl*, UINT msg, WPARAM, LPARAM lp, bool* handled) override {
    *handled = true;
    if (msg == SBM_SETSCROLLINFO) {
      const auto* si = reinterpret_cast<const SCROLLINFO*>(lp);
      if (si->fMask & SIF_RANGE) {
        m_info.nMin = si->nMin;
        m_info.nMax = si->nMax;
      }
      if (si->fMask & SIF_PAGE) m_info.nPage = si->nPage;
      if (si->fMask & SIF_POS) m_info.nPos = si->nPos;
      Apply();
      return m_info.nPos;
    }
    if (msg == SBM_GETSCROLLINFO) {
      auto* si = reinterpret_cast<SCROLLINFO*>(lp);
      // Every field is returned whatever the mask asks for, and the caller's mask is kept.
      // nTrackPos comes from the slider, so during a drag it gives the dragged position rather
      // than nPos.
      UINT mask = si->fMask;
      *si = m_info;
      si->fMask = mask;
      si->nTrackPos = m_bar->sliderPosition();
      return TRUE;
    }
    *handled = false;
    return 0;
  }

 private:
  // The last position at which a whole page still fits, with a page of at least 1 and never below
  // nMin. For example, nMin 0, nMax 99 and nPage 10 give 99 − 10 + 1 = 90.
  int MaxPos() const { return std::max(m_info.nMin, m_info.nMax - std::max(int(m_info.nPage), 1) + 1); }
  void Apply() {
    m_info.nPos = std::clamp(m_info.nPos, m_info.nMin, MaxPos());
    // With signals blocked, changes made by the program are not reported back as user actions.
    QSignalBlocker block(m_bar);
    m_bar->setRange(m_info.nMin, MaxPos());
    m_bar->setPageStep(std::max(int(m_info.nPage), 1));
    m_bar->setValue(m_info.nPos);
  }
  void Report(WindowImpl* w, UINT code, int pos) {
    // The message goes to the parent, or to the bar itself when it has none; lParam carries the
    // bar's record.
    HWND target = w->parent ? w->parent : w;
    UINT msg = (w->style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL;
    SendMessage(target, msg, MAKEWPARAM(code, pos), LPARAM(w));
    // The handler may have destroyed the bar, so the slider is reset only while the window is
    // still live.
    if (IsLive(w)) m_bar->setSliderPosition(m_info.nPos);
  }
  void OnAction(WindowImpl* w, int action) {
    switch (action) {
      case QAbstractSlider::SliderSingleStepAdd: Report(w, SB_LINEDOWN, 0); break;
      case QAbstractSlider::SliderSingleStepSub: Report(w, SB_LINEUP, 0); break;
      case QAbstractSlider::SliderPageStepAdd: Report(w, SB_PAGEDOWN, 0); break;
      case QAbstractSlider::SliderPageStepSub: Report(w, SB_PAGEUP, 0); break;
      case QAbstractSlider::SliderToMinimum: Report(w, SB_TOP, 0); break;
      case QAbstractSlider::SliderToMaximum: Report(w, SB_BOTTOM, 0); break;
      // A drag reports SB_THUMBTRACK without resetting the slider, so the thumb follows the
      // pointer until release, when Report puts it back at the program's position.
      case QAbstractSlider::SliderMove: {
        int pos = m_bar->sliderPosition();
        HWND target = w->parent ? w->parent : w;
        SendMessage(target, (w->style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, pos), LPARAM(w));
        break;
      }
      default: break;
    }
  }

  QScrollBar* m_bar = nullptr;
  SCROLLINFO m_info;
};

// The progress state lives in the QProgressBar itself, starting at a range of 0–100 and position
// 0.
class ProgressBehaviour : public ClassBehaviour {
 public:
  QWidget* CreateWidget(WindowImpl*, QWidget* parent) override {
    m_bar = new QProgressBar(parent);
    m_bar->setTextVisible(false);
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    return m_bar;
  }
  bool QtPaints() const override { return true; }
  LRESULT Proc(WindowImpl*, UINT msg, WPARAM wp, LPARAM lp, bool* handled) override {
    *handled = true;
    switch (msg) {
      case PBM_SETRANGE32: m_bar->setRange(int(wp), int(lp)); return 0;
      case PBM_SETPOS: {
        int old = m_bar->value();
        // The new position is clamped to the range, and the position before the change is
        // returned.
        m_bar->setValue(std::clamp(int(wp), m_bar->minimum(), m_bar->maximum()));
        return old;
      }
      case PBM_GETPOS: return m_bar->value();
      default: *handled = false; return 0;
    }
  }

 private:
  QProgressBar* m_bar = nullptr;
};

}  // namespace

std::unique_ptr<ClassBehaviour> MakeScrollBarBehaviour() { return std::make_unique<ScrollBarBehaviour>(); }
std::unique_ptr<ClassBehaviour> MakeProgressBehaviour() { return std::make_unique<ProgressBehaviour>(); }

int GetSystemMetricsVScrollWidth() { return 13; }

BOOL CScrollBar::SetScrollInfo(const SCROLLINFO* info, BOOL redraw) {
  SendMessage(SBM_SETSCROLLINFO, WPARAM(redraw), LPARAM(info));
  return TRUE;
}
BOOL CScrollBar::GetScrollInfo(SCROLLINFO* info, UINT mask) {
  // The behaviour fills every field whatever this mask says; the mask itself is handed back
  // unchanged.
  info->fMask = mask;
  return BOOL(SendMessage(SBM_GETSCROLLINFO, 0, LPARAM(info)));
}
// Only SIF_POS is sent, so the range and page are kept. The returned position is the one read
// before the change; the new one may still be clamped.
int CScrollBar::SetScrollPos(int pos, BOOL redraw) {
  SCROLLINFO si;
  GetScrollInfo(&si);
  int old = si.nPos;
  si.fMask = SIF_POS;
  si.nPos = pos;
  SetScrollInfo(&si, redraw);
  return old;
}
int CScrollBar::GetScrollPos() {
  SCROLLINFO si;
  GetScrollInfo(&si);
  return si.nPos;
}
// The position is clamped again into the new range when the behaviour applies it.
void CScrollBar::SetScrollRange(int minPos, int maxPos, BOOL redraw) {
  SCROLLINFO si;
  si.fMask = SIF_RANGE;
  si.nMin = minPos;
  si.nMax = maxPos;
  SetScrollInfo(&si, redraw);
}
void CScrollBar::GetScrollRange(int* minPos, int* maxPos) {
  SCROLLINFO si;
  GetScrollInfo(&si);
  *minPos = si.nMin;
  *maxPos = si.nMax;
}

void CProgressCtrl::SetRange32(int lower, int upper) { SendMessage(PBM_SETRANGE32, WPARAM(lower), LPARAM(upper)); }
int CProgressCtrl::SetPos(int pos) { return int(SendMessage(PBM_SETPOS, WPARAM(pos))); }
int CProgressCtrl::GetPos() { return int(SendMessage(PBM_GETPOS)); }

}  // namespace platform::ui
