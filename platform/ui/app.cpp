// The application object and the start of the window system over QApplication.
#include "platform/ui/app.h"

#include <QApplication>
#include <QStyleFactory>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/ui/driver.h"
#include "platform/ui/feedback.h"
#include "platform/ui/gdi_data.h"
#include "platform/ui/message_box.h"
#include "platform/ui/screen_internal.h"
#include "platform/ui/window_record.h"
#include "platform/ui/zoom.h"

namespace platform::ui {

namespace {
CWinApp* g_app = nullptr;
}

CWinApp::CWinApp() { g_app = this; }
CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

CWinApp* AfxGetApp() { return g_app; }
CWnd* AfxGetMainWnd() {
  if (!g_app || !g_app->m_pMainWnd || !g_app->m_pMainWnd->m_hWnd) return nullptr;
  return g_app->m_pMainWnd;
}

void PumpMessages() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void PostTask(std::function<void()> task) {
  QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(task), Qt::QueuedConnection);
}

namespace {

// Pointer and key input to a window that a modal run has disabled goes nowhere.
class InputGate : public QObject {
 public:
  bool eventFilter(QObject* target, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::MouseMove:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Wheel:
        if (target->isWidgetType() && !TakesInput(static_cast<QWidget*>(target))) return true;
        break;
      default: break;
    }
    return false;
  }
};

// Qt's scale factor is read once, when the application starts. The program sets it for a
// zoom above 1 and otherwise leaves the user's own QT_SCALE_FACTOR, if any, in place.
class ScaleFactor {
 public:
  ScaleFactor() : m_user(qgetenv("QT_SCALE_FACTOR")) {}
  void Set(int zoom) const {
    if (zoom > 1)
      qputenv("QT_SCALE_FACTOR", QByteArray::number(zoom));
    else if (m_user.isNull())
      qunsetenv("QT_SCALE_FACTOR");
    else
      qputenv("QT_SCALE_FACTOR", m_user);
  }
  // How much more than the user's own factor Qt divides the display by at `zoom`.
  double Beyond(int zoom) const {
    if (zoom <= 1) return 1;
    const double user = m_user.toDouble();
    return user > 0 ? zoom / user : zoom;
  }

 private:
  QByteArray m_user;
};

}  // namespace

struct UiPlatform::Impl {
  std::unique_ptr<QApplication> app;
  UiOptions options;
};

UiPlatform::UiPlatform(int& argc, char** argv, const UiOptions& options) : m_impl(new Impl) {
  m_impl->options = options;
  const ScaleFactor scale;
  int zoom = options.zoom > 0 ? options.zoom : LastFittedZoom();
  scale.Set(zoom);
  m_impl->app = std::make_unique<QApplication>(argc, argv);
  if (options.zoom <= 0) {
    // Fitted to the display: started at the factor that fitted last time, and once more at
    // another when the display has changed since, before anything depends on the first start.
    const int fitted = FittedZoom(scale.Beyond(zoom));
    if (fitted != zoom) {
      m_impl->app.reset();
      zoom = fitted;
      scale.Set(zoom);
      m_impl->app = std::make_unique<QApplication>(argc, argv);
      RememberFittedZoom(zoom);
    }
  }
  if (!options.desktopEntry.empty()) QGuiApplication::setDesktopFileName(QString::fromStdString(options.desktopEntry));
  QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
  QApplication::setFont(SystemFont());
  QApplication::setDoubleClickInterval(400);
  auto* gate = new InputGate;
  gate->setParent(m_impl->app.get());  // deleted with the application
  m_impl->app->installEventFilter(gate);
  if (options.handheldScreen) CreateHandheldScreen();
  InstallMessageBoxHandler();
  InstallWaitCursorHandler();
  if (!options.driveFile.empty()) {
    std::string error;
    if (!StartDriver(options.driveFile, &error)) {
      std::fprintf(stderr, "drive: %s\n", error.c_str());
      std::exit(1);
    }
  }
}

UiPlatform::~UiPlatform() {
  DestroyHandheldScreen();
  FreeDestroyedWindows();
  delete m_impl;
}

int UiPlatform::Run(CWinApp& app) {
  if (app.InitInstance()) {
    if (AfxGetMainWnd()) QApplication::exec();
  }
  return app.ExitInstance();
}

}  // namespace platform::ui
