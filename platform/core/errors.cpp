/*
 * Keeps a last error code for each thread and turns codes into message text. GetLastError and
 * SetLastError read and write one thread_local value, so the code one thread sets is never seen by
 * another. FormatErrorMessage looks a code up in a fixed table of texts. When the code has no
 * entry it builds a text from "Error ", the code as ToText renders it, and ".".
 */
#include "platform/core/errors.h"

#include "platform/core/text.h"

namespace platform {

namespace {
// Each thread gets its own copy, starting at ERROR_SUCCESS, so a thread that has set nothing reads
// 0.
thread_local uint32_t lastError = ERROR_SUCCESS;
}

uint32_t GetLastError() { return lastError; }
void SetLastError(uint32_t code) { lastError = code; }

std::u16string FormatErrorMessage(uint32_t code) {
  struct Entry {
    uint32_t code;
    const char16_t* text;
  };
  // Built once, on the first call, and only read after that. No code appears twice, so the order
  // of entries does not change any result.
  static const Entry kTexts[] = {
      {ERROR_SUCCESS, u"The operation completed successfully."},
      {ERROR_FILE_NOT_FOUND, u"The system cannot find the file specified."},
      {ERROR_PATH_NOT_FOUND, u"The system cannot find the path specified."},
      {ERROR_ACCESS_DENIED, u"Access is denied."},
      {ERROR_INVALID_HANDLE, u"The handle is invalid."},
      {ERROR_NOT_ENOUGH_MEMORY, u"Not enough storage is available to process this command."},
      {ERROR_NO_MORE_FILES, u"There are no more files."},
      {ERROR_SHARING_VIOLATION, u"The process cannot access the file because it is being used by another process."},
      {ERROR_HANDLE_EOF, u"Reached the end of the file."},
      {ERROR_FILE_EXISTS, u"The file exists."},
      {ERROR_INVALID_PARAMETER, u"The parameter is incorrect."},
      {ERROR_NEGATIVE_SEEK, u"An attempt was made to move the file pointer before the beginning of the file."},
      {ERROR_DISK_FULL, u"There is not enough space on the disk."},
      {ERROR_INSUFFICIENT_BUFFER, u"The data area passed to a system call is too small."},
      {ERROR_INVALID_NAME, u"The filename, directory name, or volume label syntax is incorrect."},
      {ERROR_DIR_NOT_EMPTY, u"The directory is not empty."},
      {ERROR_BUSY, u"The requested resource is in use by another program; try again."},
      {ERROR_ALREADY_EXISTS, u"Cannot create a file when that file already exists."},
      {ERROR_MORE_DATA, u"More data is available."},
      {ERROR_NO_MORE_ITEMS, u"No more data is available."},
      {ERROR_DIRECTORY, u"The directory name is invalid."},
      {ERROR_BADDB, u"The configuration registry database is corrupt."},
      {ERROR_BADKEY, u"The configuration registry key is invalid."},
      {ERROR_REGISTRY_IO_FAILED,
       u"An I/O operation initiated by the registry failed unrecoverably. The registry could not read in, or "
       u"write out, or flush, one of the files that contain the system's image of the registry."},
      {ERROR_KEY_DELETED, u"Illegal operation attempted on a registry key that has been marked for deletion."},
      {ERROR_DEVICE_NOT_CONNECTED, u"The device is not connected."},
  };
  // A linear scan over the 25 entries, which is cheap for a table this size. A code with no entry,
  // such as ERROR_NOT_SAME_DEVICE (17), falls through to the built text.
  for (const auto& entry : kTexts)
    if (entry.code == code) return entry.text;
  // The matched pointer above is copied into a new std::u16string, so the caller owns its result
  // either way.
  return u"Error " + ToText(code) + u".";
}

}  // namespace platform
