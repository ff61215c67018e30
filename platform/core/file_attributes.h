// What the handheld reports of a host entry: its attributes and size.
#pragma once

#include "platform/core/device_paths.h"
#include "platform/core/files.h"

namespace platform {

// Fills attributes and size (not the name) of the entry `name` of an open host folder,
// without following a link. A folder is DIRECTORY, plus TEMPORARY when it is a storage card;
// a file is ARCHIVE, plus READONLY when it cannot be written. False when the entry is
// missing or a link.
bool DescribeEntryAt(int folder, const char* name, bool isCard, FindData* out);
// The same for a resolved path, looked at in the folder it was resolved in (its links
// already followed inside the root).
bool DescribeEntry(const ResolvedPath& resolved, bool isCard, FindData* out);

}  // namespace platform
