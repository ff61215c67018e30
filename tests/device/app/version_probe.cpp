// A program built with its own version resource (version 2.1.0.12, no trademarks line),
// read back by the version tests; `--version` prints it as the project's programs do.
#include <cstring>

#include "platform/ui/version_resource.h"

int main(int argc, char** argv) {
  return argc == 2 && !std::strcmp(argv[1], "--version") ? platform::ui::PrintOwnVersion("version_probe") : 0;
}
