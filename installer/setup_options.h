// How kalimo-setup was started, as its front end (main.cpp) read it: the program's own
// options (two dashes) and the installer's switches. The windowed runs get it from there
// (windows_main.cpp), so the command line is read once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct SetupOptions {
  std::filesystem::path program;        // this program's file
  std::filesystem::path device;         // --device, empty when not given
  std::filesystem::path defaultDevice;  // the image reached when neither --device nor KALIMO_DEVICE says
  std::string drive;                    // --drive
  uint32_t connectWaitMs = 15000;       // --connect-timeout
  int holdAtFile = 0;                   // --hold-at
  std::vector<std::u16string> args;     // the installer's switches and their values
};

// The windowed installer: the module kalimo-setup-windows.so beside the program, loaded only
// for a run with windows, so that a silent run starts without the window system's libraries.
inline constexpr char kWindowsModule[] = "kalimo-setup-windows.so";
inline constexpr char kWindowsEntry[] = "KalimoSetupWindows";
using SetupWindowsEntry = int (*)(const SetupOptions& options, int argc, char** argv);
