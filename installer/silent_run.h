// The windowless runs of the Silent switch: an install of everything the source folder
// offers into main memory, or a removal, reported line by line on standard output. They
// need no window system, so they live in the engine and start without Qt.
#pragma once

#include <cstdint>
#include <string>

struct SilentRun {
  std::u16string sourceFolder;  // ends with a backslash
  int language = 1;
  uint32_t connectWaitMs = 15000;
  bool uninstall = false;
};

// Runs it against the link's device; the exit code (0 only on success).
int RunSilent(const SilentRun& run);
