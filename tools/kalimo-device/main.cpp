// kalimo-device: makes and inspects emulated handhelds (device images).
#include <cstring>
#include <iostream>

#include "platform/ui/version_resource.h"
#include "tools/kalimo-device/commands.h"

namespace {

// name is matched exactly against argv[1]. run receives only the words after it, and syntax and
// help are printed by PrintUsage.
struct Command {
  const char* name;
  int (*run)(const kalimo_device::Arguments&);
  const char* syntax;
  const char* help;
};

// Listing order here is the order shown in usage; dispatch uses the first entry whose name
// matches.
const Command kCommands[] = {
    {"create", kalimo_device::CreateCommand, kalimo_device::kCreateSyntax,
     "make a new handheld (store size 32M, processor ARM by default)"},
    {"info", kalimo_device::InfoCommand, kalimo_device::kInfoSyntax,
     "processor, store size, used and free bytes, cards"},
    {"ls", kalimo_device::LsCommand, kalimo_device::kLsSyntax, "list a folder with sizes and attributes"},
    {"push", kalimo_device::PushCommand, kalimo_device::kPushSyntax, "copy host files into the handheld"},
    {"pull", kalimo_device::PullCommand, kalimo_device::kPullSyntax, "copy a handheld file out"},
    {"reg", kalimo_device::RegCommand, kalimo_device::kRegSyntax, "print every registry key and value"},
    {"run", kalimo_device::RunCommand, kalimo_device::kRunSyntax,
     "start the kalimo.exe installed in the image's programs menu"},
};

// Returns kUsage so that error paths can return its result directly as the exit status.
int PrintUsage(std::ostream& out) {
  out << "usage: kalimo-device COMMAND ...\n";
  for (const auto& command : kCommands) out << "  " << command.syntax << "\n      " << command.help << "\n";
  out << "DEVICE-PATH: a handheld path such as \\Kalimo\\Beijing (names compared without regard to case)\n";
  return kalimo_device::kUsage;
}

}  // namespace

int main(int argc, char** argv) {
  // With no command word, usage goes to stderr with the kUsage status.
  if (argc < 2) return PrintUsage(std::cerr);
  // Asking for help is not an error: usage goes to stdout and the exit status is 0.
  if (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "help")) {
    PrintUsage(std::cout);
    return 0;
  }
  if (!std::strcmp(argv[1], "--version")) return platform::ui::PrintOwnVersion("kalimo-device");
  for (const auto& command : kCommands)
    if (!std::strcmp(argv[1], command.name)) return command.run(kalimo_device::Arguments(argv + 2, argv + argc));
  std::cerr << "kalimo-device: unknown command '" << argv[1] << "'\n";
  // The unknown word is named first, then the full usage follows on stderr.
  return PrintUsage(std::cerr);
}
