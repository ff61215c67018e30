// pack, pack-folder and unpack: scrambling host files with the handheld's constants.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "device/content/content_file.h"
#include "device/content/content_trace.h"
#include "platform/core/device_image.h"
#include "platform/core/text.h"
#include "tools/kalimo-content/content_report.h"
#include "tools/kalimo-content/host_file.h"

namespace fs = std::filesystem;

namespace {

// Prints the message with the tool's prefix to stderr and returns exit status 1.
int Fail(const std::string& message) {
  std::fprintf(stderr, "kalimo-content: %s\n", message.c_str());
  return 1;
}

// Returns 2, the usage status, which is different from the 1 returned for a failed operation.
int Usage(const char* syntax) {
  std::fprintf(stderr, "usage: kalimo-content %s\n", syntax);
  return 2;
}

bool IsContentFile(const fs::path& path) {
  // The extension is lowered first, so ".KLM" and ".Inc" count as content files too.
  const std::u16string extension = platform::AsciiLower(platform::Utf8ToUtf16(path.extension().string()));
  return extension == u".klm" || extension == u".inc";
}

// Scrambles (or unscrambles) one host file into another.
int TransformFile(const fs::path& in, const fs::path& out) {
  std::string bytes, error;
  if (!ReadHostFile(in, &bytes, &error)) return Fail(error);
  // pack and plain unpack both run this same call, so one application scrambles and a second one
  // restores the original bytes.
  ScrambleFileBytes(bytes);
  return WriteHostFile(out, bytes, &error) ? 0 : Fail(error);
}

// The expanded text of a content file, its includes taken from its own folder.
bool ExpandHostFile(const fs::path& in, std::u16string* text) {
  std::error_code code;
  const fs::path file = fs::absolute(in, code);
  std::string error;
  // The file's folder is mounted as the device, so includes are found beside the file. error stays
  // empty when only the absolute path failed, hence the fallback message.
  if (code || !platform::MountHostFolder(file.parent_path(), &error)) {
    Fail(error.empty() ? in.string() + ": no such folder" : error);
    return false;
  }
  ContentTrace trace;
  // The file is read by its bare name from the mounted root. The device is unmounted whatever the
  // result; a negative length means the read failed, and its problems then go to stderr.
  const int length = ReadContentFile(u"", platform::Utf8ToUtf16(file.filename().string()), *text, &trace);
  platform::UnmountDevice();
  if (length >= 0) return true;
  ProblemReport report(stderr);
  report.AddReadProblems(trace);
  return false;
}

}  // namespace

int RunPackFolderCommand(const std::vector<std::string>& arguments) {
  if (arguments.size() != 2) return Usage("pack-folder SRC DST");
  const fs::path source = arguments[0], target = arguments[1];
  std::error_code code;
  if (!fs::is_directory(source, code)) return Fail(source.string() + ": not a folder");
  // weakly_canonical lets a target that does not exist yet be compared. The "/" appended at the
  // next line keeps a sibling such as "src2" from counting as inside "src".
  const fs::path sourceFull = fs::weakly_canonical(source, code), targetFull = fs::weakly_canonical(target, code);
  if (targetFull.string().rfind(sourceFull.string() + "/", 0) == 0 || targetFull == sourceFull) {
    return Fail(target.string() + ": the payload folder must lie outside the source tree");
  }
  std::vector<fs::path> files;
  // Every path is listed before any file is written. An iteration error stops the loop through
  // code and fails the whole command.
  for (fs::recursive_directory_iterator it(source, code), end; !code && it != end; it.increment(code)) {
    if (it->is_regular_file() && IsContentFile(it->path())) files.push_back(fs::relative(it->path(), source));
  }
  if (code) return Fail(source.string() + ": " + code.message());
  for (const fs::path& relative : files) {
    // The first file that fails stops the command with its status; files already written stay in
    // place.
    if (const int status = TransformFile(source / relative, target / relative)) return status;
  }
  std::printf("packed %zu files into %s\n", files.size(), target.string().c_str());
  return 0;
}

int RunPackCommand(const std::vector<std::string>& arguments) {
  if (arguments.size() != 2) return Usage("pack IN OUT");
  std::error_code code;
  // A folder as IN is handed to pack-folder with the same two arguments.
  if (fs::is_directory(arguments[0], code)) return RunPackFolderCommand(arguments);
  return TransformFile(arguments[0], arguments[1]);
}

int RunUnpackCommand(const std::vector<std::string>& arguments) {
  bool text = false, expand = false;
  std::vector<std::string> files;
  for (const std::string& argument : arguments) {
    if (argument == "--text") {
      text = true;
    } else if (argument == "--expand") {
      expand = true;
    } else {
      files.push_back(argument);
    }
  }
  if (files.size() != 2) return Usage("unpack [--text] [--expand] IN OUT");
  // Without flags, unpack is the same byte transform as pack.
  if (!text && !expand) return TransformFile(files[0], files[1]);

  std::u16string decoded;
  std::string bytes, error;
  // When both flags are given, --expand wins; its text is already decoded by the content reader.
  if (expand) {
    if (!ExpandHostFile(files[0], &decoded)) return 1;
  } else {
    if (!ReadHostFile(files[0], &bytes, &error)) return Fail(error);
    // --text: unscramble, decode the bytes into UTF-16 as the handheld does, then write them out
    // as UTF-8.
    ScrambleFileBytes(bytes);
    DecodeUtf8(decoded, bytes.data(), bytes.size());
  }
  return WriteHostFile(files[1], platform::Utf16ToUtf8(decoded), &error) ? 0 : Fail(error);
}
