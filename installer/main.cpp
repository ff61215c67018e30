// The desktop installer: `kalimo-setup [--device IMAGE] [--drive FILE|-] [/D FOLDER] [/Uninstall] [/Silent]`.
// The options with two dashes belong to this program on the PC (which handheld, the
// driver); the switches are the installer's own command line.
#include <dlfcn.h>

#include <cstdio>
#include <filesystem>

#include "installer/command_line.h"
#include "installer/manifest.h"
#include "installer/setup_options.h"
#include "installer/setup_text.h"
#include "installer/silent_run.h"
#include "platform/core/text.h"
#include "platform/ui/version_resource.h"

int main(int argc, char** argv) {
  const SetupOptions options = ReadSetupOptions(argc, argv);
  if (options.help) {
    std::fputs(kSetupUsage, stdout);
    return 0;
  }
  if (options.version) return platform::ui::PrintOwnVersion("kalimo-setup");
  CSetupCommandLineInfo switches;
  switches.Parse(options.args);
  if (switches.HasSwitch(u"Silent")) {
    // No window: the window system's libraries are not even loaded, so it starts quickly
    // and runs where there is no display.
    SelectHandheld(options);
    SilentRun run;
    run.sourceFolder = SourceFolderFrom(switches.GetSwitchValue(u"D"), platform::Utf8ToUtf16(options.program.string()));
    run.language = UserLanguage();
    run.connectWaitMs = options.connectWaitMs;
    run.uninstall = switches.HasSwitch(u"Uninstall");
    return RunSilent(run);
  }

  // Beside the program in the build tree, in PREFIX/KALIMO_MODULE_DIR once installed.
  std::filesystem::path module = options.program.parent_path() / kWindowsModule;
  if (std::error_code ec; !std::filesystem::exists(module, ec))
    module = options.program.parent_path().parent_path() / KALIMO_MODULE_DIR / kWindowsModule;
  void* windows = ::dlopen(module.c_str(), RTLD_NOW | RTLD_LOCAL);
  const auto entry = windows ? reinterpret_cast<SetupWindowsEntry>(::dlsym(windows, kWindowsEntry)) : nullptr;
  if (!entry) {
    std::fprintf(stderr, "kalimo-setup: %s\n", ::dlerror());
    return 1;
  }
  return entry(argc, argv);
}
