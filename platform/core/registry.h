// The handheld's registry: HKEY_CURRENT_USER and HKEY_CLASSES_ROOT of the mounted device
// image, kept in one SQLite database inside it. Each call is one transaction. Functions
// return ERROR_SUCCESS (0) or an error code of errors.h, as the handheld's do; a registry
// that another process holds locked past a short wait gives ERROR_BUSY (a later call may
// succeed), a database SQLite cannot use ERROR_BADDB, one with a link among its files
// ERROR_ACCESS_DENIED.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct RegistryKey;
using HKEY = RegistryKey*;

extern HKEY const HKEY_CLASSES_ROOT;
extern HKEY const HKEY_CURRENT_USER;

enum : uint32_t {
  REG_NONE = 0,
  REG_SZ = 1,
  REG_BINARY = 3,
  REG_DWORD = 4,
  REG_MULTI_SZ = 7,  // texts each with its zero, then one more zero

  KEY_QUERY_VALUE = 0x1,
  KEY_SET_VALUE = 0x2,
  KEY_CREATE_SUB_KEY = 0x4,
  KEY_ENUMERATE_SUB_KEYS = 0x8,
  KEY_READ = 0x20019,
  KEY_WRITE = 0x20006,
  KEY_ALL_ACCESS = 0xF003F,

  REG_CREATED_NEW_KEY = 1,
  REG_OPENED_EXISTING_KEY = 2,
};

using LONG = int32_t;

// Opens an existing key (ERROR_FILE_NOT_FOUND when it does not exist).
LONG RegOpenKeyEx(HKEY parent, std::u16string_view subKey, uint32_t options, uint32_t access, HKEY* result);
// Opens a key, creating it and the keys above it when missing.
LONG RegCreateKeyEx(HKEY parent, std::u16string_view subKey, uint32_t access, HKEY* result,
                    uint32_t* disposition = nullptr);
LONG RegCloseKey(HKEY key);
// Stores the bytes as given: a REG_SZ value is UTF-16 with its terminating zero, its size
// counted in bytes; a REG_DWORD is 4 bytes. An empty name is the key's default value.
LONG RegSetValueEx(HKEY key, std::u16string_view name, uint32_t type, const void* data, uint32_t size);
// Copies at most *size bytes into data (data may be null to ask for the size). Sets *size
// to the value's size; ERROR_MORE_DATA when the buffer is too small (nothing copied).
LONG RegQueryValueEx(HKEY key, std::u16string_view name, uint32_t* type, void* data, uint32_t* size);
LONG RegDeleteValue(HKEY key, std::u16string_view name);
// Deletes the key with every key and value below it.
LONG RegDeleteKey(HKEY parent, std::u16string_view subKey);
// Enumeration in name order; ERROR_NO_MORE_ITEMS past the end.
LONG RegEnumKeyEx(HKEY key, uint32_t index, std::u16string* name);
LONG RegEnumValue(HKEY key, uint32_t index, std::u16string* name, uint32_t* type, std::string* data);

}  // namespace platform
