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

struct flock LockOf(LockByte byte, short type) {
  struct flock lock = {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = kLockBase + byte;
  lock.l_len = 1;
  return lock;
}

// True when a handle other than `fd`'s holds the byte (or the test itself fails).
bool HeldElsewhere(int fd, LockByte byte) {
  struct flock lock = LockOf(byte, F_WRLCK);
  if (::fcntl(fd, F_OFD_GETLK, &lock) != 0) return true;
  return lock.l_type != F_UNLCK;
}

bool Take(int fd, LockByte byte) {
  struct flock lock = LockOf(byte, F_RDLCK);
  return ::fcntl(fd, F_OFD_SETLK, &lock) == 0;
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
  if (!reads && !writes) return Take(fd, kOpen) ? ERROR_SUCCESS : ErrorFromErrno(errno);
  if ((reads && HeldElsewhere(fd, kDeniesRead)) || (writes && HeldElsewhere(fd, kDeniesWrite)) ||
      (deniesRead && HeldElsewhere(fd, kReads)) || (deniesWrite && HeldElsewhere(fd, kWrites)))
    return ERROR_SHARING_VIOLATION;
  const bool taken = Take(fd, kOpen) && (!reads || Take(fd, kReads)) && (!writes || Take(fd, kWrites)) &&
                     (!deniesRead || Take(fd, kDeniesRead)) && (!deniesWrite || Take(fd, kDeniesWrite));
  return taken ? ERROR_SUCCESS : ErrorFromErrno(errno);
}

bool IsOpenElsewhere(int fd) { return HeldElsewhere(fd, kOpen); }

}  // namespace platform
