// Replacing a whole device file safely: the new content goes to a partial file beside the
// target, which is renamed over the target in one step (MoveFileEx) once complete. A write
// that fails (a full store) or a process killed meanwhile leaves the old file whole, or no
// file when there was none.
//
// The partial file is the target's name followed by kPartialFileSuffix. Listings do not
// show such names. One left behind by a killed writer is taken over (emptied and written
// again) by the next replacement of the same target; a writer at work holds its partial
// file open without sharing, so a second writer of the same target fails with
// ERROR_SHARING_VIOLATION meanwhile.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/files.h"

namespace platform {

inline constexpr char16_t kPartialFileSuffix[] = u".kalimo-partial";

// True for the name (or path) of a partial file.
bool IsPartialFileName(std::u16string_view name);

class FileReplacement {
 public:
  FileReplacement() = default;
  ~FileReplacement();  // abandons a replacement that was not committed
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;

  // Creates the partial file beside target (whose folder must exist). False with the last
  // error set.
  bool Begin(std::u16string_view target);
  // Appends to the partial file; on failure (ERROR_DISK_FULL, ...) the replacement is
  // abandoned and the target left as it was.
  bool Write(const void* data, uint32_t count);
  // Closes the partial file and renames it over the target; on failure (of either) the
  // partial file is removed and the last error tells why (ERROR_ACCESS_DENIED for a read-only target,
  // ERROR_SHARING_VIOLATION for one held open).
  bool Commit();
  // Removes the partial file; the target stays as it was.
  void Abandon();

 private:
  std::u16string target_;
  std::u16string partial_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
};

}  // namespace platform
