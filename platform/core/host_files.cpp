/*
 * Opens a host file for reading only when it is a regular file reached without following a link,
 * reporting each failure as a handheld error code.
 */
#include "platform/core/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/core/errors.h"
#include "platform/core/host_errors.h"

namespace platform {

std::FILE* OpenHostFileForReading(const std::filesystem::path& path, uint32_t* error) {
  // Without blocking: opening a FIFO would otherwise wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    *error = ErrorFromErrno(errno);
    return nullptr;
  }
  struct stat st;
  // The type is checked on the descriptor already opened, so the file tested is the file that gets
  // read.
  std::FILE* file = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::fdopen(fd, "rb") : nullptr;
  if (!file) {
    ::close(fd);
    *error = ERROR_ACCESS_DENIED;
  }
  return file;
}

}  // namespace platform
