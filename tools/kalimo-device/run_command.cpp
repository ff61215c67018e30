// run: starts the handheld program installed in the image's programs menu, as a tap on it
// there would. The file is the built `kalimo` binary copied in; it runs as a host program
// on the image and holds its own file open while it runs. It is started from a copy in
// memory: a file the PC executes in place would look read-only to the handheld's calls.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/default_handheld.h"
#include "platform/core/device_image.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "tools/kalimo-device/commands.h"

namespace kalimo_device {

using platform::kInstalledProgram;

int RunCommand(const Arguments& args) {
  if (args.empty()) return Usage(kRunSyntax);
  const std::string& image = args[0];
  if (!MountImage(image)) return kFailed;
  const uint32_t attributes = platform::GetFileAttributes(kInstalledProgram);
  const std::filesystem::path program = platform::HostPathOf(kInstalledProgram);
  platform::UnmountDevice();
  if (attributes == platform::INVALID_FILE_ATTRIBUTES || (attributes & platform::FILE_ATTRIBUTE_DIRECTORY))
    return Fail(platform::Utf16ToUtf8(kInstalledProgram) + " is not installed in " + image);

  const int file = ::open(program.c_str(), O_RDONLY | O_CLOEXEC);
  const int memory = ::memfd_create("kalimo.exe", MFD_CLOEXEC);
  struct stat info {};
  if (file < 0 || memory < 0 || ::fstat(file, &info) != 0)
    return Fail("cannot read " + program.string() + ": " + std::strerror(errno));
  for (off_t copied = 0; copied < info.st_size;) {
    const ssize_t n = ::sendfile(memory, file, nullptr, size_t(info.st_size - copied));
    if (n <= 0) return Fail("cannot read " + program.string() + ": " + std::strerror(n < 0 ? errno : EIO));
    copied += n;
  }
  ::close(file);

  std::vector<std::string> words = {program.string(), "--device", image, "--module",
                                    platform::Utf16ToUtf8(kInstalledProgram)};
  words.insert(words.end(), args.begin() + 1, args.end());
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  ::fexecve(memory, argv.data(), environ);
  return Fail("cannot start " + program.string() + ": " + std::strerror(errno));
}

}  // namespace kalimo_device
