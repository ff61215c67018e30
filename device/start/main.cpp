// The handheld program: `kalimo [--device IMAGE] [--module PATH] [--zoom N] [--drive FILE]
// [document]`. It mounts the device image and, when started from the image, takes the
// handheld path of its own file there; registers the image's fonts, loads the program's
// resources, then runs the application object on the handheld's screen. The remaining
// words are the handheld program's own command line.
//
// Without --device it runs on the user's own handheld ($XDG_DATA_HOME/kalimo/device-image,
// made on first use) as the program installed there: Kalimo is installed on it first when
// it is missing, and a destination document named by its path on the PC is copied onto it.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "device/res/device_resources.h"
#include "device/start/first_start.h"
#include "device/start/kalimo_program.h"
#include "platform/core/default_handheld.h"
#include "platform/core/device_image.h"
#include "platform/core/text.h"
#include "platform/ui/app.h"
#include "platform/ui/fonts.h"
#include "platform/ui/version_resource.h"
#include "platform/ui/zoom.h"

namespace {

struct Options {
  std::string device;
  std::string module;  // the handheld path of this program's file inside the image
  std::string drive;
  int zoom = 0;  // 0: remembered, else fitting the display
  std::vector<std::string> args;
};

[[noreturn]] void Usage(const char* why) {
  std::fprintf(stderr,
               "kalimo: %s\nusage: kalimo [--device IMAGE] [--module PATH] [--zoom N] [--drive FILE|-] [document]\n"
               "       kalimo --version\n",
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
    if (a == "--device")
      o.device = value();
    else if (a == "--module")
      o.module = value();
    else if (a == "--drive")
      o.drive = value();
    else if (a == "--zoom") {
      std::string v = value();
      char* end = nullptr;
      long z = std::strtol(v.c_str(), &end, 10);
      if (!end || *end || z < 1 || z > platform::ui::kMaxZoom) Usage("--zoom takes a whole number from 1 to 8");
      o.zoom = int(z);
    } else {
      o.args.push_back(a);
    }
  }
  return o;
}

// The user's own handheld: made on first use, Kalimo installed on it from the packaged
// payload, a document from the PC copied onto it; the program then runs as the one
// installed in its programs menu. The exit status when it is not to run.
std::optional<int> PrepareOwnHandheld(Options* options) {
  if (!InstallKalimoIfMissing(options->device)) return 1;
  for (std::string& word : options->args) {
    if (!IsHostDocument(word)) continue;
    std::u16string devicePath;
    switch (CopyDestinationToHandheld(word, &devicePath)) {
      case CopyOutcome::kCopied: word = platform::Utf16ToUtf8(devicePath); break;
      case CopyOutcome::kDeclined: return 0;  // the user changed their mind: nothing to open
      case CopyOutcome::kFailed: return 1;
    }
  }
  if (options->module.empty()) options->module = platform::Utf16ToUtf8(platform::kInstalledProgram);
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--version") return platform::ui::PrintOwnVersion("kalimo");
  Options options = ParseOptions(argc, argv);
  const bool ownHandheld = options.device.empty();
  std::string error;
  if (ownHandheld) {
    options.device = platform::DefaultHandheldImage().string();
    if (!platform::EnsureDefaultHandheld(options.device, &error)) {
      std::fprintf(stderr, "kalimo: %s\n", error.c_str());
      return 1;
    }
  }
  platform::ui::UiOptions ui;
  ui.zoom = platform::ui::ChooseZoom(options.zoom);
  ui.driveFile = options.drive;
  ui.desktopEntry = "com.orvane.Kalimo";
  platform::ui::UiPlatform platform(argc, argv, ui);
  if (!platform::MountDeviceImage(options.device, &error)) {
    std::fprintf(stderr, "kalimo: %s\n", error.c_str());
    return 1;
  }
  if (ownHandheld)
    if (const std::optional<int> status = PrepareOwnHandheld(&options)) return *status;
  if (!options.module.empty() && !platform::SetModuleFileName(platform::Utf8ToUtf16(options.module))) {
    std::fprintf(stderr, "kalimo: %s is not in the image\n", options.module.c_str());
    return 1;
  }
  platform::ui::LoadFontsFromFolder(platform::HostPathOf(u"\\Windows\\Fonts").string());
  RegisterDeviceResources();
  CKalimoProgram program;
  for (const std::string& word : options.args) program.m_args.push_back(platform::Utf8ToUtf16(word));
  return platform.Run(program);
}
