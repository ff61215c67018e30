// The program's run: from the file type and the storage roots to the home screen.
#include "device/app/document_name.h"
#include "device/app/kalimo_app.h"
#include "device/app/settings.h"
#include "device/screens/document_choice.h"
#include "device/screens/home_screen.h"
#include "device/start/command_line.h"
#include "device/start/kalimo_program.h"

using platform::ui::BOOL;
using platform::ui::FALSE;

BOOL CKalimoProgram::InitInstance() {
  CKalimoApp& app = theApp;
  app.ReadStartupSettings();
  // The XML layer needs no start of its own (the handheld starts COM here).
  app.RegisterFileType();
  app.m_strDataFolder += u"\\Kalimo";
  // An empty root goes first, ahead of the storage cards that the scan adds.
  app.m_lstRoots.push_back(u"");
  app.ScanStorageCards();

  CKalimoCommandLineInfo commandLine;
  commandLine.ParseWords(m_args);
  if (!commandLine.m_strFileName.empty()) {
    // A document named on the command line replaces the data folder, document file and destination
    // derived above.
    DocumentName name = SplitDocumentName(commandLine.m_strFileName, app.m_strDataFolder, app.m_strDocExt);
    app.m_strDataFolder = std::move(name.dataFolder);
    app.m_strDocFile = std::move(name.docFile);
    app.m_strDestination = std::move(name.destination);
  }

  // The vocabulary loads before any document, and its failure ends the run.
  if (!app.LoadVocabulary()) return FALSE;
  if (commandLine.m_strFileName.empty()) {
    // Without a command-line document, the remembered file is used.
    app.m_strDocFile = ReadSettingString(u"Fichier", u"");
    if (!app.m_strDocFile.empty()) app.m_strDestination = DestinationKeyOf(app.m_strDocFile);
  }
  // A document that fails to load is unloaded and forgotten, so the chooser is offered instead.
  if (!app.m_strDocFile.empty() && !app.LoadDocument()) {
    app.UnloadDocument();
    app.m_strDocFile.clear();
  }
  if (app.m_strDocFile.empty() && !ChooseDocument(app)) return FALSE;

  CDlgAccueil home;
  // m_pMainWnd points at the home screen only while it is open.
  m_pMainWnd = &home;
  home.DoModal();
  m_pMainWnd = nullptr;
  return FALSE;
}

int CKalimoProgram::ExitInstance() {
  theApp.CloseDocuments();
  return CWinApp::ExitInstance();
}
