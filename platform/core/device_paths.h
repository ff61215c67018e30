// Resolution of handheld paths to host paths inside the mounted root.
#pragma once

#include <dirent.h>

#include <filesystem>
#include <memory>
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

// A host folder held open: calls relative to it act on that folder even when a folder on
// the way to it is renamed or swapped for a link afterwards.
struct HostFolder {
  explicit HostFolder(int descriptor) : fd(descriptor) {}
  ~HostFolder();
  HostFolder(const HostFolder&) = delete;
  HostFolder& operator=(const HostFolder&) = delete;
  const int fd;
};

// Opens the folder `name` of the open folder `at` (AT_FDCWD: a host path) without following
// a link: null when it is missing, a link or no folder.
std::shared_ptr<const HostFolder> OpenHostFolder(int at, const char* name);

// An open folder's listing; closing it closes the folder.
struct FolderListingCloser {
  void operator()(DIR* listing) const { ::closedir(listing); }
};
using FolderListing = std::unique_ptr<DIR, FolderListingCloser>;
// Opens the folder `name` of the open folder `at` (AT_FDCWD: a host path) for listing,
// without following a link: null when it is missing, a link or no folder.
FolderListing OpenFolderListing(int at, const char* name);

struct ResolvedPath {
  std::filesystem::path host;  // where the path is, or would be created, on the host
  // The folder holding the entry, open, and the entry's host name in it ("." for ""):
  // opening, creating, renaming and removing go through these (openat, mkdirat, ...).
  std::shared_ptr<const HostFolder> folder;
  std::string entry;
  bool exists = false;  // the last name was found (anything but a dangling name)
  bool isDirectory = false;
  bool isRoot = false;  // "\" itself
  bool isCard = false;  // the folder of a storage card itself
  bool onCard = false;  // the card's folder or anything below it
  std::u16string name;  // the last name as stored (or as given when missing)
};

// Resolves the names of a split path: every name but the last must be an existing folder
// (else ERROR_PATH_NOT_FOUND); the last may be missing. Names are matched without regard
// to case, the exact spelling first. A host symbolic link is followed only while it stays
// inside the root; one that leads out counts as missing. Each folder is opened relative to
// the one before it without following links, so the work is linear in the number of names
// and a folder swapped for a link meanwhile is not followed out of the root.
// With makeFolders, a missing name is made as a folder on the way (the last one too).
bool ResolveNames(const Mount& mount, const std::vector<std::u16string>& names, ResolvedPath* out,
                  bool makeFolders = false);
// SplitDevicePath then ResolveNames.
bool ResolveDevicePath(const Mount& mount, std::u16string_view path, ResolvedPath* out);

// True when the canonical host path lies inside the canonical root (or is the root).
bool IsInsideRoot(const std::filesystem::path& root, const std::filesystem::path& canonical);

}  // namespace platform
