// The windowed runs of kalimo-setup (the wizard and the removal run), entered from the
// program's front end when the run is not silent.
#include "installer/setup_app.h"
#include "installer/setup_options.h"
#include "installer/setup_resources.h"
#include "platform/ui/app.h"
#include "platform/ui/message_box.h"

extern "C" [[gnu::visibility("default")]] int KalimoSetupWindows(int argc, char** argv) {
  const SetupOptions options = ReadSetupOptions(argc, argv);
  SelectHandheld(options);
  RegisterSetupResources();
  theApp.m_nConnectWaitMs = options.connectWaitMs;
  theApp.m_nHoldAtFile = options.holdAtFile;
  theApp.m_args = options.args;

  platform::ui::UiOptions ui;
  ui.handheldScreen = false;
  ui.driveFile = options.drive;
  ui.desktopEntry = "com.orvane.KalimoSetup";
  platform::ui::UiPlatform platform(argc, argv, ui);
  platform::ui::InstallMessageBoxHandler();
  return platform.Run(theApp);
}
