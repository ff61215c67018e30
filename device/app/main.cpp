// The handheld program: `kalimo [--device IMAGE] [--module PATH] [--zoom N] [--drive FILE]
// [--about] [document]`. It mounts the device image, loads the image's fonts and the
// program's resources, then runs its start-up on the handheld's screen.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "device/app/about_box.h"
#include "device/app/kalimo_app.h"
#include "device/res/device_resources.h"
#include "platform/core/device_image.h"
#include "platform/core/text.h"
#include "platform/ui/app.h"
#include "platform/ui/fonts.h"

namespace {

struct Options {
  std::string device;
  std::string module;  // the handheld path of this program's file inside the image
  std::string drive;
  int zoom = 1;
  bool about = false;  // the about box alone (today the only screen in any case)
  std::vector<std::u16string> args;  // what the program's own command line holds
};

[[noreturn]] void Usage(const char* why) {
  std::fprintf(stderr,
               "kalimo: %s\nusage: kalimo [--device IMAGE] [--module PATH] [--zoom N] [--drive FILE|-] [--about] "
               "[document]\n",
               why);
  std::exit(2);
}

Options ParseOptions(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(("missing value after " + a).c_str());
      return argv[++i];
    };
    if (a == "--device") o.device = value();
    else if (a == "--module") o.module = value();
    else if (a == "--drive") o.drive = value();
    else if (a == "--about") o.about = true;
    else if (a == "--zoom") {
      std::string v = value();
      char* end = nullptr;
      long z = std::strtol(v.c_str(), &end, 10);
      if (!end || *end || z < 1 || z > 8) Usage("--zoom takes a whole number from 1 to 8");
      o.zoom = int(z);
    } else {
      o.args.push_back(platform::Utf8ToUtf16(a));
    }
  }
  return o;
}

// The program's run. Until the home screen exists, the about box is its only screen.
class CKalimoProgram : public platform::ui::CWinApp {
 public:
  explicit CKalimoProgram(const Options& options) { m_args = options.args; }

  platform::ui::BOOL InitInstance() override {
    theApp.ReadStartupSettings();
    theApp.m_strDataFolder = u"\\Kalimo";
    if (!theApp.LoadVocabulary()) return platform::ui::FALSE;
    CDlgAPropos about;
    about.DoModal();
    return platform::ui::FALSE;
  }
};

}  // namespace

int main(int argc, char** argv) {
  Options options = ParseOptions(argc, argv);
  platform::ui::UiOptions ui;
  ui.zoom = options.zoom;
  ui.driveFile = options.drive;
  platform::ui::UiPlatform platform(argc, argv, ui);
  if (!options.device.empty()) {
    std::string error;
    if (!platform::MountDeviceImage(options.device, &error)) {
      std::fprintf(stderr, "kalimo: %s\n", error.c_str());
      return 1;
    }
    if (!options.module.empty() && !platform::SetModuleFileName(platform::Utf8ToUtf16(options.module))) {
      std::fprintf(stderr, "kalimo: %s is not in the image\n", options.module.c_str());
      return 1;
    }
    platform::ui::LoadFontsFromFolder(platform::HostPathOf(u"\\Windows\\Fonts").string());
  }
  RegisterDeviceResources();
  CKalimoProgram program(options);
  return platform.Run(program);
}
