// The choice of the destination: the chooser at the first start when several destinations
// are installed, the remembered one at the next, and the change from the home screen.
#include <gtest/gtest.h>

#include "device/res/resource_ids.h"
#include "tests/support/kalimo_run.h"

namespace {

// Builds an image with several destination folders and one shared vocabulary, runs the program
// with scripts of dumps, clicks, list selections and commands, and checks the dumped screens and
// the remembered "Fichier" setting. Each test gets a fresh fixture image, but runs inside one test
// share `image_`, so a setting written by one run is read by the next. The vocabulary gives each
// destination, language and label a French and a Chinese text.
const char kDestinationsVocabulary[] = R"(<vocabulaire>
  <kalimo><FR>Kalimo</FR><CN>Kalimo</CN></kalimo>
  <beijing><FR>Pékin</FR><CN>北京</CN></beijing>
  <paris><FR>Paris</FR><CN>巴黎</CN></paris>
  <rome><FR>Rome</FR><CN>罗马</CN></rome>
  <FR><FR>Français</FR><CN>法语</CN></FR>
  <CN><FR>Chinois</FR><CN>中文</CN></CN>
  <de><FR>De</FR><CN>从</CN></de>
  <vers><FR>Vers</FR><CN>到</CN></vers>
  <destinations><FR>Destinations</FR><CN>目的地</CN></destinations>
  <ok><FR>OK</FR><CN>确定</CN></ok>
  <abandon><FR>Annuler</FR><CN>取消</CN></abandon>
</vocabulaire>
)";

// Builds a document in `language` with `categories` empty context entries named c0, c1 and so on,
// so Document("FR", 5) yields five categories and five visible buttons on the home screen.
std::string Document(const char* language, int categories) {
  std::string text = std::string("<donnees langue=\"") + language + "\">\n";
  for (int i = 0; i < categories; ++i)
    text += "  <contexte titre=\"c" + std::to_string(i) + "\" locuteur=\"v\" interlocuteur=\"h\"/>\n";
  return text + "</donnees>\n";
}

// Counts the shown category buttons from IDC_CATEGORY_FIRST to IDC_CATEGORY_LAST inclusive; the
// buttons past the document's category count are expected hidden.
int VisibleCategories(const Screen& home) {
  int visible = 0;
  for (int id = IDC_CATEGORY_FIRST; id <= IDC_CATEGORY_LAST; ++id) visible += home.Visible(id) ? 1 : 0;
  return visible;
}

// Beijing (twelve categories, Chinese) and Paris (five, French); a hidden folder, a folder
// without a name in the vocabulary and a plain file are not offered; Rome has a name but no
// document.
class Destinations : public ::testing::Test {
 protected:
  void SetUp() override {
    image_.PutContent(u"\\Kalimo\\vocabulaire.inc", kDestinationsVocabulary);
    image_.PutContent(u"\\Kalimo\\Beijing\\beijing.klm", Document("CN", 12));
    image_.PutContent(u"\\Kalimo\\Paris\\Paris.klm", Document("FR", 5));
    image_.PutContent(u"\\Kalimo\\.cache\\cache.klm", Document("FR", 1));
    image_.PutContent(u"\\Kalimo\\Lyon\\lyon.klm", Document("FR", 2));
    image_.PutContent(u"\\Kalimo\\notes.klm", Document("FR", 3));
    // Rome gets a folder and a vocabulary name but only a text file, so choosing it fails to load,
    // which AFailedChangeKeepsTheDestinationInUse relies on.
    image_.PutContent(u"\\Kalimo\\Rome\\lisezmoi.txt", "");
    // Skipping the help page makes the chooser the first screen of a fresh start.
    image_.PutSettingInt(u"afficherdemarrage", 0);
  }
  TestImage image_;
};

TEST_F(Destinations, TheFirstStartAsksAndTheNextRemembers) {
  // Dumps the chooser, presses OK with nothing selected, dumps again, then selects row 0 (Paris)
  // and confirms.
  KalimoRun first = RunKalimo(image_, "dump\nclick 1\ndump\nselect 1000 0\nclick 1\ndump\nquit\n");
  ASSERT_EQ(first.status, 0) << first.errors;
  ASSERT_EQ(first.screens.size(), 3u) << first.errors;
  const Screen& chooser = first.screens[0];
  EXPECT_EQ(chooser.Class(), "CDlgDestinations");
  EXPECT_EQ(chooser.Title(), "Destinations");
  // The rows are the vocabulary's French names, not the folder names; Lyon, .cache and notes.klm
  // are absent.
  EXPECT_EQ(chooser.Rows(IDC_DESTINATIONS_LIST), (std::vector<std::string>{"Paris", "Pékin", "Rome"}));
  EXPECT_EQ(chooser.Selection(IDC_DESTINATIONS_LIST), -1);
  EXPECT_EQ(chooser.Text(2), "Annuler");
  // OK without a choice leaves the chooser open.
  EXPECT_EQ(first.screens[1].Class(), "CDlgDestinations");
  const Screen& paris = first.screens[2];
  EXPECT_EQ(paris.Title(), "Kalimo:Paris");
  EXPECT_EQ(VisibleCategories(paris), 5);
  EXPECT_TRUE(paris.Visible(IDC_CATEGORY_FIRST + 4));
  EXPECT_FALSE(paris.Visible(IDC_CATEGORY_FIRST + 5));
  // The document's language is the destination's.
  EXPECT_EQ(paris.Text(IDC_ACCUEIL_PAIR), "Français->Français");
  EXPECT_EQ(image_.SettingString(u"Fichier"), u"paris.klm");

  // A second run on the same image finds the stored file and skips the chooser.
  KalimoRun next = RunKalimo(image_, "dump\nquit\n");
  ASSERT_EQ(next.screens.size(), 1u) << next.errors;
  EXPECT_EQ(next.screens[0].Class(), "CDlgAccueil");
  EXPECT_EQ(next.screens[0].Title(), "Kalimo:Paris");
}

TEST_F(Destinations, ChangingTheDestinationRebindsTheCategoryButtons) {
  image_.PutSettingInt(u"Origine", 32771);
  // Picks Pékin (row 1), then reopens the chooser with command 32811 and picks Paris, then reopens
  // it and cancels with button 2.
  KalimoRun run = RunKalimo(image_,
                            "select 1000 1\nclick 1\ndump\n"
                            "command 32811\ndump\nselect 1000 0\nclick 1\ndump\n"
                            "command 32811\nclick 2\ndump\nquit\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 4u) << run.errors;
  EXPECT_EQ(run.screens[0].Title(), "Kalimo:Pékin");
  EXPECT_EQ(VisibleCategories(run.screens[0]), 12);
  EXPECT_EQ(run.screens[1].Class(), "CDlgDestinations");
  EXPECT_EQ(run.screens[1].Selection(IDC_DESTINATIONS_LIST), -1);
  // Fewer categories: the buttons beyond them are hidden.
  EXPECT_EQ(run.screens[2].Title(), "Kalimo:Paris");
  EXPECT_EQ(VisibleCategories(run.screens[2]), 5);
  // Cancel changes nothing.
  EXPECT_EQ(run.screens[3].Title(), "Kalimo:Paris");
  EXPECT_EQ(VisibleCategories(run.screens[3]), 5);
  EXPECT_EQ(image_.SettingString(u"Fichier"), u"paris.klm");
}

// A dialog opened above the home screen has the keyboard, as one shown at start does.
TEST_F(Destinations, TheKeysMoveTheSelectionOfTheChooserOpenedFromTheHomeScreen) {
  // Opens the chooser from the home screen, where nothing is selected, and presses the down key,
  // which must select a row.
  KalimoRun run = RunKalimo(image_, "select 1000 1\nclick 1\ncommand 32811\ndump\nkey down\ndump\nclick 2\nquit\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 2u) << run.errors;
  EXPECT_EQ(run.screens[0].Class(), "CDlgDestinations");
  EXPECT_EQ(run.screens[0].Selection(IDC_DESTINATIONS_LIST), -1);
  EXPECT_GE(run.screens[1].Selection(IDC_DESTINATIONS_LIST), 0);
}

TEST_F(Destinations, AFailedChangeKeepsTheDestinationInUse) {
  // Starts on Paris, then picks Rome (row 2); the first OK raises the message box, the second
  // dismisses it.
  KalimoRun run = RunKalimo(image_,
                            "select 1000 0\nclick 1\n"
                            "command 32811\nselect 1000 2\nclick 1\ndump\nclick 1\ndump\nquit\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 2u) << run.errors;
  EXPECT_EQ(run.screens[0].Class(), "CMessageBoxDlg");
  // The message names rome.klm, the document expected in the Rome folder.
  EXPECT_NE(run.screens[0].Text(0xFFFF).find("rome.klm"), std::string::npos);
  const Screen& home = run.screens[1];
  EXPECT_EQ(home.Title(), "Kalimo:Paris");
  EXPECT_EQ(VisibleCategories(home), 5);
  EXPECT_EQ(home.Text(IDC_ACCUEIL_PAIR), "Français->Français");
  EXPECT_EQ(image_.SettingString(u"Fichier"), u"paris.klm");
}

TEST_F(Destinations, CancellingTheChooserAtStartEndsTheProgram) {
  // Cancelling at once still exits with status 0, and no file is stored, so the setting reads
  // empty.
  KalimoRun run = RunKalimo(image_, "click 2\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(image_.SettingString(u"Fichier"), u"");
}

TEST_F(Destinations, ADocumentNamedOnTheCommandLineIsLoadedWithoutBeingRemembered) {
  // "paris" is passed as a command-line argument, not through the chooser.
  KalimoRun named = RunKalimo(image_, "dump\nquit\n", {"paris"});
  ASSERT_EQ(named.screens.size(), 1u) << named.errors;
  EXPECT_EQ(named.screens[0].Title(), "Kalimo:Paris");
  EXPECT_EQ(image_.SettingString(u"Fichier"), u"");
}

TEST_F(Destinations, ADoubleTapOnADestinationChoosesIt) {
  // Enough destinations for a row under the centre of the list, where the tap lands.
  std::string vocabulary = kDestinationsVocabulary;
  std::string cities;
  // Adds nine cities with three categories each, twelve rows in all with Paris, Pékin and Rome.
  for (char n = '1'; n <= '9'; ++n) {
    cities += std::string("<ville") + n + "><FR>Ville " + n + "</FR></ville" + n + ">\n";
    image_.PutContent(
        u"\\Kalimo\\Ville" + std::u16string(1, char16_t(n)) + u"\\ville" + std::u16string(1, char16_t(n)) + u".klm",
        Document("FR", 3));
  }
  // The city entries go before the closing tag so the vocabulary stays well formed.
  vocabulary.insert(vocabulary.find("</vocabulaire>"), cities);
  image_.PutContent(u"\\Kalimo\\vocabulaire.inc", vocabulary);
  // The double tap lands on whichever row is under the list's centre, so the title is checked only
  // by its prefix; three categories, against Paris's five and Pékin's twelve, confirm that a city
  // was loaded.
  KalimoRun run = RunKalimo(image_, "dblclick 1000\ndump\nquit\n");
  ASSERT_EQ(run.screens.size(), 1u) << run.errors;
  EXPECT_EQ(run.screens[0].Class(), "CDlgAccueil");
  EXPECT_EQ(run.screens[0].Title().rfind("Kalimo:Ville ", 0), 0u) << run.screens[0].Title();
  EXPECT_EQ(VisibleCategories(run.screens[0]), 3);
}

}  // namespace
