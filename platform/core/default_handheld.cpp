/*
 * Locates the desktop user's default handheld image under the XDG data folder and creates it on
 * first use. It also finds the running program's file and the installer payload relative to it.
 */
#include "platform/core/default_handheld.h"

#include <cstdlib>
#include <system_error>

#include "platform/core/device_image.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

fs::path UserDataFolder() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && fs::path(data).is_absolute()) return data;
  const char* home = std::getenv("HOME");
  // With HOME unset or empty the base becomes /.local/share.
  return fs::path(home && *home ? home : "/") / ".local" / "share";
}

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

}  // namespace

fs::path DefaultHandheldImage() { return UserDataFolder() / "kalimo" / "device-image"; }

bool EnsureDefaultHandheld(const fs::path& image, std::string* error) {
  if (IsFolder(image)) return true;
  std::error_code ec;
  // Only the parent folders are made here; CreateDeviceImage accepts a missing or empty image
  // folder.
  fs::create_directories(image.parent_path(), ec);
  if (ec) {
    *error = "cannot make " + image.parent_path().string() + ": " + ec.message();
    return false;
  }
  DeviceImageInfo info;
  info.storeSize = 128ull * 1024 * 1024;
  info.cards = {"Storage Card"};
  return CreateDeviceImage(image, info, error);
}

fs::path OwnProgramFile() {
  std::error_code ec;
  fs::path program = fs::read_symlink("/proc/self/exe", ec);
  // An empty path when /proc/self/exe cannot be read.
  return ec ? fs::path() : program;
}

fs::path PackagedPayload(const fs::path& program) {
  const fs::path bin = program.parent_path();
  // For /usr/bin/x this is /usr followed by KALIMO_PAYLOAD_DIR.
  fs::path packaged = bin.parent_path() / KALIMO_PAYLOAD_DIR;
  if (IsFolder(packaged)) return packaged;
  const fs::path built = bin.parent_path() / "payload";
  return IsFolder(built) ? built : packaged;
}

}  // namespace platform
