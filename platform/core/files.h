// The handheld's file system, inside the mounted device image (see device_image.h).
//
// Paths are handheld paths: backslash separated, rooted at "\" (a path without a leading
// backslash is taken from the root too), names compared without regard to case. Every call
// sets the thread's last error (errors.h) when it fails.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct HandleObject;
using HANDLE = HandleObject*;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(~uintptr_t{0});

enum : uint32_t {
  GENERIC_READ = 0x80000000u,
  GENERIC_WRITE = 0x40000000u,

  FILE_SHARE_READ = 0x1,
  FILE_SHARE_WRITE = 0x2,

  // Creation dispositions.
  CREATE_NEW = 1,
  CREATE_ALWAYS = 2,
  OPEN_EXISTING = 3,
  OPEN_ALWAYS = 4,
  TRUNCATE_EXISTING = 5,

  // Attributes.
  FILE_ATTRIBUTE_READONLY = 0x1,
  FILE_ATTRIBUTE_HIDDEN = 0x2,
  FILE_ATTRIBUTE_SYSTEM = 0x4,
  FILE_ATTRIBUTE_DIRECTORY = 0x10,
  FILE_ATTRIBUTE_ARCHIVE = 0x20,
  FILE_ATTRIBUTE_NORMAL = 0x80,
  FILE_ATTRIBUTE_TEMPORARY = 0x100,  // with DIRECTORY: a mounted storage card
  INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu,

  // Seek origins.
  FILE_BEGIN = 0,
  FILE_CURRENT = 1,
  FILE_END = 2,
  INVALID_SET_FILE_POINTER = 0xFFFFFFFFu,
  INVALID_FILE_SIZE = 0xFFFFFFFFu,

  MOVEFILE_REPLACE_EXISTING = 0x1,
};

// Opens or creates a file. Share modes are honoured between handles of this process and of
// other processes using the same image: an open fails with ERROR_SHARING_VIOLATION when it
// asks for an access that an open handle does not share, or denies an access that an open
// handle has. Returns INVALID_HANDLE_VALUE on failure.
HANDLE CreateFile(std::u16string_view path, uint32_t access, uint32_t share, uint32_t disposition,
                  uint32_t attributes = FILE_ATTRIBUTE_NORMAL);
bool ReadFile(HANDLE file, void* buffer, uint32_t count, uint32_t* read);
// Fails with ERROR_DISK_FULL when the main store would be over its size.
bool WriteFile(HANDLE file, const void* data, uint32_t count, uint32_t* written);
uint32_t SetFilePointer(HANDLE file, int32_t distance, uint32_t origin);
// The low 32 bits of the size; with `high`, the high 32 bits go there (a file of 4 GiB or
// more). On failure INVALID_FILE_SIZE with the last error set; since that can also be a
// low part, a caller passing `high` tells the two apart by GetLastError() == ERROR_SUCCESS.
uint32_t GetFileSize(HANDLE file, uint32_t* high = nullptr);
bool SetEndOfFile(HANDLE file);
bool CloseHandle(HANDLE file);

uint32_t GetFileAttributes(std::u16string_view path);
bool DeleteFile(std::u16string_view path);
// Renames a file, also into another folder of the same store, in one step: a reader sees
// the old file or the new one, never a part. Without MOVEFILE_REPLACE_EXISTING an existing
// target fails with ERROR_ALREADY_EXISTS; with it, the target must be a file that is neither
// read-only nor open. Either file open elsewhere fails with ERROR_SHARING_VIOLATION; a move
// between the main store and a storage card fails with ERROR_NOT_SAME_DEVICE.
bool MoveFileEx(std::u16string_view from, std::u16string_view to, uint32_t flags = 0);
// Puts the file `replacement` in the place of the existing file `replaced` in one step,
// keeping what it replaces under the name `backup` (which it replaces): at every moment
// `replaced` names a whole file, the old one or the new. The old file is kept by a second
// name (a host link), never moved away first. The three names must be on one store; the
// replaced file must be neither read-only nor open, nor may the replacement be open
// (ERROR_ACCESS_DENIED, ERROR_SHARING_VIOLATION); a missing one is ERROR_FILE_NOT_FOUND.
bool ReplaceFile(std::u16string_view replaced, std::u16string_view replacement, std::u16string_view backup);
bool CreateDirectory(std::u16string_view path);
bool RemoveDirectory(std::u16string_view path);

struct FindData {
  uint32_t attributes = 0;
  uint64_t size = 0;
  std::u16string name;  // the entry's name as stored, without its folder
};

// Lists a folder: the pattern is a folder followed by "\*" (or "\*.ext", or an exact name).
// FindNextFile returns false with ERROR_NO_MORE_FILES at the end of the listing.
HANDLE FindFirstFile(std::u16string_view pattern, FindData* data);
bool FindNextFile(HANDLE find, FindData* data);
bool FindClose(HANDLE find);

// Free and total bytes of the store holding the path: the main store (its fixed size less
// what its files use) or a storage card (the free space of the host's disk).
bool GetDiskFreeSpaceEx(std::u16string_view path, uint64_t* freeToCaller, uint64_t* total, uint64_t* totalFree);

// True when the text is one valid name of a file or folder: not empty, not "." or "..",
// without separators, control characters or any of < > : " | * ?.
bool IsValidFileName(std::u16string_view name);

// The handheld path of the running program's own executable ("" when it was not started
// from the image, e.g. the desktop tools).
std::u16string GetModuleFileName();

}  // namespace platform
