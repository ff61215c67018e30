// How kalimo-setup was started: the program's own options (two dashes) and the installer's
// switches, read from the command line by the front end (main.cpp) and again by the windowed
// module (windows_main.cpp).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct SetupOptions {
  std::filesystem::path program;        // this program's file
  std::filesystem::path device;         // --device, empty when not given
  std::filesystem::path defaultDevice;  // the user's own handheld, when neither --device nor KALIMO_DEVICE says
  std::string drive;                    // --drive
  uint32_t connectWaitMs = 15000;       // --connect-timeout
  int holdAtFile = 0;                   // --hold-at
  std::vector<std::u16string> args;     // the installer's switches and their values
  bool help = false;                    // --help
  bool version = false;                 // --version
};

// Reads the command line; a malformed option prints the usage and exits with 2.
SetupOptions ReadSetupOptions(int argc, char** argv);

// Chooses the handheld the device link reaches: --device, else $KALIMO_DEVICE, else the
// user's own handheld, made on first use (a message on standard error when it cannot be;
// the link then finds no handheld, as with an unplugged one).
void SelectHandheld(const SetupOptions& options);

// The usage text printed by --help.
extern const char kSetupUsage[];

// The windowed installer: the module kalimo-setup-windows.so beside the program (in
// PREFIX/lib/TRIPLET/kalimo once installed), loaded only
// for a run with windows, so that a silent run starts without the window system's libraries.
// The front end carries its own C++ runtime while the module uses the shared one with Qt, so
// only C types cross between them: the module reads the command line itself.
inline constexpr char kWindowsModule[] = "kalimo-setup-windows.so";
inline constexpr char kWindowsEntry[] = "KalimoSetupWindows";
using SetupWindowsEntry = int (*)(int argc, char** argv);
