/*
 * Carries out the desktop link's device calls against an emulated device image, keeping the chosen
 * image path and the open connection's event in one process-wide state guarded by a mutex.
 * SelectLinkDevice picks the image, CeRapiInitEx mounts it and signals the event when mounting
 * succeeds, and CeRapiUninit unmounts and closes the event. Path-based file and directory calls
 * forward to the platform's file functions only while an image is mounted; registry calls forward
 * directly and copy their result into the thread's last error.
 */
#include "platform/link/link.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

#include "platform/core/device_image.h"
#include "platform/core/text.h"

namespace platform {

namespace {

// The one link of the process; its mutex guards both fields, which SelectLinkDevice,
// LinkDevicePath, CeRapiInitEx and CeRapiUninit each touch only under it.
struct LinkState {
  std::mutex mutex;
  std::filesystem::path device;
  HANDLE event = nullptr;  // the open connection's event; null when none is open
};

// A function-local static, built on first use, so it exists before any caller reaches it whatever
// the order of static initialisation.
LinkState& State() {
  static LinkState state;
  return state;
}

// Every device call fails while no device is connected, as it does on a broken link.
bool Connected() {
  if (!MountedImagePath().empty()) return true;
  SetLastError(ERROR_DEVICE_NOT_CONNECTED);
  return false;
}

// Clamps to the largest 32-bit value: a 5 GB store reports 0xFFFFFFFF rather than the 1 GB left by
// plain truncation.
uint32_t Saturate32(uint64_t value) { return value > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(value); }

}  // namespace

void SelectLinkDevice(const std::filesystem::path& image, const std::filesystem::path& fallback) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  const char* env = std::getenv("KALIMO_DEVICE");
  // An empty image argument and an unset or empty variable both fall through to fallback.
  state.device = !image.empty() ? image : (env && *env) ? std::filesystem::path(env) : fallback;
}

std::filesystem::path LinkDevicePath() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.device;
}

HRESULT CeRapiInitEx(RAPIINIT* init) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  // A second init while an event is open fails, so at most one connection exists at a time; a
  // record of another size is refused too.
  if (!init || init->cbSize != sizeof(RAPIINIT) || state.event) return E_FAIL;
  HANDLE event = CreateEvent(true, false);
  if (!event) return E_FAIL;
  state.event = event;
  init->heRapiInit = event;
  init->hrRapiInit = S_OK;
  // A device that is not there never answers; the caller's wait runs out.
  std::string error;
  // An empty device path or a failed mount leaves the event unsignalled while init still returns
  // S_OK; the mount's error text is not passed on.
  if (!state.device.empty() && MountDeviceImage(state.device, &error)) SetEvent(event);
  return S_OK;
}

HRESULT CeRapiUninit() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.event) return E_FAIL;
  // Unmounts even when the mount never succeeded, then clears the event so a new CeRapiInitEx can
  // start.
  UnmountDevice();
  CloseHandle(state.event);
  state.event = nullptr;
  return S_OK;
}

void CeGetSystemInfo(SYSTEM_INFO* info) {
  *info = SYSTEM_INFO{};
  if (!Connected()) return;
  const std::u16string processor = Utf8ToUtf16(MountedDeviceInfo().processor);
  // Names compare without regard to ASCII case, so "arm" matches as well.
  if (EqualsNoCase(processor, u"ARM"))
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_ARM;
  else if (EqualsNoCase(processor, u"x86"))
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_INTEL;
  else if (EqualsNoCase(processor, u"MIPS"))
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_MIPS;
  else if (EqualsNoCase(processor, u"SHx"))
    info->wProcessorArchitecture = PROCESSOR_ARCHITECTURE_SHX;
}

bool CeGetStoreInformation(STORE_INFORMATION* info) {
  *info = STORE_INFORMATION{};
  if (!Connected()) return false;
  uint64_t freeToCaller = 0, total = 0, totalFree = 0;
  // Asks about the root of the mounted store; the space free to the caller, not the total free, is
  // reported as free.
  if (!GetDiskFreeSpaceEx(u"\\", &freeToCaller, &total, &totalFree)) return false;
  info->dwStoreSize = Saturate32(total);
  info->dwFreeSize = Saturate32(freeToCaller);
  return true;
}

uint32_t CeGetSpecialFolderPath(int folder, uint32_t bufferLength, char16_t* buffer) {
  if (!Connected()) return 0;
  // Only the programs and fonts folders are known; any other number gives an empty path and fails
  // below.
  std::u16string_view path = folder == CSIDL_PROGRAMS ? u"\\Windows\\Start Menu\\Programs"
                             : folder == CSIDL_FONTS  ? u"\\Windows\\Fonts"
                                                      : u"";
  // Connected is checked first, so a disconnected device reports ERROR_DEVICE_NOT_CONNECTED even
  // for an unknown folder; a zero length leaves no room for the terminating zero.
  if (path.empty() || bufferLength == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Example: the programs path is 28 characters; with bufferLength 10, nine are copied, buffer[9]
  // is zero and 28 is returned, so a result not below bufferLength means the path was cut.
  size_t n = std::min<size_t>(path.size(), bufferLength - 1);
  path.copy(buffer, n);
  buffer[n] = u'\0';
  return uint32_t(path.size());
}

HANDLE CeFindFirstFile(std::u16string_view pattern, CE_FIND_DATA* data) {
  return Connected() ? FindFirstFile(pattern, data) : INVALID_HANDLE_VALUE;
}
bool CeFindNextFile(HANDLE find, CE_FIND_DATA* data) { return Connected() && FindNextFile(find, data); }
// Calls on an existing handle, here and for writing and closing, are not gated on the connection.
bool CeFindClose(HANDLE find) { return FindClose(find); }
uint32_t CeGetFileAttributes(std::u16string_view path) {
  return Connected() ? GetFileAttributes(path) : INVALID_FILE_ATTRIBUTES;
}
bool CeCreateDirectory(std::u16string_view path) { return Connected() && CreateDirectory(path); }
bool CeRemoveDirectory(std::u16string_view path) { return Connected() && RemoveDirectory(path); }
HANDLE CeCreateFile(std::u16string_view path, uint32_t access, uint32_t share, uint32_t disposition,
                    uint32_t attributes) {
  return Connected() ? CreateFile(path, access, share, disposition, attributes) : INVALID_HANDLE_VALUE;
}
bool CeWriteFile(HANDLE file, const void* data, uint32_t count, uint32_t* written) {
  return WriteFile(file, data, count, written);
}
bool CeCloseHandle(HANDLE handle) { return CloseHandle(handle); }
bool CeDeleteFile(std::u16string_view path) { return Connected() && DeleteFile(path); }
bool CeMoveFile(std::u16string_view from, std::u16string_view to, uint32_t flags) {
  return Connected() && MoveFileEx(from, to, flags);
}
bool CeReplaceFile(std::u16string_view replaced, std::u16string_view replacement, std::u16string_view backup) {
  return Connected() && ReplaceFile(replaced, replacement, backup);
}
LONG CeRegOpenKeyEx(HKEY parent, std::u16string_view subKey, HKEY* result) {
  // Opened for reading whatever the caller needs; the result is also stored as the thread's last
  // error so CeGetLastError reports it.
  LONG r = RegOpenKeyEx(parent, subKey, 0, KEY_READ, result);
  SetLastError(uint32_t(r));
  return r;
}
LONG CeRegCloseKey(HKEY key) { return RegCloseKey(key); }
LONG CeRegDeleteKey(HKEY parent, std::u16string_view subKey) {
  LONG r = RegDeleteKey(parent, subKey);
  SetLastError(uint32_t(r));
  return r;
}
LONG CeRegEnumKeyEx(HKEY key, uint32_t index, std::u16string* name) {
  LONG r = RegEnumKeyEx(key, index, name);
  SetLastError(uint32_t(r));
  return r;
}
LONG CeRegEnumValue(HKEY key, uint32_t index, std::u16string* name) {
  uint32_t type = 0;
  std::string data;
  // Only the name reaches the caller; the value's type and data are read and dropped.
  LONG r = RegEnumValue(key, index, name, &type, &data);
  SetLastError(uint32_t(r));
  return r;
}
uint32_t CeGetLastError() { return GetLastError(); }

}  // namespace platform
