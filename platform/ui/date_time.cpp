// Date-time values over QDate / QTime, and the date-time picker: a sunken field showing
// the value in its format, with up-down arrows (child window 1000) that ask the picker by
// UDN_DELTAPOS before it steps.
#include "platform/ui/date_time.h"

#include <QDate>
#include <QTime>
#include <cmath>

#include "platform/ui/clock.h"
#include "platform/ui/gdi_data.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/window_record.h"

namespace platform::ui {

namespace {

// Converts between whole days counted from the zero point and QDate's Julian day numbers, in both
// directions.
constexpr qint64 kJulianDayOfZero = 2415019;  // 30 December 1899
// Width in pixels of the arrows window at the picker's right edge.
constexpr int kArrowsWidth = 14;

}  // namespace

// ---- COleDateTime ----

int COleDateTime::SetDateTime(int year, int month, int day, int hour, int minute, int second) {
  // A date that does not exist or a time part out of range leaves the value at 0 with invalid
  // status and returns 1. Success returns 0.
  QDate d(year, month, day);
  if (!d.isValid() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
    m_dt = 0;
    m_status = invalid;
    return 1;
  }
  // Days since the zero point plus the fraction of the day. For example, the second day after the
  // zero point at 06:00 is 2 + 21600/86400 = 2.25.
  m_dt = double(d.toJulianDay() - kJulianDayOfZero) + (hour * 3600 + minute * 60 + second) / 86400.0;
  m_status = valid;
  return 0;
}

COleDateTime COleDateTime::GetCurrentTime() {
  LocalTime t = GetLocalTime();
  return COleDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// Rounds to whole seconds first so that floating error cannot give 59.999. Days are rounded down,
// so the time of day is never negative: -0.25 gives days -1 and rest 64800, that is 18:00 on the
// day before the zero point.
SYSTEMTIME COleDateTime::Parts() const {
  SYSTEMTIME st;
  if (m_status != valid) return st;
  long long seconds = std::llround(m_dt * 86400.0);
  long long days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
  long long rest = seconds - days * 86400;
  QDate d = QDate::fromJulianDay(days + kJulianDayOfZero);
  st.wYear = WORD(d.year());
  st.wMonth = WORD(d.month());
  st.wDay = WORD(d.day());
  st.wDayOfWeek = WORD(d.dayOfWeek() % 7);
  st.wHour = WORD(rest / 3600);
  st.wMinute = WORD(rest / 60 % 60);
  st.wSecond = WORD(rest % 60);
  return st;
}

int COleDateTime::GetYear() const { return Parts().wYear; }
int COleDateTime::GetMonth() const { return Parts().wMonth; }
int COleDateTime::GetDay() const { return Parts().wDay; }
int COleDateTime::GetHour() const { return Parts().wHour; }
int COleDateTime::GetMinute() const { return Parts().wMinute; }
int COleDateTime::GetSecond() const { return Parts().wSecond; }
// 1 is Sunday through 7 for Saturday; -1 when the value is not valid.
int COleDateTime::GetDayOfWeek() const { return m_status == valid ? Parts().wDayOfWeek + 1 : -1; }

bool COleDateTime::GetAsSystemTime(SYSTEMTIME& st) const {
  if (m_status != valid) return false;
  st = Parts();
  return true;
}

// A value that is not valid stays unchanged, and so does its status.
COleDateTime COleDateTime::operator+(const COleDateTimeSpan& span) const {
  COleDateTime r = *this;
  if (r.m_status == valid) r.m_dt += span.m_span;
  return r;
}

COleDateTime COleDateTime::operator-(const COleDateTimeSpan& span) const {
  COleDateTime r = *this;
  if (r.m_status == valid) r.m_dt -= span.m_span;
  return r;
}

// The difference in days, whatever the status of either side.
COleDateTimeSpan COleDateTime::operator-(const COleDateTime& other) const {
  COleDateTimeSpan s;
  s.m_span = m_dt - other.m_dt;
  return s;
}

// ---- the picker ----

namespace {

// The two arrows: a tap on the upper one asks for -1, on the lower one for +1.
class CUpDownArrows : public CWnd {
 public:
  const MessageMap* GetMessageMap() const override { return &messageMap; }
  static const MessageMap messageMap;

 private:
  // Two halves, the lower one taking any odd pixel. A pressed half is drawn sunken, with its
  // triangle moved one pixel.
  void OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    QPainter* p = PainterOf(dc);
    int half = r.Height() / 2;
    for (int i = 0; i < 2; ++i) {
      QRect box(0, i * half, r.Width(), i == 0 ? half : r.Height() - half);
      bool down = m_pressed == i;
      p->fillRect(box, ToQColor(GetSysColor(COLOR_BTNFACE)));
      DrawEdgeRect(*p, box, down);
      QPointF c = QRectF(box).center() + (down ? QPointF(1, 1) : QPointF(0, 0));
      QPolygonF tri = i == 0 ? QPolygonF({c + QPointF(-3.5, 2), c + QPointF(3.5, 2), c + QPointF(0, -2)})
                             : QPolygonF({c + QPointF(-3.5, -2), c + QPointF(3.5, -2), c + QPointF(0, 2)});
      p->save();
      p->setRenderHint(QPainter::Antialiasing);
      p->setPen(Qt::NoPen);
      p->setBrush(IsWindowEnabled() ? Qt::black : Qt::gray);
      p->drawPolygon(tri);
      p->restore();
    }
  }

  void OnLButtonDown(UINT, CPoint pt) {
    CRect r;
    GetClientRect(&r);
    // The press picks a half, paints it pressed at once, then sends UDN_DELTAPOS to the parent.
    // There is no capture and no repeat while the button is held.
    m_pressed = pt.y < r.Height() / 2 ? 0 : 1;
    Invalidate();
    UpdateWindow();
    NMUPDOWN nm;
    nm.hdr.hwndFrom = m_hWnd;
    nm.hdr.idFrom = uintptr_t(GetDlgCtrlID());
    nm.hdr.code = UDN_DELTAPOS;
    nm.iDelta = m_pressed == 0 ? -1 : 1;
    if (CWnd* parent = GetParent()) parent->SendMessage(WM_NOTIFY, WPARAM(nm.hdr.idFrom), LPARAM(&nm));
  }

  void OnLButtonUp(UINT, CPoint) {
    // Any release clears the pressed look.
    m_pressed = -1;
    Invalidate();
  }

  int m_pressed = -1;
};

// Messages not listed go on to CWnd's map.
const MessageMap CUpDownArrows::messageMap{&CWnd::messageMap,
                                           {
                                               msgmap::Paint<&CUpDownArrows::OnPaint>(),
                                               msgmap::LButtonDown<&CUpDownArrows::OnLButtonDown>(),
                                               msgmap::LButtonUp<&CUpDownArrows::OnLButtonUp>(),
                                           }};

// Scans left to right, trying the table's tokens in order and padding each number with zeros. tt
// gives AM or PM, and any other character is copied as it is. For example, hh:mm tt at 13:05 gives
// 01:05 PM, and hour 0 shows as 12.
QString FormatValue(const QString& format, const SYSTEMTIME& st) {
  struct Token {
    const char* text;
    int value;
    int width;
  };
  const int hour12 = st.wHour % 12 == 0 ? 12 : st.wHour % 12;
  const Token tokens[] = {{"yyyy", st.wYear, 4}, {"HH", st.wHour, 2},  {"hh", hour12, 2}, {"mm", st.wMinute, 2},
                          {"ss", st.wSecond, 2}, {"MM", st.wMonth, 2}, {"dd", st.wDay, 2}};
  QString out;
  for (int i = 0; i < format.size();) {
    bool matched = false;
    for (const Token& t : tokens) {
      QString tok = QString::fromLatin1(t.text);
      if (format.mid(i, tok.size()) == tok) {
        out += QString::number(t.value).rightJustified(t.width, QChar('0'));
        i += int(tok.size());
        matched = true;
        break;
      }
    }
    if (matched) continue;
    if (format.mid(i, 2) == QLatin1String("tt")) {
      out += st.wHour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
      i += 2;
      continue;
    }
    out += format[i++];
  }
  return out;
}

class DateTimeBehaviour : public ClassBehaviour {
 public:
  // The value starts at the current clock time, which is a time fixed by the driver when one is
  // set.
  QWidget* CreateWidget(WindowImpl*, QWidget* parent) override {
    auto* q = new QWidget(parent);
    q->setFocusPolicy(Qt::ClickFocus);
    COleDateTime::GetCurrentTime().GetAsSystemTime(m_value);
    return q;
  }

  void StyleChanged(WindowImpl* w) override {
    // The arrows are made once, when DTS_UPDOWN is set and the window object exists, and they fill
    // kArrowsWidth at the right edge. Clearing the style later does not remove them.
    if ((w->style & DTS_UPDOWN) && !m_arrows.m_hWnd && w->object) {
      int width = w->widget->width(), height = w->widget->height();
      m_arrows.CreateEx(0, WindowClass::Generic, u"", WS_CHILD | WS_VISIBLE,
                        CRect(width - kArrowsWidth, 0, width, height), w->object, kPickerUpDownId);
    }
  }

  LRESULT Proc(WindowImpl* w, UINT msg, WPARAM wp, LPARAM lp, bool* handled) override {
    *handled = true;
    switch (msg) {
      // lp receives the stored value even when the picker holds none.
      case DTM_GETSYSTEMTIME: *reinterpret_cast<SYSTEMTIME*>(lp) = m_value; return m_none ? GDT_NONE : GDT_VALID;
      case DTM_SETSYSTEMTIME:
        // GDT_NONE marks the picker empty and keeps the previous value; otherwise the SYSTEMTIME
        // at lp is copied in.
        m_none = wp == WPARAM(GDT_NONE);
        if (!m_none) m_value = *reinterpret_cast<const SYSTEMTIME*>(lp);
        w->widget->update();
        return TRUE;
      case DTM_SETFORMAT:
        // A null format returns to the style's default format.
        m_format = lp ? ToQ(reinterpret_cast<const char16_t*>(lp)) : QString();
        w->widget->update();
        return TRUE;
      case WM_SIZE:
        // Keeps the arrows at the right edge when the picker is resized, then lets default WM_SIZE
        // processing run as well.
        if (m_arrows.m_hWnd) m_arrows.MoveWindow(LOWORD(lp) - kArrowsWidth, 0, kArrowsWidth, HIWORD(lp));
        *handled = false;
        return 0;
      case WM_NOTIFY: {
        auto* nm = reinterpret_cast<NMUPDOWN*>(lp);
        // Only UDN_DELTAPOS from the picker's own arrows steps the value. The delta is negated, so
        // the upper arrow's -1 raises the value.
        if (nm->hdr.code != UDN_DELTAPOS || int(nm->hdr.idFrom) != kPickerUpDownId) break;
        Step(w, -nm->iDelta);
        return 0;
      }
      default: break;
    }
    *handled = false;
    return 0;
  }

  std::u16string Text(WindowImpl* w) override {
    // Empty while the picker holds no value.
    return m_none ? std::u16string() : FromQ(FormatValue(Format(w), m_value));
  }

  void Paint(WindowImpl* w, CDC& dc) override {
    CRect r(0, 0, w->widget->width(), w->widget->height());
    bool enabled = w->widget->isEnabled();
    dc.FillSolidRect(r, enabled ? RGB(255, 255, 255) : GetSysColor(COLOR_BTNFACE));
    CRect edge = r;
    dc.DrawEdge(&edge, EDGE_SUNKEN, BF_RECT);
    // The text starts 3 pixels in and stops before the arrows.
    CRect text(3, 0, r.right - (m_arrows.m_hWnd ? kArrowsWidth : 0), r.bottom);
    CFont* old = dc.SelectObject(w->hasFont ? &w->font : nullptr);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(enabled ? RGB(0, 0, 0) : GetSysColor(COLOR_GRAYTEXT));
    dc.DrawText(Text(w), &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    dc.SelectObject(old);
  }

 private:
  QString Format(WindowImpl* w) const {
    if (!m_format.isEmpty()) return m_format;
    // All bits of DTS_TIMEFORMAT must be set for the time format to apply.
    if ((w->style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) return QStringLiteral("HH:mm:ss");
    return QStringLiteral("dd/MM/yyyy");
  }

  // The picker's own stepping: minutes in a time format, days in a date format.
  void Step(WindowImpl* w, int by) {
    COleDateTime t(m_value);
    bool time = (w->style & DTS_TIMEFORMAT) == DTS_TIMEFORMAT;
    // The arguments are days, hours, minutes and seconds. Steps roll over, so one minute past
    // 23:59 gives 00:00 on the next day, hidden by the time format. Afterwards the parent gets
    // DTN_DATETIMECHANGE with the new value.
    t = t + COleDateTimeSpan(time ? 0 : by, 0, time ? by : 0, 0);
    t.GetAsSystemTime(m_value);
    w->widget->update();
    NMDATETIMECHANGE change;
    change.nmhdr.hwndFrom = w;
    change.nmhdr.idFrom = uintptr_t(w->id);
    change.nmhdr.code = DTN_DATETIMECHANGE;
    change.st = m_value;
    if (w->parent) SendMessage(w->parent, WM_NOTIFY, WPARAM(w->id), LPARAM(&change));
  }

  // Stays as last set while m_none is true.
  SYSTEMTIME m_value;
  bool m_none = false;
  QString m_format;
  CUpDownArrows m_arrows;
};

}  // namespace

std::unique_ptr<ClassBehaviour> MakeDateTimeBehaviour() { return std::make_unique<DateTimeBehaviour>(); }

BOOL CDateTimeCtrl::SetFormat(std::u16string_view format) { return BOOL(SendText(DTM_SETFORMAT, 0, format)); }

// Any result but GDT_VALID leaves time marked null.
DWORD CDateTimeCtrl::GetTime(COleDateTime& time) {
  SYSTEMTIME st;
  DWORD r = GetTime(&st);
  if (r == DWORD(GDT_VALID))
    time = COleDateTime(st);
  else
    time.SetStatus(COleDateTime::null);
  return r;
}

BOOL CDateTimeCtrl::SetTime(const COleDateTime& time) {
  SYSTEMTIME st;
  // A time that is not valid empties the picker through GDT_NONE.
  if (!time.GetAsSystemTime(st)) return BOOL(SendMessage(DTM_SETSYSTEMTIME, WPARAM(GDT_NONE), 0));
  return SetTime(&st);
}

}  // namespace platform::ui
