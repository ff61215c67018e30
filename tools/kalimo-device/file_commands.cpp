// ls, push and pull: the handheld's files, through the same calls the handheld program
// and the installer use (so share modes and the store size apply).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/core/directory_tree.h"
#include "platform/core/errors.h"
#include "platform/core/file_replacement.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "tools/kalimo-device/commands.h"

namespace kalimo_device {

namespace fs = std::filesystem;
using platform::Utf16ToUtf8;
using platform::Utf8ToUtf16;

namespace {

// Bytes per read and write in push and pull.
constexpr uint32_t kPiece = 8192;

// Adds a backslash only when the folder lacks one: "\\Music" and "Song" give "\\Music\\Song", "\\"
// and "*" give "\\*".
std::u16string Join(std::u16string folder, std::u16string_view name) {
  if (folder.empty() || folder.back() != u'\\') folder += u'\\';
  return folder + std::u16string(name);
}

// Creates every missing folder of a handheld path, as the installer does before a copy.
bool MakeDeviceFolders(const std::u16string& folder) {
  if (platform::CreateDirectoryTree(folder)) return true;
  Fail(Utf16ToUtf8(folder) + ": " + LastDeviceError());
  return false;
}

// Folders show "<DIR>", or "<CARD>" when they also carry the temporary attribute; files show their
// size. The name is appended after the 64-byte buffer, so long names are not cut.
std::string ListingLine(const platform::FindData& entry) {
  char line[64];
  if (entry.attributes & platform::FILE_ATTRIBUTE_DIRECTORY)
    std::snprintf(line, sizeof line, "%12s  0x%04X  ",
                  entry.attributes & platform::FILE_ATTRIBUTE_TEMPORARY ? "<CARD>" : "<DIR>", entry.attributes);
  else
    std::snprintf(line, sizeof line, "%12llu  0x%04X  ", static_cast<unsigned long long>(entry.size), entry.attributes);
  return line + Utf16ToUtf8(entry.name);
}

// Copies one host file to the handheld beside the target and renames it into place: on
// failure, or when killed, the old file stays whole.
int PushFile(const fs::path& source, const std::u16string& target) {
  // The error code keeps is_directory from throwing; a source that cannot be checked falls through
  // to the open below.
  std::error_code ec;
  if (fs::is_directory(source, ec)) return Fail(source.string() + " is a folder (push copies files)");
  std::ifstream in(source, std::ios::binary);
  if (!in) return Fail("cannot read " + source.string());
  platform::FileReplacement file;
  if (!file.Begin(target)) return Fail(Utf16ToUtf8(target) + ": " + LastDeviceError());
  std::string piece(kPiece, '\0');
  uint64_t total = 0;
  // The last short read sets eof, but gcount still holds its bytes: a 20000-byte file writes 8192,
  // 8192, then 3616. An empty file writes nothing and is still committed.
  while (in) {
    in.read(piece.data(), kPiece);
    const auto count = static_cast<uint32_t>(in.gcount());
    // bad() tells a read error apart from the eof and fail flags that end every read.
    if (in.bad()) return Fail("cannot read " + source.string());
    if (count && !file.Write(piece.data(), count)) return Fail(Utf16ToUtf8(target) + ": " + LastDeviceError());
    total += count;
  }
  if (!file.Commit()) return Fail(Utf16ToUtf8(target) + ": " + LastDeviceError());
  std::cout << source.string() << " -> " << Utf16ToUtf8(target) << " (" << total << " bytes)\n";
  return 0;
}

}  // namespace

int LsCommand(const Arguments& args) {
  if (args.empty() || args.size() > 2) return Usage(kLsSyntax);
  if (!MountImage(args[0])) return kFailed;
  const std::u16string path = Utf8ToUtf16(args.size() == 2 ? args[1] : "\\");
  const uint32_t attributes = platform::GetFileAttributes(path);
  if (attributes == platform::INVALID_FILE_ATTRIBUTES) return Fail(Utf16ToUtf8(path) + ": " + LastDeviceError());
  const bool folder = attributes & platform::FILE_ATTRIBUTE_DIRECTORY;
  platform::FindData entry;
  // A folder is listed through a wildcard over its entries; a file is found by its own path and
  // gives one line.
  platform::HANDLE find = platform::FindFirstFile(folder ? Join(path, u"*") : path, &entry);
  if (find == platform::INVALID_HANDLE_VALUE) {
    // An empty folder has no match for the wildcard, so it lists nothing and succeeds.
    if (folder && platform::GetLastError() == platform::ERROR_FILE_NOT_FOUND) return 0;  // an empty folder
    return Fail(Utf16ToUtf8(path) + ": " + LastDeviceError());
  }
  do std::cout << ListingLine(entry) << "\n";
  while (platform::FindNextFile(find, &entry));
  // The last error is read before FindClose can change it. The loop stops on any FindNextFile
  // failure, and only ERROR_NO_MORE_FILES counts as a finished listing.
  const bool complete = platform::GetLastError() == platform::ERROR_NO_MORE_FILES;
  platform::FindClose(find);
  return complete ? 0 : Fail(Utf16ToUtf8(path) + ": " + LastDeviceError());
}

int PushCommand(const Arguments& args) {
  if (args.size() < 3) return Usage(kPushSyntax);
  if (!MountImage(args[0])) return kFailed;
  const std::u16string folder = Utf8ToUtf16(args.back());
  // The folder is created once before any copy. Files go in order, and the first failure stops the
  // rest, leaving the earlier ones pushed.
  if (!MakeDeviceFolders(folder)) return kFailed;
  for (size_t i = 1; i + 1 < args.size(); ++i) {
    const fs::path source = args[i];
    // The host name becomes one device name: it must be one (no "\\", no "..").
    const std::u16string name = Utf8ToUtf16(source.filename().string());
    if (!platform::IsValidFileName(name) || platform::IsPartialFileName(name))
      return Fail(source.string() + ": \"" + Utf16ToUtf8(name) + "\" is not a valid device file name");
    if (const int status = PushFile(source, Join(folder, name))) return status;
  }
  return 0;
}

int PullCommand(const Arguments& args) {
  if (args.size() != 3) return Usage(kPullSyntax);
  if (!MountImage(args[0])) return kFailed;
  const std::u16string source = Utf8ToUtf16(args[1]);
  const uint32_t attributes = platform::GetFileAttributes(source);
  // A path whose attributes cannot be read is not refused here; the open below reports its error.
  if (attributes != platform::INVALID_FILE_ATTRIBUTES && (attributes & platform::FILE_ATTRIBUTE_DIRECTORY))
    return Fail(args[1] + " is a folder (pull copies one file)");
  platform::HANDLE file =
      platform::CreateFile(source, platform::GENERIC_READ, platform::FILE_SHARE_READ, platform::OPEN_EXISTING);
  if (file == platform::INVALID_HANDLE_VALUE) return Fail(args[1] + ": " + LastDeviceError());
  fs::path target = args[2];
  std::error_code ec;
  // A missing target is not a folder and is used as the file name. An existing folder gets the
  // device file's last name after a "\\" or "/".
  if (fs::is_directory(target, ec)) {
    const auto slash = source.find_last_of(u"\\/");
    target /= Utf16ToUtf8(slash == std::u16string::npos ? source : source.substr(slash + 1));
  }
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  std::string piece(kPiece, '\0');
  uint32_t read = 0;
  bool readOk = true;
  // Stops on a failed host write, a failed device read, or a zero-byte read at end of file; readOk
  // is only reassigned while out is still good.
  while (out && (readOk = platform::ReadFile(file, piece.data(), kPiece, &read)) && read > 0)
    out.write(piece.data(), read);
  // The error text is taken before CloseHandle can change the last error.
  const std::string deviceError = readOk ? "" : LastDeviceError();
  platform::CloseHandle(file);
  out.close();
  if (!readOk || !out) {
    // A partial output file is removed after either failure; the message names the device error
    // when reading failed, otherwise the host write.
    fs::remove(target, ec);
    return Fail(readOk ? "cannot write " + target.string() : args[1] + ": " + deviceError);
  }
  return 0;
}

}  // namespace kalimo_device
