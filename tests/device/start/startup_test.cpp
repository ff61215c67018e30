// The start-up's pieces that need no screen: the command line, the names of documents, the
// storage roots and voice files, the file type, the listing of destinations and a change
// of destination that fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/app/document_name.h"
#include "device/app/kalimo_app.h"
#include "device/app/settings.h"
#include "device/screens/document_choice.h"
#include "device/start/command_line.h"
#include "platform/core/device_image.h"
#include "platform/core/errors.h"
#include "platform/core/registry.h"
#include "platform/core/text.h"
#include "tests/support/app_fixture.h"

namespace {

TEST(CommandLine, SwitchesTakeTheNextPlainWordAndTheFirstOtherOneNamesTheDocument) {
  struct Case {
    std::vector<std::u16string> words;
    std::u16string file;
    size_t switches;
  } cases[] = {
      {{}, u"", 0},
      {{u"beijing"}, u"beijing", 0},
      {{u"/x", u"beijing"}, u"", 1},
      {{u"-x", u"/y", u"beijing", u"paris"}, u"paris", 2},
      {{u"beijing", u"/x", u"paris", u"rome"}, u"beijing", 1},
      {{u"\\Cartes\\paris.klm", u"-d"}, u"\\Cartes\\paris.klm", 1},
  };
  // Each case parses a fresh object, so no switches carry over. In the four-word case, "-x" is
  // followed by "/y", which is not a plain word, so "-x" takes no value. "/y" then takes
  // "beijing", and "paris" names the document. In the case starting with "beijing", that first
  // word names the document and "rome" is left over. A trailing "-d" still counts as a switch.
  for (const Case& c : cases) {
    CKalimoCommandLineInfo info;
    info.ParseWords(c.words);
    EXPECT_EQ(info.m_strFileName, c.file);
    EXPECT_EQ(info.m_switches.size(), c.switches);
  }
  CKalimoCommandLineInfo info;
  info.ParseWords({u"/x", u"beijing"});
  // A switch is stored without its leading "/" or "-", paired with the plain word that follows it.
  EXPECT_EQ(info.m_switches[0], std::make_pair(std::u16string(u"x"), std::u16string(u"beijing")));
}

TEST(DocumentName, SplitsFolderFileAndDestination) {
  struct Case {
    const char16_t* word;
    const char16_t* folder;
    const char16_t* file;
    const char16_t* destination;
  } cases[] = {
      {u"beijing", u"\\Kalimo", u"beijing.klm", u"beijing"},
      {u"Beijing.KLM", u"\\Kalimo", u"Beijing.KLM", u"beijing"},
      {u"\\Cartes\\paris.old.klm", u"\\Cartes", u"paris.old.klm", u"paris"},
      // A document in its destination's folder: the data folder is the one above.
      {u"\\Kalimo\\Beijing\\beijing.klm", u"\\Kalimo", u"beijing.klm", u"beijing"},
      {u"\\Beijing\\beijing", u"", u"beijing.klm", u"beijing"},
      // A trailing backslash splits nothing.
      {u"\\Cartes\\", u"\\Kalimo", u"\\Cartes\\.klm", u"\\cartes\\"},
  };
  // Each word is split with "\\Kalimo" as the default folder and ".klm" as the extension. A bare
  // "beijing" gets both added. The destination is the lower-cased name before its first dot, so
  // "paris.old.klm" gives "paris".
  for (const Case& c : cases) {
    const DocumentName name = SplitDocumentName(c.word, u"\\Kalimo", u".klm");
    EXPECT_EQ(name.dataFolder, c.folder) << platform::Utf16ToUtf8(c.word);
    EXPECT_EQ(name.docFile, c.file);
    EXPECT_EQ(name.destination, c.destination);
  }
}

class Startup : public AppTest {
 protected:
  // Every test starts with only main memory (the empty root) as a storage root. Cards appear only
  // after ScanStorageCards.
  void SetUp() override {
    AppTest::SetUp();
    app_.m_strDataFolder = u"\\Kalimo";
    app_.m_lstRoots = {u""};
  }
  CKalimoApp app_;
};

TEST_F(Startup, StorageCardsAreRootsAfterMainMemoryAndVoiceFilesAreLookedForInThatOrder) {
  // The fixture's device is swapped for a new image that has two cards. This lets the scan find
  // real card folders.
  platform::UnmountDevice();
  platform::DeviceImageInfo info;
  info.cards = {"Storage Card", "SD"};
  std::string error;
  ASSERT_TRUE(platform::CreateDeviceImage(scratch() / "cards", info, &error)) << error;
  ASSERT_TRUE(platform::MountDeviceImage(scratch() / "cards", &error)) << error;
  platform::CreateDirectory(u"\\Notes");  // a plain folder is no card
  EXPECT_TRUE(app_.ScanStorageCards());
  // Main memory stays first. Both cards follow it, in the order shown, which is not the order they
  // were listed in info.cards.
  EXPECT_EQ(app_.m_lstRoots, (std::vector<std::u16string>{u"", u"SD", u"Storage Card"}));

  app_.m_strDestination = u"beijing";
  std::u16string path;
  // With no voice file anywhere, the call fails. The path is still left filled in, using the "FR"
  // prefix and the lower-cased destination.
  EXPECT_FALSE(app_.FindVoiceFile(ID_LANG_FR, path));
  EXPECT_EQ(path, u"Storage Card\\Kalimo\\beijing\\FRbeijing.mp3");
  PutContent(u"\\Storage Card\\Kalimo\\Beijing\\FRBeijing.mp3", "ID3");
  EXPECT_TRUE(app_.FindVoiceFile(ID_LANG_FR, path));
  EXPECT_EQ(path, u"Storage Card\\Kalimo\\beijing\\FRbeijing.mp3");
  // Once a copy exists in main memory, it wins over the card's copy. Both files were put with
  // other letter cases than the path reports.
  PutContent(u"\\Kalimo\\Beijing\\FRBeijing.mp3", "ID3");
  EXPECT_TRUE(app_.FindVoiceFile(ID_LANG_FR, path));
  EXPECT_EQ(path, u"\\Kalimo\\beijing\\FRbeijing.mp3");
  EXPECT_FALSE(app_.FindVoiceFile(ID_LANG_CN, path));
}

std::u16string ClassesDefault(std::u16string_view key) {
  platform::HKEY handle = nullptr;
  if (platform::RegOpenKeyEx(platform::HKEY_CLASSES_ROOT, key, 0, platform::KEY_READ, &handle) !=
      platform::ERROR_SUCCESS)
    return u"(absent)";
  char16_t value[160] = {};
  // The size leaves one char16_t free for the terminator. Because value starts zeroed, a query
  // that fails returns an empty string.
  uint32_t size = sizeof value - sizeof(char16_t);
  platform::RegQueryValueEx(handle, u"", nullptr, value, &size);
  platform::RegCloseKey(handle);
  return value;
}

TEST_F(Startup, TheFileTypeIsRegisteredOnceWithTheProgramsOwnPath) {
  // Without its own path the program registers nothing rather than a broken command.
  app_.RegisterFileType();
  EXPECT_EQ(ClassesDefault(u".klm"), u"(absent)");

  PutContent(u"\\Windows\\kalimo.exe", "program");
  ASSERT_TRUE(platform::SetModuleFileName(u"\\Windows\\kalimo.exe"));
  app_.RegisterFileType();
  EXPECT_EQ(ClassesDefault(u".klm"), u"KalimoFile");
  EXPECT_EQ(ClassesDefault(u"KalimoFile\\DefaultIcon"), u"\\Windows\\kalimo.exe,0");
  EXPECT_EQ(ClassesDefault(u"KalimoFile\\Shell\\Open\\Command"), u"\"\\Windows\\kalimo.exe\" \"%1\"");

  // Registered once: a program moved elsewhere does not rewrite the keys.
  PutContent(u"\\Program Files\\kalimo.exe", "program");
  ASSERT_TRUE(platform::SetModuleFileName(u"\\Program Files\\kalimo.exe"));
  // The keys already exist, so moving the program leaves them pointing at the first path.
  app_.RegisterFileType();
  EXPECT_EQ(ClassesDefault(u"KalimoFile\\DefaultIcon"), u"\\Windows\\kalimo.exe,0");
}

TEST_F(Startup, TheOnlyDestinationIsChosenWithoutAsking) {
  PutContent(u"\\Kalimo\\Beijing\\beijing.klm", "<donnees/>");
  // Neither a folder starting with a dot nor a file at the top of the data folder is offered. That
  // leaves Beijing as the only choice, so no message box is shown.
  PutContent(u"\\Kalimo\\.svn\\x.klm", "<donnees/>");
  PutContent(u"\\Kalimo\\vocabulaire.inc", "<vocabulaire/>");
  std::u16string folder;
  EXPECT_TRUE(SelectDocumentFile(app_, folder));
  EXPECT_EQ(folder, u"Beijing");
  EXPECT_TRUE(shown().empty());
}

TEST_F(Startup, AMissingDataFolderIsReported) {
  std::u16string folder;
  // With nothing under \\Kalimo, a message is shown. ChooseDocument then fails as well.
  EXPECT_FALSE(SelectDocumentFile(app_, folder));
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown()[0].text, u"No Files available !");
  EXPECT_FALSE(ChooseDocument(app_));
}

TEST_F(Startup, AChosenDocumentThatCannotBeLoadedLeavesTheDestinationInUse) {
  // In use: a destination whose folder the chooser does not offer (a hidden one).
  PutContent(u"\\Kalimo\\.paris\\.paris.klm", "<donnees langue=\"FR\"><contexte titre=\"gare\"/></donnees>");
  app_.m_strDestination = u".paris";
  app_.m_strDocFile = u".paris.klm";
  ASSERT_TRUE(app_.LoadDocument());
  // Both the global and the stored setting change here. The failed choice below must leave both
  // untouched.
  g_nDestination = ID_LANG_US;  // chosen on the home screen since
  WriteSettingInt(u"Destination", ID_LANG_US);
  // The one destination offered cannot be parsed.
  PutContent(u"\\Kalimo\\Rome\\rome.klm", "<donnees langue=\"IT\"><contexte");
  EXPECT_FALSE(ChooseDocument(app_));
  ASSERT_EQ(shown().size(), 1u);
  // The message names the file the chooser tried, not the destination in use.
  EXPECT_EQ(shown()[0].text, u"Impossible de charger l'interface rome.klm.\n(Raison 2)");
  EXPECT_EQ(app_.m_strDocFile, u".paris.klm");
  EXPECT_EQ(app_.m_strDestination, u".paris");
  ASSERT_EQ(app_.m_pContexts.length(), 1);
  EXPECT_EQ(app_.m_pContexts.item(0), app_.m_pDocument.selectSingleNode(u"//donnees/contexte"));
  EXPECT_EQ(g_nDestination, ID_LANG_US);
  EXPECT_EQ(ReadSettingInt(u"Destination", 0), ID_LANG_US);
  // A failed load never writes "Fichier".
  EXPECT_EQ(ReadSettingString(u"Fichier", u""), u"");
}

TEST_F(Startup, WhenNoDocumentCanBeLoadedNoCategoryIsLeft) {
  PutContent(u"\\Kalimo\\Beijing\\beijing.klm", "<donnees langue=\"CN\"><contexte titre=\"hotel\"/></donnees>");
  ASSERT_TRUE(ChooseDocument(app_));
  EXPECT_EQ(ReadSettingString(u"Fichier", u""), u"beijing.klm");
  PutContent(u"\\Kalimo\\Beijing\\beijing.klm", "<donnees");
  // This document no longer parses. The document, contexts and file name are cleared, while the
  // stored "Fichier" keeps the last value that loaded.
  EXPECT_FALSE(ChooseDocument(app_));
  EXPECT_FALSE(app_.m_pDocument);
  EXPECT_FALSE(app_.m_pContexts);
  EXPECT_EQ(app_.m_strDocFile, u"");
  EXPECT_EQ(ReadSettingString(u"Fichier", u""), u"beijing.klm");
}

}  // namespace
