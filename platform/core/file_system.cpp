// Calls on names: attributes, deletion, folders and free space.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include "platform/core/device_paths.h"
#include "platform/core/directory_tree.h"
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

// True when the resolved file is held open by some handle (last error set when it cannot be told).
bool HeldOpen(const ResolvedPath& resolved, bool* open) {
  const int fd = ::openat(resolved.folder->fd, resolved.entry.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return FailWithErrno();
  *open = IsOpenElsewhere(fd);
  ::close(fd);
  return true;
}

// Gives the bytes of a file this process removed back to the main store's count.
void ReleaseFromStore(const Mount& mount, const ResolvedPath& resolved, uint64_t bytes) {
  if (mount.store && !resolved.onCard) mount.store->Release(bytes);
}

}  // namespace

uint32_t GetFileAttributes(std::u16string_view path) {
  std::shared_ptr<const Mount> mount;
  ResolvedPath resolved;
  if (!Resolve(path, &mount, &resolved)) return INVALID_FILE_ATTRIBUTES;
  FindData entry;
  if (!resolved.exists || !DescribeEntry(resolved, resolved.isCard, &entry)) {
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
  if (!resolved.exists || !DescribeEntry(resolved, false, &entry)) return Fail(ERROR_FILE_NOT_FOUND);
  if (entry.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return Fail(ERROR_ACCESS_DENIED);
  // Under the gate no handle can be opened between the test and the removal.
  ShareGate gate(*mount);
  bool open = false;
  if (!HeldOpen(resolved, &open)) return false;
  if (open) return Fail(ERROR_SHARING_VIOLATION);
  if (::unlinkat(resolved.folder->fd, resolved.entry.c_str(), 0) != 0) return FailWithErrno();
  ReleaseFromStore(*mount, resolved, entry.size);
  return true;
}

bool MoveFileEx(std::u16string_view from, std::u16string_view to, uint32_t flags) {
  std::shared_ptr<const Mount> mount;
  ResolvedPath source, target;
  if (!Resolve(from, &mount, &source) || !ResolveDevicePath(*mount, to, &target)) return false;
  FindData entry;
  if (!source.exists || !DescribeEntry(source, false, &entry)) return Fail(ERROR_FILE_NOT_FOUND);
  if (entry.attributes & FILE_ATTRIBUTE_DIRECTORY) return Fail(ERROR_ACCESS_DENIED);
  if (source.onCard != target.onCard) return Fail(ERROR_NOT_SAME_DEVICE);
  ShareGate gate(*mount);
  bool open = false;
  if (!HeldOpen(source, &open)) return false;
  if (open) return Fail(ERROR_SHARING_VIOLATION);
  FindData existing;  // what the move replaces
  if (target.exists && target.host != source.host) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) return Fail(ERROR_ALREADY_EXISTS);
    if (!DescribeEntry(target, false, &existing)) return Fail(ERROR_FILE_NOT_FOUND);
    if (existing.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) return Fail(ERROR_ACCESS_DENIED);
    if (!HeldOpen(target, &open)) return false;
    if (open) return Fail(ERROR_SHARING_VIOLATION);
  }
  // A move onto a name found missing refuses a file made there meanwhile (one made outside
  // the gate, or between the look-up and the gate) instead of replacing it unseen; a host
  // file system that cannot refuse gets the plain rename.
  const int sourceFolder = source.folder->fd, targetFolder = target.folder->fd;
  const char *sourceName = source.entry.c_str(), *targetName = target.entry.c_str();
  int moved = target.exists ? -1 : ::renameat2(sourceFolder, sourceName, targetFolder, targetName, RENAME_NOREPLACE);
  if (target.exists || (moved != 0 && errno == EINVAL))
    moved = ::renameat(sourceFolder, sourceName, targetFolder, targetName);
  if (moved != 0) return FailWithErrno();
  ReleaseFromStore(*mount, target, existing.size);
  return true;
}

bool ReplaceFile(std::u16string_view replaced, std::u16string_view replacement, std::u16string_view backup) {
  std::shared_ptr<const Mount> mount;
  ResolvedPath target, source, kept;
  if (!Resolve(replaced, &mount, &target) || !ResolveDevicePath(*mount, replacement, &source) ||
      !ResolveDevicePath(*mount, backup, &kept))
    return false;
  FindData old, keptBefore;
  if (!target.exists || !source.exists || !DescribeEntry(target, false, &old)) return Fail(ERROR_FILE_NOT_FOUND);
  if (source.isDirectory || (old.attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)))
    return Fail(ERROR_ACCESS_DENIED);
  if (source.onCard != target.onCard || kept.onCard != target.onCard) return Fail(ERROR_NOT_SAME_DEVICE);
  ShareGate gate(*mount);
  bool open = false;
  for (const ResolvedPath* file : {&target, &source}) {
    if (!HeldOpen(*file, &open)) return false;
    if (open) return Fail(ERROR_SHARING_VIOLATION);
  }
  if (kept.exists) {  // an earlier backup of the same name goes
    if (kept.isDirectory || !DescribeEntry(kept, false, &keptBefore)) return Fail(ERROR_ACCESS_DENIED);
    if (!HeldOpen(kept, &open)) return false;
    if (open) return Fail(ERROR_SHARING_VIOLATION);
    if (::unlinkat(kept.folder->fd, kept.entry.c_str(), 0) != 0) return FailWithErrno();
    ReleaseFromStore(*mount, kept, keptBefore.size);
  }
  // The old file gets its second name first, then the new one takes the first name over in
  // one rename: a process killed between the two leaves the old file in place.
  if (::linkat(target.folder->fd, target.entry.c_str(), kept.folder->fd, kept.entry.c_str(), 0) != 0)
    return FailWithErrno();
  if (::renameat(source.folder->fd, source.entry.c_str(), target.folder->fd, target.entry.c_str()) != 0) {
    const bool failed = FailWithErrno();
    ::unlinkat(kept.folder->fd, kept.entry.c_str(), 0);
    return failed;
  }
  return true;
}

bool CreateDirectory(std::u16string_view path) {
  std::shared_ptr<const Mount> mount;
  ResolvedPath resolved;
  if (!Resolve(path, &mount, &resolved)) return false;
  if (resolved.exists) return Fail(ERROR_ALREADY_EXISTS);
  return ::mkdirat(resolved.folder->fd, resolved.entry.c_str(), 0777) == 0 || FailWithErrno();
}

bool CreateDirectoryTree(std::u16string_view path) {
  const auto mount = CurrentMount();
  std::vector<std::u16string> names;
  ResolvedPath resolved;
  if (!mount || !SplitDevicePath(path, &names) || !ResolveNames(*mount, names, &resolved, true)) return false;
  return resolved.isDirectory || Fail(ERROR_PATH_NOT_FOUND);
}

bool RemoveDirectory(std::u16string_view path) {
  std::shared_ptr<const Mount> mount;
  ResolvedPath resolved;
  if (!Resolve(path, &mount, &resolved)) return false;
  if (!resolved.exists) return Fail(ERROR_FILE_NOT_FOUND);
  if (!resolved.isDirectory) return Fail(ERROR_DIRECTORY);
  if (resolved.isRoot || resolved.isCard) return Fail(ERROR_ACCESS_DENIED);
  return ::unlinkat(resolved.folder->fd, resolved.entry.c_str(), AT_REMOVEDIR) == 0 || FailWithErrno();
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
