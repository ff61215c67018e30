// The handheld program's state and services: the settings read at start, the storage roots
// and voice files, the vocabulary and the destination's document, the exchange rates. The
// screens and the start-up use the one object, theApp.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "device/app/language_pair.h"
#include "platform/xml/dom.h"

class CKalimoApp {
 public:
  CKalimoApp();

  // Reads the rates and the language pair from the settings. The handheld reads them while
  // the object is built; here the device is mounted only once the program runs, so the
  // start-up calls this first.
  void ReadStartupSettings();

  // Device folders and registry (file_type.cpp, storage_roots.cpp).
  void RegisterFileType();
  bool ScanStorageCards();
  bool FindVoiceFile(int language, std::u16string& path) const;
  // Tells the traveller, once per language in a run, that the voice of `language` is not
  // installed and that the installer adds it (instead of a play that stays silent).
  void ReportMissingVoice(int language);

  // Content (loaders.cpp).
  bool LoadVocabulary();
  bool LoadDocument();
  void UnloadDocument();
  // Lets go of every document (the program's end).
  void CloseDocuments();
  bool ReadDocumentLanguage();

  // Labels (app_vocabulary.cpp).
  bool GetVocabulary(int language, std::u16string_view key, std::u16string& label) const;
  void GetDayAndMonthNames(int language, std::array<std::u16string, 7>& days,
                           std::array<std::u16string, 12>& months) const;

  std::u16string m_strDataFolder;          // "\Kalimo" after start-up
  std::vector<std::u16string> m_lstRoots;  // "" (main memory), then each storage card's folder
  std::u16string m_strDocFile;             // e.g. beijing.klm; empty while none is chosen
  std::u16string m_strDocExt;              // ".klm"
  double m_dEuro = 0;                      // exchange rates
  double m_dEuro2 = 0;
  double m_dDollar = 0;
  std::u16string m_strDestination;         // e.g. beijing: folder and vocabulary key
  platform::xml::DomDocument m_pDocument;  // the current content document; empty when none
  platform::xml::DomDocument m_pVocabulary;
  platform::xml::DomNodeList m_pContexts;                                // //donnees/contexte of the document
  std::array<bool, ID_LANG_CN - ID_LANG_FR + 1> m_bVoiceMissingShown{};  // by language id
};

extern CKalimoApp theApp;
