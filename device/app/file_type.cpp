// The .klm document type in the device registry, with the program's icon and open command.
#include <string>

#include "device/app/kalimo_app.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/registry.h"

namespace {

using namespace platform;

// Creates HKEY_CLASSES_ROOT\<key> and writes its default value; false when it cannot.
bool WriteClassesDefault(std::u16string_view key, const std::u16string& value) {
  HKEY handle = nullptr;
  if (RegCreateKeyEx(HKEY_CLASSES_ROOT, key, KEY_WRITE, &handle) != ERROR_SUCCESS) return false;
  RegSetValueEx(handle, u"", REG_SZ, value.c_str(), uint32_t((value.size() + 1) * sizeof(char16_t)));
  RegCloseKey(handle);
  return true;
}

}  // namespace

void CKalimoApp::RegisterFileType() {
  HKEY existing = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, m_strDocExt, 0, KEY_READ, &existing) == ERROR_SUCCESS) {
    RegCloseKey(existing);
    return;
  }
  // A program that does not know its own file could register only a broken open command,
  // and the type would then count as registered for good.
  const std::u16string program = GetModuleFileName().substr(0, 260);
  if (program.empty()) return;
  if (!WriteClassesDefault(m_strDocExt, u"KalimoFile")) return;
  if (!WriteClassesDefault(u"KalimoFile\\DefaultIcon", program + u",0")) return;
  WriteClassesDefault(u"KalimoFile\\Shell\\Open\\Command", u"\"" + program + u"\" \"%1\"");
}
