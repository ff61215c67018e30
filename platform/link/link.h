// The desktop link to a handheld: the remote calls a desktop program makes on a connected
// device. The device is an emulated handheld (a device-image folder, device_image.h) chosen
// with SelectLinkDevice; the calls go through the same file system and registry as the
// handheld's own programs, so a file held by a running program answers with the sharing
// violation and a full store with ERROR_DISK_FULL, as a real device would. An image that
// does not exist is a device that is not connected: the connection event never signals.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/core/errors.h"
#include "platform/core/event.h"
#include "platform/core/files.h"
#include "platform/core/registry.h"

namespace platform {

using HRESULT = int32_t;
inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_FAIL = int32_t(0x80004005u);
inline constexpr bool FAILED(HRESULT hr) { return hr < 0; }

// The device image the link reaches: `image` when not empty, else the environment
// variable KALIMO_DEVICE, else `fallback`.
void SelectLinkDevice(const std::filesystem::path& image, const std::filesystem::path& fallback);
std::filesystem::path LinkDevicePath();

struct RAPIINIT {
  uint32_t cbSize = sizeof(RAPIINIT);
  HANDLE heRapiInit = nullptr;  // signalled once the device answers
  HRESULT hrRapiInit = S_OK;    // the connection's result, valid once signalled
};

// Starts connecting; the record's event is signalled when the device answers. A failure
// code when the connection cannot even be started (a second one while one is open).
HRESULT CeRapiInitEx(RAPIINIT* init);
// Ends the connection (also one that never signalled) and closes its event.
HRESULT CeRapiUninit();

inline constexpr uint16_t PROCESSOR_ARCHITECTURE_INTEL = 0;
inline constexpr uint16_t PROCESSOR_ARCHITECTURE_MIPS = 1;
inline constexpr uint16_t PROCESSOR_ARCHITECTURE_SHX = 4;
inline constexpr uint16_t PROCESSOR_ARCHITECTURE_ARM = 5;
inline constexpr uint16_t PROCESSOR_ARCHITECTURE_UNKNOWN = 0xFFFF;

struct SYSTEM_INFO {
  uint16_t wProcessorArchitecture = PROCESSOR_ARCHITECTURE_UNKNOWN;
  uint32_t dwPageSize = 4096;
  uint32_t dwNumberOfProcessors = 1;
};
void CeGetSystemInfo(SYSTEM_INFO* info);

// Sizes of the main store, in bytes (saturated at 4 GB - 1).
struct STORE_INFORMATION {
  uint32_t dwStoreSize = 0;
  uint32_t dwFreeSize = 0;
};
bool CeGetStoreInformation(STORE_INFORMATION* info);

inline constexpr int CSIDL_PROGRAMS = 2;
inline constexpr int CSIDL_FONTS = 20;
// Copies the folder's path with its terminating zero into `buffer` (cut to fit); returns
// its length in characters, 0 for a folder number the device does not know.
uint32_t CeGetSpecialFolderPath(int folder, uint32_t bufferLength, char16_t* buffer);

using CE_FIND_DATA = FindData;
HANDLE CeFindFirstFile(std::u16string_view pattern, CE_FIND_DATA* data);
bool CeFindNextFile(HANDLE find, CE_FIND_DATA* data);
bool CeFindClose(HANDLE find);
uint32_t CeGetFileAttributes(std::u16string_view path);
bool CeCreateDirectory(std::u16string_view path);
bool CeRemoveDirectory(std::u16string_view path);
HANDLE CeCreateFile(std::u16string_view path, uint32_t access, uint32_t share, uint32_t disposition,
                    uint32_t attributes = FILE_ATTRIBUTE_NORMAL);
bool CeWriteFile(HANDLE file, const void* data, uint32_t count, uint32_t* written);
bool CeCloseHandle(HANDLE handle);
bool CeDeleteFile(std::u16string_view path);
// Renames a file in one step within a store; MOVEFILE_REPLACE_EXISTING replaces a target.
bool CeMoveFile(std::u16string_view from, std::u16string_view to, uint32_t flags = 0);
// Replaces an existing file in one step, keeping the old one as `backup` (ReplaceFile, files.h).
bool CeReplaceFile(std::u16string_view replaced, std::u16string_view replacement, std::u16string_view backup);
LONG CeRegOpenKeyEx(HKEY parent, std::u16string_view subKey, HKEY* result);
LONG CeRegCloseKey(HKEY key);
LONG CeRegDeleteKey(HKEY parent, std::u16string_view subKey);
// The name of subkey `index` of an open key; ERROR_NO_MORE_ITEMS past the last.
LONG CeRegEnumKeyEx(HKEY key, uint32_t index, std::u16string* name);
// The name of value `index` of an open key; ERROR_NO_MORE_ITEMS past the last.
LONG CeRegEnumValue(HKEY key, uint32_t index, std::u16string* name);
// The last error of the device calls made by this thread.
uint32_t CeGetLastError();

}  // namespace platform
