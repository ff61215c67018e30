// The version resource of an executable: built into the program's file at build time
// (version_resource_data.h, kalimo_version_resource() in CMake) and read back from the
// file at run time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform::ui {

// The fixed part of a version resource (52 bytes).
struct VS_FIXEDFILEINFO {
  uint32_t dwSignature = 0xFEEF04BDu;
  uint32_t dwStrucVersion = 0x00010000u;
  uint32_t dwFileVersionMS = 0;
  uint32_t dwFileVersionLS = 0;
  uint32_t dwProductVersionMS = 0;
  uint32_t dwProductVersionLS = 0;
  uint32_t dwFileFlagsMask = 0x3Fu;
  uint32_t dwFileFlags = 0;
  uint32_t dwFileOS = 0x4u;
  uint32_t dwFileType = 0x1u;
  uint32_t dwFileSubtype = 0;
  uint32_t dwFileDateMS = 0;
  uint32_t dwFileDateLS = 0;
};
static_assert(sizeof(VS_FIXEDFILEINFO) == 52);

// Paths are handheld paths ("\Windows\kalimo.exe", inside the mounted image) or host
// paths ("/usr/bin/..."). 0 when the file has no version resource.
uint32_t GetFileVersionInfoSize(std::u16string_view path);
bool GetFileVersionInfo(std::u16string_view path, uint32_t size, void* data);
// "\" gives the fixed part; "\StringFileInfo\040c04b0\ProductName" a string value
// (UTF-16, its length in characters with the terminating zero).
bool VerQueryValue(const void* data, std::u16string_view subBlock, const void** value, uint32_t* length);

// The running program's own file: its handheld path when it was started from a device
// image, otherwise the host path of its executable.
std::u16string GetOwnExecutablePath();

// The fixed part's file version (MS in the high half), comparable as a number; 0 without a
// resource.
uint64_t FileVersion(std::u16string_view path);
// "MAJOR.MINOR.PATCH.BUILD" of the file version; empty without a resource.
std::string FileVersionNumber(std::u16string_view path);
// `--version`: prints "PROGRAM VERSION" from the running program's own resource and gives
// the exit status (1 when the file has none).
int PrintOwnVersion(const char* program);

}  // namespace platform::ui
