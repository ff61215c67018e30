// Where a desktop user's Kalimo lives: the default emulated handheld under the user's data
// folder (made on first use) and the installer's payload laid beside the programs.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Where the installer puts the handheld program: the handheld's programs menu.
inline constexpr char16_t kInstalledProgram[] = u"\\Windows\\Start Menu\\Programs\\kalimo.exe";

// $XDG_DATA_HOME/kalimo/device-image ($HOME/.local/share when XDG_DATA_HOME is unset or not
// an absolute path, as the base directory rules say).
std::filesystem::path DefaultHandheldImage();

// Makes the default handheld when it does not exist yet (a 128 MB main store and a storage
// card, as a current handheld has), with the folders above it. True when it is there.
bool EnsureDefaultHandheld(const std::filesystem::path& image, std::string* error);

// The running program's file on the PC.
std::filesystem::path OwnProgramFile();

// The installer's payload for a program installed in PREFIX/bin: PREFIX/KALIMO_PAYLOAD_DIR
// (lib/TRIPLET/kalimo/payload)
// from a package, else the build tree's payload folder beside bin. The packaged path when
// neither exists, so that a message names where it was looked for.
std::filesystem::path PackagedPayload(const std::filesystem::path& program);

}  // namespace platform
