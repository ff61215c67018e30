// Share modes between handles, in this process and in other processes using the same
// image. Each open handle holds shared open-file-description locks on fixed bytes of its
// host file, far past any data: "open", "reads", "writes", "denies reading", "denies
// writing". A new open tests the bytes that would conflict with it, and takes its own,
// while it holds the share gate, so no other open can slip in between.
#pragma once

#include <cstdint>

#include "platform/core/mount.h"

namespace platform {

// An exclusive lock on the mounted root folder for one check-and-take of share locks.
class ShareGate {
 public:
  explicit ShareGate(const Mount& mount);
  ~ShareGate();
  ShareGate(const ShareGate&) = delete;
  ShareGate& operator=(const ShareGate&) = delete;

 private:
  int fd_;
};

// Takes the locks of a new handle on `fd` (open for reading) with the given access and
// share mode: ERROR_SUCCESS, ERROR_SHARING_VIOLATION when an open handle conflicts
// (the Windows rule: the new access must be shared by every open handle and every open
// handle's access must be shared by the new one), or another error code.
uint32_t TakeShareLocks(int fd, uint32_t access, uint32_t share);

// True when some other handle has the file open.
bool IsOpenElsewhere(int fd);

}  // namespace platform
