#include "platform/core/share_locks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/device_paths.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/host_errors.h"

namespace platform {

namespace {

enum LockByte : off_t { kOpen, kReads, kWrites, kDeniesRead, kDeniesWrite };
constexpr off_t kLockBase = off_t{1} << 62;

// A set of lock bytes, bit b for byte b: consecutive bytes are tested or taken in one call.
using LockBytes = unsigned;
constexpr LockBytes Byte(LockByte byte) { return 1u << byte; }
constexpr LockBytes If(bool condition, LockByte byte) { return condition ? Byte(byte) : 0; }

// Calls each(lock) for every run of consecutive bytes of the set, with a lock of `type` over
// the run, until one call returns false; false then.
template <typename Each>
bool ForEachRun(LockBytes bytes, short type, Each each) {
  for (off_t first = 0; (bytes >> first) != 0;) {
    if (((bytes >> first) & 1u) == 0) {
      ++first;
      continue;
    }
    off_t end = first + 1;
    while (((bytes >> end) & 1u) != 0) ++end;
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kLockBase + first;
    lock.l_len = end - first;
    if (!each(lock)) return false;
    first = end;
  }
  return true;
}

// True when a handle other than `fd`'s holds any of the bytes (or the test itself fails).
bool HeldElsewhere(int fd, LockBytes bytes) {
  return !ForEachRun(bytes, F_WRLCK, [fd](struct flock& lock) {
    return ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type == F_UNLCK;
  });
}

bool Take(int fd, LockBytes bytes) {
  return ForEachRun(bytes, F_RDLCK, [fd](struct flock& lock) { return ::fcntl(fd, F_OFD_SETLK, &lock) == 0; });
}

}  // namespace

ShareGate::ShareGate(const Mount& mount)
    : fd_(::openat(mount.rootFolder->fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  // A fresh descriptor per gate: threads of one process, and processes forked with the
  // mount, exclude each other too.
  if (fd_ >= 0)
    while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

ShareGate::~ShareGate() {
  if (fd_ >= 0) ::close(fd_);
}

uint32_t TakeShareLocks(int fd, uint32_t access, uint32_t share) {
  const bool reads = access & GENERIC_READ, writes = access & GENERIC_WRITE;
  const bool deniesRead = !(share & FILE_SHARE_READ), deniesWrite = !(share & FILE_SHARE_WRITE);
  // A handle that neither reads nor writes (attributes only) takes no part in sharing.
  if (!reads && !writes) return Take(fd, Byte(kOpen)) ? ERROR_SUCCESS : ErrorFromErrno(errno);
  const LockBytes conflicting = If(reads, kDeniesRead) | If(writes, kDeniesWrite) | If(deniesRead, kReads) |
                                If(deniesWrite, kWrites);
  if (HeldElsewhere(fd, conflicting)) return ERROR_SHARING_VIOLATION;
  const LockBytes held = Byte(kOpen) | If(reads, kReads) | If(writes, kWrites) | If(deniesRead, kDeniesRead) |
                         If(deniesWrite, kDeniesWrite);
  return Take(fd, held) ? ERROR_SUCCESS : ErrorFromErrno(errno);
}

bool IsOpenElsewhere(int fd) { return HeldElsewhere(fd, Byte(kOpen)); }

}  // namespace platform
