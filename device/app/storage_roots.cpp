// The storage roots (main memory and each mounted storage card) and the voice files on them.
#include "device/app/kalimo_app.h"
#include "device/app/show_error.h"
#include "device/content/document_access.h"
#include "platform/core/files.h"

namespace {
// Only entries with both the directory and the temporary attribute count as storage cards; a
// folder with just one of the two is ignored.
constexpr uint32_t kStorageCardBits = platform::FILE_ATTRIBUTE_DIRECTORY | platform::FILE_ATTRIBUTE_TEMPORARY;
}

bool CKalimoApp::ScanStorageCards() {
  platform::FindData entry;
  const platform::HANDLE find = platform::FindFirstFile(u"\\*", &entry);
  // The main-memory root pushed before this call then stays the only root.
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
  // Roots are tried in order, main memory first; when none has the file, path keeps the last
  // candidate tried.
  for (const std::u16string& root : m_lstRoots) {
    path = root + m_strDataFolder + u"\\" + m_strDestination + u"\\" + name;
    if (platform::GetFileAttributes(path) != platform::INVALID_FILE_ATTRIBUTES) return true;
  }
  return false;
}

void CKalimoApp::ReportMissingVoice(int language) {
  // Language ids outside ID_LANG_FR to ID_LANG_CN have no slot in m_bVoiceMissingShown and show
  // nothing.
  if (language < ID_LANG_FR || language > ID_LANG_CN) return;
  bool& shown = m_bVoiceMissingShown[size_t(language - ID_LANG_FR)];
  if (shown) return;
  shown = true;
  std::u16string message, name;
  // Both texts come from the vocabulary in the traveller's language, falling back to the built-in
  // French message and the bare language code.
  if (!GetVocabulary(g_nOrigin, u"voixabsente", message))
    message = u"Voix non installée : %s.\nPour l'ajouter, relancez l'installation de Kalimo sur votre ordinateur.";
  if (!GetVocabulary(g_nOrigin, GetLanguageCode(language), name)) name = GetLanguageCode(language);
  ShowError(ExpandLineBreaks(message), name.c_str(), 0);
}
