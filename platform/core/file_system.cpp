// Calls on names: attributes, deletion, folders and free space.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/core/device_paths.h"
#include "platform/core/errors.h"
#include "platform/core/file_attributes.h"
#include "platform/core/files.h"
#include "platform/core/host_errors.h"
#include "platform/core/share_locks.h"

namespace platform {

namespace {

bool Fail(uint32_t error) {
  SetLastError(error);
  return false;
}

// Resolves a path on the current mount; false (last error set) when that cannot be done.
bool Resolve(std::u16string_view path, std::shared_ptr<const Mount>* mount, ResolvedPath* resolved) {
  *mount = CurrentMount();
  return *mount && ResolveDevicePath(**mount, path, resolved);
}

}  // namespace

uint32_t GetFileAttributes(std::u16string_view path) {
  std::shared_ptr<const Mount> mount;
  ResolvedPath resolved;
  if (!Resolve(path, &mount, &resolved)) return INVALID_FILE_ATTRIBUTES;
  FindData entry;
  if (!resolved.exists || !DescribeEntry(*mount, resolved.host, resolved.isCard, &entry)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_FILE_ATTRIBUTES;
  }
  return entry.attributes;
}

bool DeleteFile(std::u16string_view path) {
  std::shared_ptr<const Mount> mount;
  ResolvedPath resolved;
  if (!Resolve(path, &mount, &resolved)) return false;
  FindData entry;
  if (!resolved.exists || !DescribeEntry(*mount, resolved.host, false, &entry)) return Fail(ERROR_FILE_NOT_FOUND);
  if (entry.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return Fail(ERROR_ACCESS_DENIED);
  // Under the gate no handle can be opened between the test and the removal.
  ShareGate gate(mount->root);
  const int fd = ::open(resolved.host.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return FailWithErrno();
  const bool open = IsOpenElsewhere(fd);
  ::close(fd);
  if (open) return Fail(ERROR_SHARING_VIOLATION);
  return ::unlink(resolved.host.c_str()) == 0 || FailWithErrno();
}

bool CreateDirectory(std::u16string_view path) {
  std::shared_ptr<const Mount> mount;
  ResolvedPath resolved;
  if (!Resolve(path, &mount, &resolved)) return false;
  if (resolved.exists) return Fail(ERROR_ALREADY_EXISTS);
  return ::mkdir(resolved.host.c_str(), 0777) == 0 || FailWithErrno();
}

bool RemoveDirectory(std::u16string_view path) {
  std::shared_ptr<const Mount> mount;
  ResolvedPath resolved;
  if (!Resolve(path, &mount, &resolved)) return false;
  if (!resolved.exists) return Fail(ERROR_FILE_NOT_FOUND);
  if (!resolved.isDirectory) return Fail(ERROR_DIRECTORY);
  if (resolved.isRoot || resolved.isCard) return Fail(ERROR_ACCESS_DENIED);
  return ::rmdir(resolved.host.c_str()) == 0 || FailWithErrno();
}

bool GetDiskFreeSpaceEx(std::u16string_view path, uint64_t* freeToCaller, uint64_t* total, uint64_t* totalFree) {
  std::shared_ptr<const Mount> mount;
  ResolvedPath resolved;
  if (!Resolve(path, &mount, &resolved)) return false;
  if (!resolved.exists) return Fail(ERROR_PATH_NOT_FOUND);
  uint64_t size, available, free;
  if (mount->store && !resolved.onCard) {
    size = mount->store->size();
    const uint64_t used = mount->store->Refresh();
    available = free = used < size ? size - used : 0;
  } else {
    struct statvfs vfs;  // a storage card, or a plain host folder: the host disk
    if (::statvfs(resolved.host.c_str(), &vfs) != 0) return FailWithErrno();
    size = uint64_t{vfs.f_blocks} * vfs.f_frsize;
    available = uint64_t{vfs.f_bavail} * vfs.f_frsize;
    free = uint64_t{vfs.f_bfree} * vfs.f_frsize;
  }
  if (freeToCaller) *freeToCaller = available;
  if (total) *total = size;
  if (totalFree) *totalFree = free;
  return true;
}

}  // namespace platform
