// The driver: commands read from a file or standard input, run one after another inside
// the event loop (also the nested loop of a modal dialog or a message box). A command that
// acts on the program is delivered through the event loop, so that what it starts (a modal
// dialog, a message box) runs while the next commands go on. A command that cannot be done
// prints one line on standard error and ends the program with status 1.
#include "platform/ui/driver.h"

#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>
#include <cstdio>
#include <deque>
#include <iostream>

#include "platform/ui/clock.h"
#include "platform/ui/controls.h"
#include "platform/ui/feedback.h"
#include "platform/ui/pending_work.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/screen_internal.h"
#include "platform/ui/shell.h"
#include "platform/ui/window_record.h"

namespace platform::ui {

namespace {

// A zero-interval single-shot timer drives Tick, and each tick runs at most one command before
// restarting the timer. Each command therefore starts from a fresh pass of whichever event loop is
// running, nested modal loops included. Lines come from AddLines for a file, or from ReadStdin as
// standard input delivers data.
class Driver : public QObject {
 public:
  explicit Driver(bool fromStdin) : m_stdin(fromStdin) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { Tick(); });
    if (fromStdin) {
      // The notifier signals when standard input has data, so lines are read from the event loop
      // without blocking it.
      m_notifier = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
      QObject::connect(m_notifier, &QSocketNotifier::activated, [this] { ReadStdin(); });
    }
  }

  void AddLines(const QStringList& lines) {
    for (const QString& l : lines) m_lines.push_back(l);
  }
  void Start() { m_timer.start(); }

 private:
  void ReadStdin() {
    char buf[4096];
    ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    // At end of input or on a read error the notifier is disabled; lines already queued still run,
    // after which Tick simply finds the queue empty.
    if (n <= 0) {
      m_notifier->setEnabled(false);
      m_stdinClosed = true;
      return;
    }
    m_partial += QString::fromUtf8(buf, int(n));
    int nl;
    // Only complete lines are queued, and text after the last newline waits in m_partial. For
    // example, reads of "a\nb" and then "c\n" queue "a" and then "bc".
    while ((nl = int(m_partial.indexOf('\n'))) >= 0) {
      m_lines.push_back(m_partial.left(nl));
      m_partial.remove(0, nl + 1);
    }
    // Restarts the ticking, which stops whenever the queue runs empty.
    if (!m_timer.isActive()) m_timer.start();
  }

  void Tick() {
    // Let every message and input posted so far be handled before the next command.
    if (PendingPosts() > 0 || m_inFlight > 0 || PendingModalEnds() > 0) {
      m_timer.start();
      return;
    }
    if (!m_waitText.isEmpty()) {
      // `wait TEXT`: until a window shows the text (work on other threads goes on).
      if (!TextShown(m_waitText)) {
        if (m_waitClock.elapsed() > kWaitLimitMs) Fail("no window shows \"" + m_waitText + "\"");
        // Polls every 10 ms; after kWaitLimitMs without the text showing, the run fails.
        m_timer.start(10);
        return;
      }
      m_waitText.clear();
    }
    if (m_lines.empty()) return;  // more may come on standard input
    // Every line is trimmed, and empty lines or lines starting with # are skipped but still
    // counted, so error messages carry the file's line numbers.
    QString line = m_lines.front().trimmed();
    m_lines.pop_front();
    ++m_lineNumber;
    if (!line.isEmpty() && !line.startsWith('#')) Run(line);
    m_timer.start();
  }

  // Standard output is flushed first so that everything printed before the failure appears; _Exit
  // then ends the process at once, without destructors or exit handlers.
  [[noreturn]] void Fail(const QString& why) {
    std::cout.flush();
    std::fprintf(stderr, "drive: line %d: %s\n", m_lineNumber, why.toUtf8().constData());
    std::fflush(stderr);
    std::_Exit(1);
  }

  // Base 0 accepts decimal numbers, hexadecimal with 0x, and octal with a leading 0.
  static int ToInt(const QString& s, bool* ok) { return s.toInt(ok, 0); }

  // The command is the text before the first space. args holds the rest split on spaces, while
  // type, screenshot and wait take the rest whole, spaces included.
  void Run(const QString& line) {
    int space = int(line.indexOf(' '));
    QString cmd = space < 0 ? line : line.left(space);
    QString rest = space < 0 ? QString() : line.mid(space + 1);
    QStringList args = rest.split(' ', Qt::SkipEmptyParts);
    bool ok = true;
    if (cmd == "dump") {
      std::cout << Dump().toStdString() << std::endl;
    } else if (cmd == "click" || cmd == "dblclick") {
      // The comma expression turns a wrong argument count into ok = false, so that case gives the
      // same usage failure.
      int id = args.size() == 1 ? ToInt(args[0], &ok) : (ok = false, 0);
      if (!ok) Fail("usage: " + cmd + " ID");
      CWnd* c = FindControl(id);
      if (!c) Fail(QString("no visible control %1 in the topmost window").arg(id));
      if (!c->IsWindowEnabled()) Fail(QString("control %1 is disabled").arg(id));
      CRect r;
      c->GetWindowRect(&r);
      // Taps the centre of the control's window rectangle, which is given in the coordinates Tap
      // expects.
      Tap(r.CenterPoint(), cmd == "dblclick");
    } else if (cmd == "tap") {
      int x = args.size() == 2 ? ToInt(args[0], &ok) : (ok = false, 0);
      int y = ok ? ToInt(args[1], &ok) : 0;
      if (!ok) Fail("usage: tap X Y");
      Tap(CPoint(x, y), false);
    } else if (cmd == "command") {
      int id = args.size() == 1 ? ToInt(args[0], &ok) : (ok = false, 0);
      if (!ok) Fail("usage: command ID");
      CWnd* top = Topmost();
      if (!top) Fail("no window");
      // Posted rather than sent, so it is queued; Tick holds the next command while posts are
      // pending.
      top->PostMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
    } else if (cmd == "key") {
      if (args.size() != 1) Fail("usage: key NAME");
      int key = KeyByName(args[0]);
      if (!key) Fail("unknown key " + args[0]);
      Deliver([this, key] { SendKey(key, QString()); });
    } else if (cmd == "type") {
      if (rest.isEmpty()) Fail("usage: type TEXT");
      Deliver([this, rest] {
        // One key per character; a character beyond 16 bits (an emoji) is one key too.
        for (qsizetype k = 0; k < rest.size(); ++k) {
          // A surrogate pair goes out as one key event carrying both code units; a lone surrogate
          // is sent on its own.
          const bool pair = rest[k].isHighSurrogate() && k + 1 < rest.size() && rest[k + 1].isLowSurrogate();
          SendKey(0, rest.mid(k, pair ? 2 : 1));
          if (pair) ++k;
        }
      });
    } else if (cmd == "select") {
      int id = args.size() == 2 ? ToInt(args[0], &ok) : (ok = false, 0);
      int row = ok ? ToInt(args[1], &ok) : 0;
      if (!ok) Fail("usage: select ID ROW");
      CWnd* c = FindControl(id);
      if (!c) Fail(QString("no visible control %1 in the topmost window").arg(id));
      std::vector<CWnd::DumpRow> rows;
      int sel = -1, top = 0;
      // A list the object keeps itself takes precedence; otherwise the class behaviour must supply
      // the rows, or the control does not count as a list.
      bool own = c->GetRowsForDriver(&rows, &sel, &top);
      std::vector<ClassBehaviour::Row> nativeRows;
      if (!own && !c->m_hWnd->behaviour->Rows(c->m_hWnd, &nativeRows, &sel, &top))
        Fail(QString("control %1 is not a list").arg(id));
      int count = own ? int(rows.size()) : int(nativeRows.size());
      if (row < 0 || row >= count) Fail(QString("control %1 has no row %2").arg(id).arg(row));
      // Only the handle is captured, and the queued action checks that it is still live, because
      // the window can be destroyed before the action runs.
      HWND h = c->m_hWnd;
      Deliver([h, row, own] {
        if (!IsLive(h)) return;
        if (own)
          h->object->SelectRowForDriver(row);
        else
          h->behaviour->UserSelect(h, row);
      });
    } else if (cmd == "now") {
      if (args.size() != 1 || !SetClock(args[0].toStdString())) Fail("usage: now YYYY-MM-DDTHH:MM");
    } else if (cmd == "screenshot") {
      if (rest.isEmpty()) Fail("usage: screenshot FILE.png");
      std::string error;
      if (!SaveScreenshot(rest.toStdString(), &error)) Fail(QString::fromStdString(error));
    } else if (cmd == "wait") {
      if (rest.isEmpty()) Fail("usage: wait TEXT");
      // Only the text is recorded here; Tick does the polling, and no later command runs until the
      // text shows.
      m_waitText = rest;
      m_waitClock.start();
    } else if (cmd == "quit") {
      std::cout.flush();
      std::fflush(stdout);
      // Output is flushed by hand because _Exit skips the usual flushing at exit.
      std::_Exit(0);
    } else {
      Fail("unknown command " + cmd);
    }
  }

  // Runs an action from the event loop; the driver waits for it to start before going on.
  template <class F>
  void Deliver(F f) {
    // m_inFlight counts queued actions that have not started, and Tick waits while it is nonzero.
    // It drops before f runs, so an action that opens a modal loop does not block the commands
    // after it; those commands tick inside that loop.
    ++m_inFlight;
    QMetaObject::invokeMethod(
        this,
        [this, f] {
          --m_inFlight;
          f();
        },
        Qt::QueuedConnection);
  }

  // Some visible window, or one of its visible controls, has the text in its own.
  static bool TextShown(const QString& text) {
    // Breadth-first over the visible top-level widgets and the host's visible children, then down
    // through each visible window's children; a hidden window's subtree is skipped. A substring
    // match is enough.
    std::vector<CWnd*> level;
    for (QWidget* q : QApplication::topLevelWidgets())
      if (q->isVisible())
        if (HWND h = HandleOf(q)) level.push_back(h->object);
    if (QWidget* host = TopLevelHost())
      for (QObject* o : host->children())
        if (auto* q = qobject_cast<QWidget*>(o); q && q->isVisible())
          if (HWND h = HandleOf(q)) level.push_back(h->object);
    while (!level.empty()) {
      std::vector<CWnd*> next;
      for (CWnd* w : level) {
        if (!w || !w->IsWindowVisible()) continue;
        if (ToQ(w->GetWindowText()).contains(text)) return true;
        for (CWnd* k : w->GetChildren()) next.push_back(k);
      }
      level = std::move(next);
    }
    return false;
  }

  // An open popup menu (a window kept in front), else the active window, else the
  // frontmost visible one.
  static CWnd* Topmost() {
    QWidget* host = TopLevelHost();
    std::vector<HWND> visible;
    if (host) {
      const QObjectList& kids = host->children();
      // Reverse child order, so the host child added most recently is considered first.
      for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* q = qobject_cast<QWidget*>(*it);
        if (q && q->isVisible())
          if (HWND h = HandleOf(q)) visible.push_back(h);
      }
    }
    // A WS_EX_TOPMOST window takes precedence over the active window.
    for (HWND h : visible)
      if (h->exStyle & WS_EX_TOPMOST) return h->object;
    CWnd* active = CWnd::GetActiveWindow();
    if (active && active->IsWindowVisible()) return active;
    return visible.empty() ? nullptr : visible.front()->object;
  }

  // Visible popups that the topmost window or one of its controls owns (a keypad under
  // its field), front first.
  static std::vector<CWnd*> OwnedPopups(CWnd* top) {
    std::vector<CWnd*> popups;
    QWidget* host = TopLevelHost();
    if (!host || !top) return popups;
    const QObjectList& kids = host->children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
      auto* q = qobject_cast<QWidget*>(*it);
      HWND h = q && q->isVisible() ? HandleOf(q) : nullptr;
      if (!h || h == top->m_hWnd || (h->style & WS_CHILD) || !h->object) continue;
      // Climbs through parents and owners from the popup's owner, so a popup owned by any control
      // inside top still counts.
      for (HWND o = h->owner; o; o = o->parent ? o->parent : o->owner) {
        if (o == top->m_hWnd) {
          popups.push_back(h->object);
          break;
        }
      }
    }
    return popups;
  }

  // The control with this id in the topmost window: its own controls first, then deeper,
  // then those of the popups it owns. Id 0 is the topmost window itself (an open popup
  // menu's rows).
  static CWnd* FindControl(int id) {
    CWnd* top = Topmost();
    if (!top) return nullptr;
    if (id == 0) return top;
    std::vector<CWnd*> level = top->GetChildren();
    for (CWnd* popup : OwnedPopups(top))
      for (CWnd* c : popup->GetChildren()) level.push_back(c);
    while (!level.empty()) {
      std::vector<CWnd*> next;
      for (CWnd* c : level) {
        // The first visible match in breadth-first order wins, so a shallower control hides a
        // deeper one with the same id. A hidden match is passed over, but its children are still
        // searched.
        if (c->GetDlgCtrlID() == id && c->IsWindowVisible()) return c;
        for (CWnd* k : c->GetChildren()) next.push_back(k);
      }
      level = std::move(next);
    }
    return nullptr;
  }

  void Tap(CPoint screenPoint, bool twice) {
    // In the queued action, the target is the capture window if there is one, else the widget
    // under the point in the host, else the widget under the point in the topmost window. A press
    // and a release (and a second pair for a double click) are sent straight to it.
    Deliver([screenPoint, twice] {
      QWidget* target = nullptr;
      QPoint global(screenPoint.x, screenPoint.y);
      CWnd* capture = CWnd::GetCapture();
      QWidget* host = TopLevelHost();
      if (capture) {
        target = capture->m_hWnd->EventWidget();
      } else if (host) {
        target = host->childAt(global);
        if (!target) target = host;
      } else if (CWnd* top = Topmost()) {
        QWidget* w = top->m_hWnd->widget;
        target = w->childAt(w->mapFromGlobal(global));
        if (!target) target = w;
      }
      if (!target) return;
      // guard becomes null if an event handler destroys the target, and the remaining events are
      // then dropped.
      QPointer<QWidget> guard(target);
      // With a host, screen points are host coordinates; without one, they are global coordinates.
      QPoint local = host ? target->mapFrom(host, global) : target->mapFromGlobal(global);
      auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
        // A window that took the capture while the pointer was down gets the rest, as
        // with a grabbed pointer on a display.
        if (CWnd* holder = CWnd::GetCapture(); holder && holder->m_hWnd->EventWidget() != target) {
          target = holder->m_hWnd->EventWidget();
          guard = target;
          local = host ? target->mapFrom(host, global) : target->mapFromGlobal(global);
        }
        if (!guard) return;
        QMouseEvent e(type, QPointF(local), QPointF(target->mapToGlobal(local)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QCoreApplication::sendEvent(guard, &e);
      };
      send(QEvent::MouseButtonPress, Qt::LeftButton);
      send(QEvent::MouseButtonRelease, Qt::NoButton);
      if (twice) {
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
      }
    });
  }

  void SendKey(int key, const QString& text) {
    // Keys go to Qt's focus widget, else to the topmost window's widget. The release is not sent
    // if the press destroyed the target.
    QWidget* target = QApplication::focusWidget();
    if (!target) {
      CWnd* top = Topmost();
      target = top ? top->m_hWnd->widget.data() : nullptr;
    }
    if (!target) return;
    QPointer<QWidget> guard(target);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    if (!guard) return;
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
  }

  static int KeyByName(const QString& name) {
    static const std::pair<const char*, int> keys[] = {
        {"up", Qt::Key_Up},
        {"down", Qt::Key_Down},
        {"left", Qt::Key_Left},
        {"right", Qt::Key_Right},
        {"enter", Qt::Key_Return},
        {"return", Qt::Key_Return},
        {"escape", Qt::Key_Escape},
        {"esc", Qt::Key_Escape},
        {"back", Qt::Key_Backspace},
        {"backspace", Qt::Key_Backspace},
        {"tab", Qt::Key_Tab},
        {"space", Qt::Key_Space},
        {"delete", Qt::Key_Delete},
        {"home", Qt::Key_Home},
        {"end", Qt::Key_End},
        {"pageup", Qt::Key_PageUp},
        {"pagedown", Qt::Key_PageDown},
    };
    // Names match without regard to case; 0 means unknown, and the key command fails on it.
    QString n = name.toLower();
    for (auto& [k, v] : keys)
      if (n == k) return v;
    return 0;
  }

  static QJsonArray RectJson(const CRect& r) { return QJsonArray{r.left, r.top, r.right, r.bottom}; }

  // Entries for rows, selection and top row are added only for list-like controls, taken from the
  // object's own list first and from the class behaviour otherwise.
  static QJsonObject ControlJson(CWnd* c, int parentId) {
    QJsonObject o;
    CRect r;
    c->GetWindowRect(&r);
    o["id"] = c->GetDlgCtrlID();
    o["class"] = ToQ(c->GetClassName());
    o["object"] = QString::fromStdString(c->GetRuntimeClassName());
    o["text"] = ToQ(c->GetWindowText());
    o["visible"] = bool(c->IsWindowVisible());
    o["enabled"] = bool(c->IsWindowEnabled());
    o["checked"] = c->m_hWnd->behaviour->Checked(c->m_hWnd);
    o["rect"] = RectJson(r);
    if (parentId != 0) o["parent"] = parentId;
    if (c->GetWindowClass() == WindowClass::ScrollBar) {
      SCROLLINFO info;
      static_cast<CScrollBar*>(c)->GetScrollInfo(&info);
      o["scroll"] = QJsonObject{{"min", info.nMin}, {"max", info.nMax}, {"page", int(info.nPage)}, {"pos", info.nPos}};
    }
    if (c->GetWindowClass() == WindowClass::Edit) {
      // The colours the edit is drawn with, and its caret or selection.
      CDC dc;
      // The DC starts with the default window text colour, so the dump shows that colour unless
      // ControlColor changes it.
      dc.SetTextColor(GetSysColor(COLOR_WINDOWTEXT));
      ControlColor(c->m_hWnd, dc, CTLCOLOR_EDIT);
      o["textColor"] = QString::asprintf("#%02x%02x%02x", GetRValue(dc.GetTextColor()), GetGValue(dc.GetTextColor()),
                                         GetBValue(dc.GetTextColor()));
      int start = 0, end = 0;
      c->SendMessage(EM_GETSEL, WPARAM(&start), LPARAM(&end));
      o["sel"] = QJsonArray{start, end};
    }
    std::vector<CWnd::DumpRow> own;
    std::vector<ClassBehaviour::Row> native;
    int sel = -1, top = 0;
    QJsonArray rows;
    if (c->GetRowsForDriver(&own, &sel, &top)) {
      for (auto& row : own) {
        QJsonObject json{{"text", ToQ(row.text)}, {"data", qint64(row.data)}};
        if (!row.choice.empty()) json["choice"] = ToQ(row.choice);
        rows.append(json);
      }
    } else if (c->m_hWnd->behaviour->Rows(c->m_hWnd, &native, &sel, &top)) {
      for (auto& row : native) rows.append(QJsonObject{{"text", ToQ(row.text)}, {"data", qint64(row.data)}});
    } else {
      return o;
    }
    o["rows"] = rows;
    o["selection"] = sel;
    o["top"] = top;
    return o;
  }

  static void AddControls(CWnd* parent, int parentId, QJsonArray* out) {
    for (CWnd* c : parent->GetChildren()) {
      out->append(ControlJson(c, parentId));
      // Children of a control with id 0 get parent -1, which keeps them apart from the window's
      // direct children; those carry no parent field.
      AddControls(c, c->GetDlgCtrlID() == 0 ? -1 : c->GetDlgCtrlID(), out);
    }
  }

  // Produces one compact JSON line: the topmost window (with rows if it keeps its own list), all
  // its controls flattened depth-first, any popups it owns, the focused control's id (0 without
  // focus), shell state, the beep count and the wait cursor.
  static QString Dump() {
    QJsonObject root;
    CWnd* top = Topmost();
    if (top) {
      CRect r;
      top->GetWindowRect(&r);
      QJsonObject window{{"class", QString::fromStdString(top->GetRuntimeClassName())},
                         {"title", ToQ(top->GetWindowText())},
                         {"rect", RectJson(r)}};
      std::vector<CWnd::DumpRow> rows;
      int sel = -1, first = 0;
      if (top->GetRowsForDriver(&rows, &sel, &first)) {
        QJsonArray list;
        for (auto& row : rows) list.append(QJsonObject{{"text", ToQ(row.text)}, {"data", qint64(row.data)}});
        window["rows"] = list;
        window["selection"] = sel;
      }
      root["window"] = window;
      QJsonArray controls;
      AddControls(top, 0, &controls);
      root["controls"] = controls;
      QJsonArray popups;
      for (CWnd* popup : OwnedPopups(top)) {
        CRect pr;
        popup->GetWindowRect(&pr);
        QJsonArray popupControls;
        AddControls(popup, 0, &popupControls);
        popups.append(QJsonObject{{"class", QString::fromStdString(popup->GetRuntimeClassName())},
                                  {"rect", RectJson(pr)},
                                  {"controls", popupControls}});
      }
      if (!popups.isEmpty()) root["popups"] = popups;
    }
    CWnd* focus = CWnd::GetFocus();
    root["focus"] = focus ? focus->GetDlgCtrlID() : 0;
    root["shell"] = QJsonObject{{"taskbar", IsTaskbarShown()},
                                {"sipButton", IsSipButtonShown()},
                                {"menuBar", top ? IsMenuBarShown(top) : false},
                                {"inputPanel", IsInputPanelUp()}};
    root["beeps"] = BeepCount();
    root["waitCursor"] = IsWaitCursorShown();
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Compact));
  }

  QTimer m_timer;
  std::deque<QString> m_lines;
  QString m_partial;
  QSocketNotifier* m_notifier = nullptr;
  bool m_stdin = false;
  bool m_stdinClosed = false;
  static constexpr qint64 kWaitLimitMs = 60000;
  QString m_waitText;  // the text `wait` waits for
  QElapsedTimer m_waitClock;
  int m_lineNumber = 0;
  // Actions queued by Deliver that have not started yet.
  int m_inFlight = 0;
};

}  // namespace

// "-" reads commands from standard input as they arrive, and any other name is read whole at once.
// The driver is a child of the application object, which deletes it. Nothing runs until the event
// loop fires the timer.
bool StartDriver(const std::string& file, std::string* error) {
  bool fromStdin = file == "-";
  auto* driver = new Driver(fromStdin);
  driver->setParent(QCoreApplication::instance());
  if (!fromStdin) {
    QFile f(QString::fromStdString(file));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
      *error = "cannot read " + file;
      return false;
    }
    // A file ending in a newline leaves a final empty string after the split, which Tick skips as
    // an empty line.
    driver->AddLines(QString::fromUtf8(f.readAll()).split('\n'));
  }
  driver->Start();
  return true;
}

}  // namespace platform::ui
