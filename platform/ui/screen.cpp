// The handheld's screen: one window of 240 × 320 pixels that holds the top-level windows
// of the handheld program, with the shell's taskbar and menu bar drawn under them.
#include <QApplication>
#include <QDateTime>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainterPath>

#include "platform/ui/clock.h"
#include "platform/ui/gdi_data.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/screen_internal.h"
#include "platform/ui/shell.h"
#include "platform/ui/window_record.h"

namespace platform::ui {

namespace {

// Shell state shared by the paint code and the shell calls: SHFullScreen sets the first two flags,
// SHInitDialog and SHSipPreference the third. Destroying the screen resets none of them.
bool g_taskbarShown = true;
bool g_sipButtonShown = true;
bool g_inputPanelUp = false;

// The single fixed-size host widget: TopLevelHost returns it, and the desktop and taskbar are
// painted behind the windows it holds.
class ScreenWidget : public QWidget {
 public:
  ScreenWidget() {
    setFixedSize(kScreenWidth, kScreenHeight);
    setWindowTitle(QStringLiteral("Kalimo"));
    // paintEvent fills every pixel with the gradient, so Qt need not clear the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    // The desktop behind every window.
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(58, 110, 165));
    sky.setColorAt(1, QColor(20, 50, 95));
    p.fillRect(rect(), sky);
    // The taskbar shows the title of the active window; RefreshScreen schedules the repaint that
    // brings it up to date.
    CWnd* active = CWnd::GetActiveWindow();
    if (g_taskbarShown) PaintTaskbar(p, active);
  }

 private:
  void PaintTaskbar(QPainter& p, CWnd* active) {
    QRect bar(0, 0, width(), kTaskbarHeight);
    QLinearGradient g(0, 0, 0, kTaskbarHeight);
    g.setColorAt(0, QColor(40, 98, 190));
    g.setColorAt(1, QColor(8, 46, 128));
    p.fillRect(bar, g);
    // The start flag.
    p.setRenderHint(QPainter::Antialiasing);
    // Four 7-pixel squares in a 2 × 2 grid at an 8-pixel pitch from (5, 5): column = i % 2 and row
    // = i / 2, so square 2 lands at (5, 13).
    const QColor flag[4] = {QColor(234, 67, 53), QColor(52, 168, 83), QColor(66, 133, 244), QColor(251, 188, 5)};
    for (int i = 0; i < 4; ++i) {
      const int column = i % 2, row = i / 2;
      p.fillRect(QRectF(5 + column * 8, 5 + row * 8, 7, 7), flag[i]);
    }
    // Antialiasing is off again so the text below is drawn without it.
    p.setRenderHint(QPainter::Antialiasing, false);
    QFont f = SystemFont();
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    QString title = active ? ToQ(active->GetWindowText()) : QStringLiteral("Démarrer");
    QString clock = ToQ(CurrentClockText());
    // The clock gets its text width plus 8 pixels. With a clock 40 pixels wide, clockWidth is 48,
    // the title box runs from x = 26 with width 240 − 26 − 48 = 166, and the title is elided to
    // 162 pixels, leaving a 4-pixel gap before the clock.
    int clockWidth = QFontMetrics(f).horizontalAdvance(clock) + 8;
    p.drawText(QRect(26, 0, width() - 26 - clockWidth, kTaskbarHeight), Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(f).elidedText(title, Qt::ElideRight, width() - 30 - clockWidth));
    // The clock's box stops 4 pixels short of the right edge.
    p.drawText(QRect(width() - clockWidth, 0, clockWidth - 4, kTaskbarHeight), Qt::AlignVCenter | Qt::AlignRight,
               clock);
  }
};

// The shell's menu bar along the bottom of the screen, in front of every window (a window
// that shows it is shortened by its height, the windows behind it are covered).
class MenuBarWidget : public QWidget {
 public:
  // It stays hidden until RefreshScreen finds an active window whose top-level window shows the
  // bar.
  explicit MenuBarWidget(QWidget* screen) : QWidget(screen) {
    setGeometry(0, kScreenHeight - kMenuBarHeight, kScreenWidth, kMenuBarHeight);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), QColor(214, 211, 206));
    p.fillRect(QRect(0, 0, width(), 1), QColor(128, 128, 128));
    if (!g_sipButtonShown) return;
    // The input-panel button: a small keyboard in the middle of the bar.
    QRect key(width() / 2 - 14, 5, 28, 16);
    p.setPen(QColor(64, 64, 64));
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(key.adjusted(0, 0, -1, -1));
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 5; ++col)
        p.fillRect(QRect(key.left() + 3 + col * 5, key.top() + 3 + row * 4, 3, 2), QColor(64, 64, 64));
  }
};

ScreenWidget* g_screen = nullptr;
MenuBarWidget* g_menuBar = nullptr;

}  // namespace

void CreateHandheldScreen() {
  // A second call keeps the screen already made.
  if (g_screen) return;
  g_screen = new ScreenWidget;
  g_menuBar = new MenuBarWidget(g_screen);
  g_screen->show();
}

void DestroyHandheldScreen() {
  // The menu bar is a Qt child of the screen, so deleting the screen deletes it too and only its
  // pointer is cleared.
  delete g_screen;
  g_screen = nullptr;
  g_menuBar = nullptr;
}

QWidget* TopLevelHost() { return g_screen; }
bool HasHandheldScreen() { return g_screen != nullptr; }

// Any change to the active window or to a menu-bar flag goes through here: the screen is
// repainted, and the bar is shown only for an active window whose top-level window asked for it.
void RefreshScreen() {
  if (!g_screen) return;
  g_screen->update();
  CWnd* active = CWnd::GetActiveWindow();
  const bool bar = active && IsMenuBarShown(active);
  g_menuBar->setVisible(bar);
  if (bar) {
    // Raising it keeps the bar in front of windows made after it.
    g_menuBar->raise();
    g_menuBar->update();
  }
}

// Show flags are applied after hide flags, so a request that holds both leaves the item shown. The
// start icon flags change nothing.
BOOL SHFullScreen(CWnd*, DWORD flags) {
  if (flags & SHFS_HIDETASKBAR) g_taskbarShown = false;
  if (flags & SHFS_SHOWTASKBAR) g_taskbarShown = true;
  if (flags & SHFS_HIDESIPBUTTON) g_sipButtonShown = false;
  if (flags & SHFS_SHOWSIPBUTTON) g_sipButtonShown = true;
  RefreshScreen();
  return TRUE;
}

BOOL SHInitDialog(SHINITDLGINFO* info) {
  if (!info || !info->hDlg || !info->hDlg->m_hWnd) return FALSE;
  // The flags count only when dwMask includes SHIDIM_FLAGS.
  DWORD f = (info->dwMask & SHIDIM_FLAGS) ? info->dwFlags : 0;
  if (f & SHIDIF_FULLSCREENNOMENUBAR) ShowMenuBar(info->hDlg, false);
  // A dialog the shell sizes is a page of the screen: its edges are the screen's, with no
  // frame of its own drawn over them.
  if (f & (SHIDIF_SIZEDLG | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR))
    info->hDlg->ModifyStyle(WS_CAPTION, 0);
  // The full-screen flags take the whole work area, (0, 26, 240, 320) on the screen.
  // SHIDIF_SIZEDLG leaves room for a shown menu bar, bringing the bottom to 320 − 26 = 294.
  if (f & (SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_FULLSCREENNOMENUBAR)) {
    CRect area = GetWorkArea();
    info->hDlg->MoveWindow(area);
  } else if (f & SHIDIF_SIZEDLG) {
    CRect area = GetWorkArea();
    if (IsMenuBarShown(info->hDlg)) area.bottom -= kMenuBarHeight;
    info->hDlg->MoveWindow(area);
  }
  // Nothing here raises the input panel; only SHSipPreference does.
  if (f & SHIDIF_SIPDOWN) g_inputPanelUp = false;
  return TRUE;
}

// SIP_UNCHANGED and SIP_INPUTDIALOG leave the state as it is. The state is only recorded for
// IsInputPanelUp; no panel is drawn.
BOOL SHSipPreference(CWnd*, SIPSTATE state) {
  if (state == SIP_UP)
    g_inputPanelUp = true;
  else if (state == SIP_DOWN || state == SIP_FORCEDOWN)
    g_inputPanelUp = false;
  return TRUE;
}

bool IsInputPanelUp() { return g_inputPanelUp; }

void ShowMenuBar(CWnd* wnd, bool show) {
  if (!wnd || !IsLive(wnd->m_hWnd)) return;
  // The flag lives on the top-level window's record, so a call through any child sets it for the
  // whole window.
  HWND top = wnd->GetTopLevelParent()->m_hWnd;
  top->menuBarShown = show;
  RefreshScreen();
}

bool IsMenuBarShown(const CWnd* wnd) {
  if (!wnd || !IsLive(wnd->m_hWnd)) return false;
  return wnd->GetTopLevelParent()->m_hWnd->menuBarShown;
}

BOOL SetForegroundWindow(CWnd* wnd) {
  // A window that is gone or null gives FALSE and nothing changes.
  if (!wnd || !IsLive(wnd->m_hWnd)) return FALSE;
  wnd->BringWindowToTop();
  wnd->SetActiveWindow();
  return TRUE;
}

bool IsTaskbarShown() { return g_taskbarShown; }
bool IsSipButtonShown() { return g_sipButtonShown; }

CRect GetWorkArea() {
  // Without the handheld screen, desktop windows get the primary screen's available area, or 1024
  // × 768 when Qt reports no screen.
  if (!g_screen) {
    QRect r =
        QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry() : QRect(0, 0, 1024, 768);
    return FromQRect(r);
  }
  return CRect(0, kTaskbarHeight, kScreenWidth, kScreenHeight);
}

// error must not be null; it is written only when false is returned. Without the screen, the
// active window's widget is captured instead.
bool SaveScreenshot(const std::string& path, std::string* error) {
  QWidget* target = g_screen;
  if (!target) {
    CWnd* active = CWnd::GetActiveWindow();
    target = active && IsLive(active->m_hWnd) ? active->m_hWnd->widget.data() : nullptr;
  }
  if (!target) {
    *error = "no window to take";
    return false;
  }
  QPixmap shot = target->grab();
  if (!shot.save(QString::fromStdString(path), "PNG")) {
    *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace platform::ui
