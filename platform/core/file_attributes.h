// What the handheld reports of a host entry: its attributes and size.
#pragma once

#include <filesystem>

#include "platform/core/device_paths.h"
#include "platform/core/files.h"
#include "platform/core/mount.h"

namespace platform {

// Fills attributes and size of the host entry (not its name). A folder is DIRECTORY, plus
// TEMPORARY when it is a storage card; a file is ARCHIVE, plus READONLY when it cannot be
// written. False when the handheld cannot see the entry: missing, or a link out of the root.
bool DescribeEntry(const Mount& mount, const std::filesystem::path& host, bool isCard, FindData* out);
// The same for a resolved path, looked at in the folder it was resolved in (its links
// already followed inside the root).
bool DescribeEntry(const ResolvedPath& resolved, bool isCard, FindData* out);

}  // namespace platform
