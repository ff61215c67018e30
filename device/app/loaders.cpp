// Loading the vocabulary and the content documents into their DOMs.
#include <string>
#include <utility>

#include "device/app/kalimo_app.h"
#include "device/app/settings.h"
#include "device/app/show_error.h"
#include "device/content/content_file.h"
#include "platform/core/message_box.h"

namespace {

constexpr char16_t kCannotCreate[] = u"Impossible de cr\u00e9er un document XML";
constexpr char16_t kMissingFile[] = u"Fichier absent ou incomplet %s";
constexpr char16_t kCannotLoad[] = u"Impossible de charger l'interface %s.";

struct Reasons {
  int cannotCreate;
  int noObject;
  int cannotParse;
};

// Creates the document, reads folder\fileName and parses it; false after the message.
bool ParseContent(platform::xml::DomDocument& document, std::u16string_view folder, const std::u16string& fileName,
                  Reasons reasons) {
  if (!platform::xml::CreateDomDocument(&document)) {
    ShowError(kCannotCreate, nullptr, reasons.cannotCreate);
    return false;
  }
  if (!document) {
    ShowError(kCannotCreate, nullptr, reasons.noObject);
    return false;
  }
  // Read and parsed as UTF-8: the document turns strings into UTF-16 only when they are asked for.
  std::string text;
  if (ReadContentFile(folder, fileName, text) < 0) {
    ShowError(kMissingFile, fileName.c_str(), 0);
    return false;
  }
  // The parser's own reason is not shown to the traveller.
  if (!document.loadXMLInPlace(std::move(text))) {
    ShowError(kCannotLoad, fileName.c_str(), reasons.cannotParse);
    return false;
  }
  return true;
}

}  // namespace

bool CKalimoApp::LoadVocabulary() {
  platform::WaitCursor wait;
  return ParseContent(m_pVocabulary, m_strDataFolder, std::u16string(u"vocabulaire") + u".inc", {3, 4, 5});
}

bool CKalimoApp::LoadDocument() {
  platform::WaitCursor wait;
  if (!ParseContent(m_pDocument, m_strDataFolder + u"\\" + m_strDestination, m_strDocFile, {1, 2, 2})) return false;
  ReadDocumentLanguage();
  platform::xml::DomNodeList contexts = m_pDocument.selectNodes(u"//donnees/contexte");
  if (!contexts) {
    ShowError(kCannotLoad, m_strDocFile.c_str(), 3);
    return false;
  }
  m_pContexts = std::move(contexts);
  return true;
}

void CKalimoApp::UnloadDocument() { m_pDocument = platform::xml::DomDocument(); }

void CKalimoApp::CloseDocuments() {
  m_pContexts = platform::xml::DomNodeList();
  m_pDocument = platform::xml::DomDocument();
  m_pVocabulary = platform::xml::DomDocument();
}

bool CKalimoApp::ReadDocumentLanguage() {
  const std::u16string langue =
      m_pDocument.selectSingleNode(u"//donnees").attributes().getNamedItem(u"langue").nodeValue();
  if (langue.empty()) return false;
  // Any other code reads as English.
  const int language = LanguageFromCode(langue);
  g_nDestination = language ? language : ID_LANG_US;
  WriteSettingInt(u"Destination", g_nDestination);
  return true;
}
