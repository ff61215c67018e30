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

}  // namespace

struct UiPlatform::Impl {
  std::unique_ptr<QApplication> app;
  UiOptions options;
};

UiPlatform::UiPlatform(int& argc, char** argv, const UiOptions& options) : m_impl(new Impl) {
  m_impl->options = options;
  if (options.zoom > 1) qputenv("QT_SCALE_FACTOR", QByteArray::number(options.zoom));
  m_impl->app = std::make_unique<QApplication>(argc, argv);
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
