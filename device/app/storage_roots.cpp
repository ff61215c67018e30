// The storage roots (main memory and each mounted storage card) and the voice files on them.
#include "device/app/kalimo_app.h"
#include "platform/core/files.h"

namespace {
constexpr uint32_t kStorageCardBits = platform::FILE_ATTRIBUTE_DIRECTORY | platform::FILE_ATTRIBUTE_TEMPORARY;
}

bool CKalimoApp::ScanStorageCards() {
  platform::FindData entry;
  const platform::HANDLE find = platform::FindFirstFile(u"\\*", &entry);
  if (find == platform::INVALID_HANDLE_VALUE) return false;
  do {
    // The listing carries each entry's attributes: no second look-up per entry.
    if ((entry.attributes & kStorageCardBits) == kStorageCardBits) m_lstRoots.push_back(entry.name);
  } while (platform::FindNextFile(find, &entry));
  platform::FindClose(find);
  return true;
}

bool CKalimoApp::FindVoiceFile(int language, std::u16string& path) const {
  const std::u16string name = GetLanguageCode(language) + m_strDestination + u".mp3";
  for (const std::u16string& root : m_lstRoots) {
    path = root + m_strDataFolder + u"\\" + m_strDestination + u"\\" + name;
    if (platform::GetFileAttributes(path) != platform::INVALID_FILE_ATTRIBUTES) return true;
  }
  return false;
}
