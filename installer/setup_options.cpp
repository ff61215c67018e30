/*
 * Reads the front end's command line. Options that take a value are consumed here, and --help or
 * --version stops the scan at once. Every other argument is passed on as UTF-16 for the
 * application's own switch parser (/D, /Uninstall, /Silent). A missing value or a bad number
 * prints the usage text and exits with 2. SelectHandheld points the device link at the chosen
 * image and creates the default image when that is the one in use.
 */
#include "installer/setup_options.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/default_handheld.h"
#include "platform/core/text.h"
#include "platform/link/link.h"

// Printed after every parse error by Usage.
const char kSetupUsage[] =
    "usage: kalimo-setup [--device IMAGE] [--drive FILE|-] [/D FOLDER] [/Uninstall] [/Silent]\n"
    "       kalimo-setup --help | --version\n"
    "\n"
    "Installs Kalimo onto a handheld reached through the device link, or removes it.\n"
    "\n"
    "  /D FOLDER        the folder of the files to install (default: the payload packaged with\n"
    "                   the installer, PREFIX/lib/TRIPLET/kalimo/payload)\n"
    "  /Uninstall       removes Kalimo's files and registry keys from the handheld\n"
    "  /Silent          no window: installs everything the folder offers into main memory (or,\n"
    "                   with /Uninstall, removes it), prints progress and the outcome, and exits\n"
    "                   with 0 only on success\n"
    "  --device IMAGE   the emulated handheld (default: $KALIMO_DEVICE, else the user's own,\n"
    "                   $XDG_DATA_HOME/kalimo/device-image, made on first use)\n"
    "  --drive FILE     runs driver commands from FILE ('-': standard input)\n"
    "  --connect-timeout MS  how long to wait for the handheld to answer (default 15000)\n"
    "  --hold-at N      test hook: the transfer waits inside its N-th file until it is cancelled\n"
    "\n"
    "Switches also take '-' (-D FOLDER); their names are compared exactly.\n";

namespace {

[[noreturn]] void Usage(const char* why) {
  std::fprintf(stderr, "kalimo-setup: %s\n%s", why, kSetupUsage);
  // Exit status 2 marks a command-line error.
  std::exit(2);
}

int ToNumber(const std::string& text, const char* option) {
  char* end = nullptr;
  long value = std::strtol(text.c_str(), &end, 10);
  // Only plain decimals from 0 to 0x7FFFFFFF are accepted. For example, "15000" gives 15000, while
  // "", "-1" and "12ms" all print the usage and exit.
  if (text.empty() || *end || value < 0 || value > 0x7FFFFFFF) Usage((std::string(option) + " takes a number").c_str());
  return int(value);
}

}  // namespace

SetupOptions ReadSetupOptions(int argc, char** argv) {
  SetupOptions options;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // value() advances i past the option's argument, so that argument is never read as an option
    // itself.
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) Usage(("missing value after " + a).c_str());
      return argv[++i];
    };
    // Help and version return before program and defaultDevice are filled in.
    if (a == "--help" || a == "-h") {
      options.help = true;
      return options;
    } else if (a == "--version") {
      options.version = true;
      return options;
    } else if (a == "--device") {
      options.device = value();
    } else if (a == "--drive") {
      options.drive = value();
    } else if (a == "--connect-timeout") {
      options.connectWaitMs = uint32_t(ToNumber(value(), "--connect-timeout"));
    } else if (a == "--hold-at") {
      options.holdAtFile = ToNumber(value(), "--hold-at");
    } else {
      // Unrecognised words pass through in order; "/D" and its folder become two separate entries.
      options.args.push_back(platform::Utf8ToUtf16(a));
    }
  }
  // The executable's path comes from the /proc/self/exe link; std::filesystem::read_symlink throws
  // if it cannot be read.
  options.program = std::filesystem::read_symlink("/proc/self/exe");
  options.defaultDevice = platform::DefaultHandheldImage();
  return options;
}

void SelectHandheld(const SetupOptions& options) {
  platform::SelectLinkDevice(options.device, options.defaultDevice);
  // The image is ensured only when the link uses the default image; a failure is printed but does
  // not stop the run.
  if (platform::LinkDevicePath() != options.defaultDevice) return;
  std::string error;
  if (!platform::EnsureDefaultHandheld(options.defaultDevice, &error))
    std::fprintf(stderr, "kalimo-setup: %s\n", error.c_str());
}
