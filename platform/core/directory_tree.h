// Making a whole folder path at once, as an installer does before a copy.
#pragma once

#include <string_view>

namespace platform {

// Makes the folder and every missing folder above it, resolving the path once (a deep path
// costs linear work). True when the folder exists at the end; ERROR_PATH_NOT_FOUND when a
// file stands in the way.
bool CreateDirectoryTree(std::u16string_view path);

}  // namespace platform
