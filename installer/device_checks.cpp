/*
 * Queries the handheld over the remote API once ConnectDevice has opened a connection, and
 * DisconnectDevice closes it again. The entry checks work on m_strDevicePath, so they need the
 * selection already prepared, and they skip any path containing ".ttf". Registry helpers return
 * Windows error codes and treat "not found" as success. Slow calls hold a WaitCursor for their
 * whole duration.
 */
#include "installer/device_checks.h"

#include "platform/core/message_box.h"
#include "platform/link/link.h"

using namespace platform;

// CeRapiInitEx starts the connection asynchronously: heRapiInit is signalled when it finishes and
// hrRapiInit holds the outcome. A timeout or a failed outcome calls CeRapiUninit to balance the
// started init, so a false return leaves nothing open.
bool ConnectDevice(DeviceFolders* folders, uint32_t waitMs) {
  WaitCursor wait;
  RAPIINIT init;
  if (FAILED(CeRapiInitEx(&init))) return false;
  if (WaitForSingleObject(init.heRapiInit, waitMs) != WAIT_OBJECT_0 || FAILED(init.hrRapiInit)) {
    CeRapiUninit();
    return false;
  }
  // The buffer holds 260 characters. When a special folder cannot be read, its field becomes empty
  // and the matching macro expands to nothing. The program files folder is fixed rather than asked
  // of the device.
  char16_t buffer[260];
  folders->m_strProgramFiles = u"\\Program Files";
  folders->m_strProgramsMenu = CeGetSpecialFolderPath(CSIDL_PROGRAMS, 260, buffer) ? buffer : u"";
  folders->m_strFonts = CeGetSpecialFolderPath(CSIDL_FONTS, 260, buffer) ? buffer : u"";
  return true;
}

void DisconnectDevice() {
  WaitCursor wait;
  CeRapiUninit();
}

// Only the ARM architecture value counts; any other processor reports false.
bool IsArmDevice() {
  SYSTEM_INFO info;
  CeGetSystemInfo(&info);
  return info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_ARM;
}

// A store that cannot be read reports 0 free bytes, so any nonzero need exceeds it and
// CheckBeforeTransfer asks about low memory.
uint32_t GetDeviceFreeMemory() {
  STORE_INFORMATION info;
  return CeGetStoreInformation(&info) ? info.dwFreeSize : 0;
}

// Results are appended to `stores`, which is not cleared first.
bool ListDeviceStores(std::vector<std::u16string>* stores) {
  WaitCursor wait;
  CE_FIND_DATA data;
  HANDLE find = CeFindFirstFile(u"\\*", &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  do {
    uint32_t attributes = CeGetFileAttributes(u"\\" + data.name);
    // A root entry counts as a storage card only when it has both the directory and the temporary
    // attribute. Entries whose attributes cannot be read are skipped.
    const uint32_t card = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY;
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & card) == card) stores->push_back(data.name);
  } while (CeFindNextFile(find, &data));
  CeFindClose(find);
  return true;
}

// Stops at the first selected file that exists. Unselected entries are ignored.
bool IsAlreadyInstalled(const std::vector<InstallEntry>& entries) {
  for (const InstallEntry& e : entries)
    if (e.m_bSelected && e.m_strDevicePath.find(u".ttf") == std::u16string::npos &&
        CeGetFileAttributes(e.m_strDevicePath) != INVALID_FILE_ATTRIBUTES)
      return true;
  return false;
}

// Only selected paths containing ".exe" are tried. Opening for reading while allowing only writers
// to share fails with a sharing violation while the program holds the file open. Any failed open
// ends the search at once, and any other error returns false.
bool IsApplicationRunning(const std::vector<InstallEntry>& entries) {
  for (const InstallEntry& e : entries) {
    const std::u16string& path = e.m_strDevicePath;
    if (!e.m_bSelected || path.find(u".ttf") != std::u16string::npos || path.find(u".exe") == std::u16string::npos)
      continue;
    HANDLE file = CeCreateFile(path, GENERIC_READ, FILE_SHARE_WRITE, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE) return CeGetLastError() == ERROR_SHARING_VIOLATION;
    CeCloseHandle(file);
  }
  return false;
}

// A missing Software key still means the registry answered, so only other errors are reported.
uint32_t CheckDeviceRegistry() {
  HKEY key = nullptr;
  LONG result = CeRegOpenKeyEx(HKEY_CURRENT_USER, u"Software", &key);
  if (result == ERROR_SUCCESS) CeRegCloseKey(key);
  return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : uint32_t(result);
}

// Every key is attempted even after a failure; only the first real error is kept.
uint32_t DeleteRegistryKeys() {
  uint32_t first = ERROR_SUCCESS;
  auto remove = [&](HKEY root, std::u16string_view key) {
    LONG r = CeRegDeleteKey(root, key);
    if (r != ERROR_SUCCESS && r != ERROR_FILE_NOT_FOUND && first == ERROR_SUCCESS) first = uint32_t(r);
  };
  remove(HKEY_CURRENT_USER, u"Software\\Orvane\\Kalimo");
  remove(HKEY_CLASSES_ROOT, u".klm");
  remove(HKEY_CLASSES_ROOT, u"KalimoFile");
  // The maker's key goes too when Kalimo's was all it held.
  HKEY maker = nullptr;
  // The maker's key is removed only when it has neither a subkey nor a value at index 0.
  if (CeRegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Orvane", &maker) == ERROR_SUCCESS) {
    std::u16string name;
    const bool empty = CeRegEnumKeyEx(maker, 0, &name) == ERROR_NO_MORE_ITEMS &&
                       CeRegEnumValue(maker, 0, &name) == ERROR_NO_MORE_ITEMS;
    CeRegCloseKey(maker);
    if (empty) remove(HKEY_CURRENT_USER, u"Software\\Orvane");
  }
  return first;
}
