/*
 * FileReplacement drives the file calls in a fixed order. Begin creates the partial file with
 * CREATE_ALWAYS and no sharing, Write appends to it, and Commit closes it and renames it over the
 * target with MOVEFILE_REPLACE_EXISTING. Abandon, which the destructor also calls, closes the
 * handle and deletes the partial file. partial_ is non-empty only while that file belongs to this
 * object.
 */
#include "platform/core/file_replacement.h"

#include "platform/core/errors.h"

namespace platform {

bool IsPartialFileName(std::u16string_view name) {
  constexpr std::u16string_view suffix = kPartialFileSuffix;
  // A name shorter than the suffix is false.
  return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
}

FileReplacement::~FileReplacement() { Abandon(); }

bool FileReplacement::Begin(std::u16string_view target) {
  // A replacement already under way is dropped first.
  Abandon();
  if (IsPartialFileName(target)) {
    SetLastError(ERROR_INVALID_NAME);
    return false;
  }
  target_ = target;
  partial_ = target_ + kPartialFileSuffix;
  file_ = CreateFile(partial_, GENERIC_WRITE, 0, CREATE_ALWAYS);
  if (file_ != INVALID_HANDLE_VALUE) return true;
  partial_.clear();  // not ours: perhaps another writer's
  return false;
}

bool FileReplacement::Write(const void* data, uint32_t count) {
  if (file_ == INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  uint32_t written = 0;
  if (WriteFile(file_, data, count, &written) && written == count) return true;
  // The error is kept before Abandon, whose close and delete may overwrite it.
  const uint32_t error = GetLastError();
  Abandon();
  SetLastError(error);
  return false;
}

bool FileReplacement::Commit() {
  if (file_ == INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  // Closing writes what the handle still holds: a failure there is a failed replacement.
  const bool closed = CloseHandle(file_);
  // The handle is cleared whether or not the close succeeded, so Abandon never closes it a second
  // time.
  file_ = INVALID_HANDLE_VALUE;
  if (closed && MoveFileEx(partial_, target_, MOVEFILE_REPLACE_EXISTING)) {
    // Once the rename is done, clearing the name keeps the destructor's Abandon from deleting
    // anything.
    partial_.clear();
    return true;
  }
  const uint32_t error = GetLastError();
  Abandon();
  SetLastError(error);
  return false;
}

void FileReplacement::Abandon() {
  if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
  file_ = INVALID_HANDLE_VALUE;
  if (!partial_.empty()) DeleteFile(partial_);
  partial_.clear();
}

}  // namespace platform
