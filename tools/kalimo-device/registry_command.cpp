// reg: prints every key and value of the image's registry.
#include <cstdio>
#include <cstring>
#include <iostream>

#include "platform/core/errors.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "tools/kalimo-device/commands.h"

namespace kalimo_device {

namespace {

// Formats bytes as lowercase hex pairs separated by single spaces; "\x01\xab" gives "01 ab".
// byte[4] fits a space, two digits and the terminator.
std::string Hex(const std::string& bytes) {
  std::string out;
  char byte[4];
  for (unsigned char b : bytes) {
    std::snprintf(byte, sizeof byte, out.empty() ? "%02x" : " %02x", b);
    out += byte;
  }
  // Empty data prints "(empty)" rather than nothing.
  return out.empty() ? "(empty)" : out;
}

std::string Describe(uint32_t type, const std::string& data) {
  const std::string count = " (" + std::to_string(data.size()) + " bytes)";
  // A REG_SZ is decoded only when its length is even; an odd length falls through to the hex dump
  // below. The bytes are taken as UTF-16 units in host byte order and cut at the first NUL, so the
  // terminator and anything after it are not printed.
  if (type == platform::REG_SZ && data.size() % 2 == 0) {
    std::u16string text(data.size() / 2, u'\0');
    std::memcpy(text.data(), data.data(), data.size());
    text = text.substr(0, text.find(u'\0'));
    return "REG_SZ \"" + platform::Utf16ToUtf8(text) + "\"" + count;
  }
  // A DWORD of exactly 4 bytes prints in decimal and 8-digit hex, e.g. 255 gives "255
  // (0x000000ff)", with no byte count.
  if (type == platform::REG_DWORD && data.size() == 4) {
    uint32_t value;
    std::memcpy(&value, data.data(), 4);
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08x", value);
    return "REG_DWORD " + std::to_string(value) + " (" + hex + ")";
  }
  // Other types, and string or DWORD data of unexpected size, print a type name, or "type N" for
  // unnamed types, then the hex dump and byte count.
  const char* name = type == platform::REG_SZ       ? "REG_SZ"
                     : type == platform::REG_DWORD  ? "REG_DWORD"
                     : type == platform::REG_BINARY ? "REG_BINARY"
                     : type == platform::REG_NONE   ? "REG_NONE"
                                                    : nullptr;
  return (name ? std::string(name) : "type " + std::to_string(type)) + " " + Hex(data) + count;
}

// Prints the key, its values, then its subkeys, depth first; false on a registry failure.
bool PrintKey(platform::HKEY key, const std::string& path) {
  // Reports the key path with the device error text and yields false, so each failure site can
  // return it directly.
  const auto failed = [&path](platform::LONG status) {
    Fail(path + ": " + DeviceErrorText(static_cast<uint32_t>(status)));
    return false;
  };
  std::cout << path << "\n";
  std::u16string name;
  uint32_t type = 0;
  std::string data;
  platform::LONG status;
  // Values are fetched by index until the status is no longer success; name, type and data are
  // overwritten on each call.
  for (uint32_t i = 0; (status = platform::RegEnumValue(key, i, &name, &type, &data)) == platform::ERROR_SUCCESS; ++i)
    std::cout << "  " << (name.empty() ? "(default)" : platform::Utf16ToUtf8(name)) << " = " << Describe(type, data)
              << "\n";
  // Only ERROR_NO_MORE_ITEMS means the values are finished. Any other status stops the walk before
  // any subkey is printed.
  if (status != platform::ERROR_NO_MORE_ITEMS) return failed(status);
  for (uint32_t i = 0; (status = platform::RegEnumKeyEx(key, i, &name)) == platform::ERROR_SUCCESS; ++i) {
    platform::HKEY child = nullptr;
    status = platform::RegOpenKeyEx(key, name, 0, platform::KEY_READ, &child);
    if (status != platform::ERROR_SUCCESS) return failed(status);
    // Recursion extends the path with a backslash, e.g. "HKEY_CURRENT_USER\Software".
    const bool printed = PrintKey(child, path + "\\" + platform::Utf16ToUtf8(name));
    // The child is closed before the result is checked, so it is released whether its subtree
    // succeeded or not.
    platform::RegCloseKey(child);
    if (!printed) return false;
  }
  // The subkey loop must also end on ERROR_NO_MORE_ITEMS; any other status is reported as a
  // failure.
  return status == platform::ERROR_NO_MORE_ITEMS || failed(status);
}

}  // namespace

int RegCommand(const Arguments& args) {
  if (args.size() != 1) return Usage(kRegSyntax);
  if (!MountImage(args[0])) return kFailed;
  // Only these two roots are printed, in this order, and printing stops at the first failing root.
  for (const auto& [key, name] : {std::pair{platform::HKEY_CLASSES_ROOT, "HKEY_CLASSES_ROOT"},
                                  std::pair{platform::HKEY_CURRENT_USER, "HKEY_CURRENT_USER"}})
    if (!PrintKey(key, name)) return kFailed;
  return 0;
}

}  // namespace kalimo_device
