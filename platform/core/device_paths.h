// Resolution of handheld paths to host paths inside the mounted root.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/mount.h"

namespace platform {

// Splits a handheld path into its names: backslashes (and slashes) separate, "." is
// dropped and ".." removes the name before it. False with ERROR_PATH_NOT_FOUND when ".."
// climbs above "\", ERROR_INVALID_NAME when a name holds a character a file name cannot
// (wildcards are allowed in the last name when allowWildcards).
bool SplitDevicePath(std::u16string_view path, std::vector<std::u16string>* names, bool allowWildcards = false);

struct ResolvedPath {
  std::filesystem::path host;  // where the path is, or would be created, on the host
  bool exists = false;         // the last name was found (anything but a dangling name)
  bool isDirectory = false;
  bool isRoot = false;         // "\" itself
  bool isCard = false;         // the folder of a storage card itself
  bool onCard = false;         // the card's folder or anything below it
  std::u16string name;         // the last name as stored (or as given when missing)
};

// Resolves the names of a split path: every name but the last must be an existing folder
// (else ERROR_PATH_NOT_FOUND); the last may be missing. Names are matched without regard
// to case, the exact spelling first. A host symbolic link is followed only while it stays
// inside the root; one that leads out counts as missing.
bool ResolveNames(const Mount& mount, const std::vector<std::u16string>& names, ResolvedPath* out);
// SplitDevicePath then ResolveNames.
bool ResolveDevicePath(const Mount& mount, std::u16string_view path, ResolvedPath* out);

// The host entry of `folder` whose name matches `name` without regard to case: the exact
// spelling when present, else the first match in name order; empty when none.
std::string FindEntryNoCase(const std::filesystem::path& folder, std::u16string_view name);
// True when the canonical host path lies inside the canonical root (or is the root).
bool IsInsideRoot(const std::filesystem::path& root, const std::filesystem::path& canonical);

}  // namespace platform
