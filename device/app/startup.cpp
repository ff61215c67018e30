// The program's run: from the file type and the storage roots to the home screen.
#include "device/app/command_line.h"
#include "device/app/document_name.h"
#include "device/app/kalimo_app.h"
#include "device/app/settings.h"
#include "device/screens/home_screen.h"

using platform::ui::BOOL;
using platform::ui::FALSE;

BOOL CKalimoApp::InitInstance() {
  ReadStartupSettings();
  // The XML layer needs no start of its own (the handheld starts COM here).
  RegisterFileType();
  m_strDataFolder += u"\\Kalimo";
  m_lstRoots.push_back(u"");
  ScanStorageCards();

  CKalimoCommandLineInfo commandLine;
  commandLine.ParseWords(m_args);
  if (!commandLine.m_strFileName.empty()) {
    DocumentName name = SplitDocumentName(commandLine.m_strFileName, m_strDataFolder, m_strDocExt);
    m_strDataFolder = std::move(name.dataFolder);
    m_strDocFile = std::move(name.docFile);
    m_strDestination = std::move(name.destination);
  }

  if (!LoadVocabulary()) return FALSE;
  if (commandLine.m_strFileName.empty()) {
    m_strDocFile = ReadSettingString(u"Fichier", u"");
    if (!m_strDocFile.empty()) m_strDestination = DestinationKeyOf(m_strDocFile);
  }
  if (!m_strDocFile.empty() && !LoadDocument()) {
    UnloadDocument();
    m_strDocFile.clear();
  }
  if (m_strDocFile.empty() && !ChooseDocument()) return FALSE;

  CDlgAccueil home;
  m_pMainWnd = &home;
  home.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}

int CKalimoApp::ExitInstance() {
  m_pContexts = platform::xml::DomNodeList();
  m_pDocument = platform::xml::DomDocument();
  m_pVocabulary = platform::xml::DomDocument();
  return CWinApp::ExitInstance();
}
