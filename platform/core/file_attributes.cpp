#include "platform/core/file_attributes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/core/device_paths.h"

namespace platform {

namespace {

void Describe(const struct stat& st, bool isCard, FindData* out) {
  if (S_ISDIR(st.st_mode)) {
    out->attributes = FILE_ATTRIBUTE_DIRECTORY | (isCard ? uint32_t{FILE_ATTRIBUTE_TEMPORARY} : 0u);
    out->size = 0;
  } else {
    out->attributes = FILE_ATTRIBUTE_ARCHIVE | ((st.st_mode & S_IWUSR) ? 0u : uint32_t{FILE_ATTRIBUTE_READONLY});
    out->size = static_cast<uint64_t>(st.st_size);
  }
}

}  // namespace

bool DescribeEntry(const Mount& mount, const std::filesystem::path& host, bool isCard, FindData* out) {
  struct stat st;
  if (::lstat(host.c_str(), &st) != 0) return false;
  if (S_ISLNK(st.st_mode)) {
    std::error_code ec;
    const auto target = std::filesystem::canonical(host, ec);
    if (ec || !IsInsideRoot(mount.root, target) || ::stat(target.c_str(), &st) != 0) return false;
  }
  Describe(st, isCard, out);
  return true;
}

bool DescribeEntry(const ResolvedPath& resolved, bool isCard, FindData* out) {
  struct stat st;
  if (!resolved.folder || ::fstatat(resolved.folder->fd, resolved.entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
      S_ISLNK(st.st_mode))
    return false;
  Describe(st, isCard, out);
  return true;
}

}  // namespace platform
