/*
 * Translates host errno values into the handheld's error codes, and gives a failing host call one
 * line that sets the last error and returns false.
 */
#include "platform/core/host_errors.h"

#include <cerrno>

#include "platform/core/errors.h"

namespace platform {

uint32_t ErrorFromErrno(int error) {
  switch (error) {
    case 0: return ERROR_SUCCESS;
    case ENOENT: return ERROR_FILE_NOT_FOUND;
    case ENOTDIR: return ERROR_PATH_NOT_FOUND;
    case EEXIST: return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT: return ERROR_DISK_FULL;
    case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG: return ERROR_INVALID_NAME;
    case EBADF: return ERROR_INVALID_HANDLE;
    case EINVAL: return ERROR_INVALID_PARAMETER;
    // Any errno not listed above, such as a permission, read-only or link-loop failure, becomes
    // ERROR_ACCESS_DENIED.
    default: return ERROR_ACCESS_DENIED;  // EACCES, EPERM, EROFS, EISDIR, ELOOP...
  }
}

bool FailWithErrno() {
  SetLastError(ErrorFromErrno(errno));
  return false;
}

}  // namespace platform
