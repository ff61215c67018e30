/*
 * Reads and writes named values under kSettingsKey of the current user, opening and closing the
 * key on every call. Reads use OpenForReading and fall back silently to the caller's default or an
 * empty list. Writes use OpenForWriting, which creates a missing key, then SetAndClose, and show a
 * message box on any failure. Texts are REG_SZ, numbers 4-byte REG_DWORD and lists REG_MULTI_SZ.
 */
#include "device/app/settings.h"

#include <algorithm>
#include <cstdint>

#include "device/app/show_error.h"
#include "platform/core/errors.h"
#include "platform/core/message_box.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"

namespace {

using namespace platform;

void ShowWriteFailure(std::u16string_view failureMessage) {
  MessageBox(failureMessage, kApplicationTitle, MB_OK | MB_ICONSTOP);
}

// Opens the key for writing, creating it when missing; null after the message otherwise.
HKEY OpenForWriting(std::u16string_view failureMessage) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_WRITE, &key) == ERROR_SUCCESS) return key;
  if (RegCreateKeyEx(HKEY_CURRENT_USER, kSettingsKey, KEY_WRITE, &key) == ERROR_SUCCESS) return key;
  ShowWriteFailure(failureMessage);
  return nullptr;
}

// Sets the value on the open key and closes it. A value that cannot be set is reported
// like a key that cannot be opened (the registry keeps the old value); false then.
bool SetAndClose(HKEY key, std::u16string_view name, uint32_t type, const void* data, uint32_t size,
                 std::u16string_view failureMessage) {
  const LONG result = RegSetValueEx(key, name, type, data, size);
  // The key is closed before any message, so it is released whether or not the value was set.
  RegCloseKey(key);
  if (result == ERROR_SUCCESS) return true;
  ShowWriteFailure(failureMessage);
  return false;
}

HKEY OpenForReading() {
  HKEY key = nullptr;
  return RegOpenKeyEx(HKEY_CURRENT_USER, kSettingsKey, 0, KEY_READ, &key) == ERROR_SUCCESS ? key : nullptr;
}

}  // namespace

std::u16string ReadSettingString(std::u16string_view name, std::u16string_view defaultValue) {
  const HKEY key = OpenForReading();
  if (!key) return std::u16string(defaultValue);
  // The query may fill kLongestSettingText + 1 characters of a zeroed buffer one longer, so a full
  // value without its own terminator still ends in a zero: with 32 as the limit, at most 33 slots
  // are filled and the 34th stays zero.
  char16_t buffer[kLongestSettingText + 2] = {};  // one more zero than the query may fill
  uint32_t size = (kLongestSettingText + 1) * sizeof(char16_t);
  uint32_t type = REG_SZ;
  // A longer value is not copied at all; a value of another type (a number, bytes) is no text.
  const bool read = RegQueryValueEx(key, name, &type, buffer, &size) == ERROR_SUCCESS && type == REG_SZ;
  RegCloseKey(key);
  if (!read) return std::u16string(defaultValue);
  const std::u16string value = TrimRight(buffer);
  return value.empty() ? std::u16string(defaultValue) : value;
}

bool WriteSettingString(std::u16string_view name, std::u16string_view value) {
  constexpr char16_t kFailure[] = u"Registering impossible (reason 3)";
  const HKEY key = OpenForWriting(kFailure);
  if (!key) return false;
  const std::u16string data(value);
  return SetAndClose(key, name, REG_SZ, data.c_str(), static_cast<uint32_t>((data.size() + 1) * sizeof(char16_t)),
                     kFailure);
}

int ReadSettingInt(std::u16string_view name, int defaultValue) {
  const HKEY key = OpenForReading();
  if (!key) return defaultValue;
  // The default comes back whenever value still holds this -1 after the query, so a stored -1 also
  // reads as the default.
  int32_t value = -1;
  uint32_t size = sizeof value;
  RegQueryValueEx(key, name, nullptr, &value, &size);
  RegCloseKey(key);
  return value == -1 ? defaultValue : value;
}

bool WriteSettingInt(std::u16string_view name, int value) {
  constexpr char16_t kFailure[] = u"Registering impossible (reason 4)";
  const HKEY key = OpenForWriting(kFailure);
  if (!key) return false;
  const int32_t data = value;
  return SetAndClose(key, name, REG_DWORD, &data, sizeof data, kFailure);
}

std::vector<std::u16string> ReadSettingList(std::u16string_view name) {
  std::vector<std::u16string> values;
  const HKEY key = OpenForReading();
  if (!key) return values;
  // The first query passes no buffer and only learns the type and byte size. Only a REG_MULTI_SZ
  // is read in the second query, and if that fails data is cleared so no texts come out.
  uint32_t type = REG_NONE, size = 0;
  std::u16string data;
  if (RegQueryValueEx(key, name, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_MULTI_SZ) {
    data.resize(size / sizeof(char16_t));
    if (RegQueryValueEx(key, name, &type, data.data(), &size) != ERROR_SUCCESS) data.clear();
  }
  RegCloseKey(key);
  for (size_t start = 0; start < data.size();) {
    // Each text ends at the next zero or at the end of data, and an empty piece such as the
    // closing zero stops the loop. For example, "ab\0c\0\0" gives "ab" and "c", then breaks at
    // index 5.
    const size_t end = std::min(data.find(u'\0', start), data.size());
    if (end == start) break;
    values.push_back(data.substr(start, end - start));
    start = end + 1;
  }
  return values;
}

bool WriteSettingList(std::u16string_view name, const std::vector<std::u16string>& values) {
  constexpr char16_t kFailure[] = u"Registering impossible (reason 5)";
  const HKEY key = OpenForWriting(kFailure);
  if (!key) return false;
  std::u16string data;
  for (const std::u16string& value : values) {
    if (value.empty()) continue;
    data += value;
    data += u'\0';
  }
  // This final zero ends the list, so an empty vector stores a single zero character.
  data += u'\0';
  return SetAndClose(key, name, REG_MULTI_SZ, data.data(), static_cast<uint32_t>(data.size() * sizeof(char16_t)),
                     kFailure);
}
