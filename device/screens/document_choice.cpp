/*
 * Finds the destination folders in the data folder and asks the traveller to pick one when there
 * are several. It then loads that destination's document and falls back to the previous one when
 * the load fails. SelectDocumentFile does the finding and choosing. ChooseDocument sets the
 * application's destination and file names from the folder, and it saves the file name in the
 * settings only after a successful load.
 */
#include "device/screens/document_choice.h"

#include <vector>

#include "device/app/kalimo_app.h"
#include "device/app/settings.h"
#include "device/app/show_error.h"
#include "device/screens/destinations_dialog.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/text.h"

bool SelectDocumentFile(const CKalimoApp& app, std::u16string& folder) {
  platform::FindData entry;
  const platform::HANDLE find = platform::FindFirstFile(app.m_strDataFolder + u"\\*", &entry);
  if (find == platform::INVALID_HANDLE_VALUE) {
    ShowError(u"No Files available !", nullptr, 0);
    return false;
  }
  std::vector<std::u16string> folders;
  do {
    // Only directories count, and names starting with a dot, such as "." and "..", are left out.
    if ((entry.attributes & platform::FILE_ATTRIBUTE_DIRECTORY) && !entry.name.starts_with(u'.'))
      folders.push_back(entry.name);
  } while (platform::FindNextFile(find, &entry));
  const uint32_t end = platform::GetLastError();
  platform::FindClose(find);
  // If the listing ends with any error other than the normal end, the choice fails without a
  // message.
  if (end != platform::ERROR_NO_MORE_FILES) return false;
  // A single folder is taken without the chooser. When there are no folders, the chooser opens
  // with an empty list.
  if (folders.size() == 1) {
    folder = folders.front();
    return true;
  }
  CDlgDestinations chooser;
  chooser.m_pFolders = &folders;
  if (chooser.DoModal() != platform::ui::IDOK) return false;
  folder = chooser.m_strSelection;
  return true;
}

bool ChooseDocument(CKalimoApp& app) {
  std::u16string folder;
  if (!SelectDocumentFile(app, folder)) return false;
  const std::u16string previousFile = app.m_strDocFile;
  const std::u16string previousDestination = app.m_strDestination;
  const int destinationLanguage = g_nDestination;
  app.UnloadDocument();
  // The lowercased folder name is the destination key, and the key plus m_strDocExt is the file
  // name. For example, folder "China" becomes destination "china".
  app.m_strDestination = platform::AsciiLower(folder);
  app.m_strDocFile = app.m_strDestination + app.m_strDocExt;
  if (!app.LoadDocument()) {
    // The destination in use before stays in use, so that no screen is left with the
    // categories of a document that is no longer loaded.
    app.UnloadDocument();
    app.m_strDocFile = previousFile;
    app.m_strDestination = previousDestination;
    // If no previous file existed or it fails to load too, nothing stays loaded and the categories
    // list is emptied.
    if (app.m_strDocFile.empty() || !app.LoadDocument()) {
      app.UnloadDocument();
      app.m_strDocFile.clear();
      app.m_pContexts = platform::xml::DomNodeList();
    }
    // Loading took the destination language from the document; the traveller's stays.
    if (g_nDestination != destinationLanguage) {
      g_nDestination = destinationLanguage;
      // The setting is written back only when loading changed the language.
      WriteSettingInt(u"Destination", g_nDestination);
    }
    return false;
  }
  // Only a file that loaded is remembered in the settings.
  WriteSettingString(u"Fichier", app.m_strDocFile);
  return true;
}
