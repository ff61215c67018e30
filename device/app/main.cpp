// The handheld program: `kalimo --device IMAGE [--module PATH] [--zoom N] [--drive FILE]
// [document]`. It mounts the device image and, when started from the image, takes the
// handheld path of its own file there; loads the image's fonts and the program's resources,
// then runs the application object on the handheld's screen. The remaining words are the
// handheld program's own command line.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
  std::vector<std::u16string> args;
};

[[noreturn]] void Usage(const char* why) {
  std::fprintf(stderr,
               "kalimo: %s\nusage: kalimo --device IMAGE [--module PATH] [--zoom N] [--drive FILE|-] [document]\n",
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
  if (o.device.empty()) Usage("the device image is missing (--device IMAGE)");
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  Options options = ParseOptions(argc, argv);
  platform::ui::UiOptions ui;
  ui.zoom = options.zoom;
  ui.driveFile = options.drive;
  platform::ui::UiPlatform platform(argc, argv, ui);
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
  RegisterDeviceResources();
  theApp.m_args = std::move(options.args);
  return platform.Run(theApp);
}
