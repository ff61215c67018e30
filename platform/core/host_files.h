// Files of the host itself (the PC's side of the device link), read by the desktop programs.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace platform {

// Opens a regular file of the host for reading, without following a link: a link named
// like a payload file must not bring in the bytes of whatever it points at. Null otherwise,
// with the handheld error code in *error: ERROR_FILE_NOT_FOUND when it is missing,
// ERROR_ACCESS_DENIED when it cannot be read or is a link, a folder, a FIFO or a device.
std::FILE* OpenHostFileForReading(const std::filesystem::path& path, uint32_t* error);

}  // namespace platform
