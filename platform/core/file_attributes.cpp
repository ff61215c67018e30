/*
 * Maps the host's stat of an entry onto the handheld's attribute flags and size.
 */
#include "platform/core/file_attributes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/core/device_paths.h"

namespace platform {

bool DescribeEntryAt(int folder, const char* name, bool isCard, FindData* out) {
  struct stat st;
  // Links are never described, not even their targets.
  if (::fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) != 0 || S_ISLNK(st.st_mode)) return false;
  if (S_ISDIR(st.st_mode)) {
    out->attributes = FILE_ATTRIBUTE_DIRECTORY | (isCard ? uint32_t{FILE_ATTRIBUTE_TEMPORARY} : 0u);
    out->size = 0;
  } else {
    // Only the owner's write bit counts. For example, mode 0444 gives ARCHIVE|READONLY, and mode
    // 0644 gives ARCHIVE alone.
    out->attributes = FILE_ATTRIBUTE_ARCHIVE | ((st.st_mode & S_IWUSR) ? 0u : uint32_t{FILE_ATTRIBUTE_READONLY});
    out->size = static_cast<uint64_t>(st.st_size);
  }
  return true;
}

bool DescribeEntry(const ResolvedPath& resolved, bool isCard, FindData* out) {
  // A path with no folder gives false without a system call.
  return resolved.folder && DescribeEntryAt(resolved.folder->fd, resolved.entry.c_str(), isCard, out);
}

}  // namespace platform
