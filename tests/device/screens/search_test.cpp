// The search opened from the home screen on the Beijing destination: what a search finds,
// how the last searches are kept, and searches that are not words at all.
#include <gtest/gtest.h>

#include <algorithm>

#include "device/res/resource_ids.h"
#include "tests/support/kalimo_run.h"

namespace {

constexpr int kOk = 1;
constexpr const char* kOpenSearch = "command 32809\n";
constexpr const char* kFind = "click 1035\n";
constexpr const char* kClose = "key Escape\n";
// The caption's close button (the top right corner): a page closes whatever its level.
constexpr const char* kCaptionClose = "tap 229 13\n";

using Rows = std::vector<std::string>;

class Search : public ::testing::Test {
 protected:
  void SetUp() override {
    image_.PutBeijing();
    image_.PutSettingInt(u"afficherdemarrage", 0);
  }

  // The found lines of each search, one search per dialog.
  std::vector<Rows> Found(const std::vector<std::string>& texts) {
    std::string script;
    for (const std::string& text : texts) script += kOpenSearch + ("type " + text + "\n") + kFind + "dump\n" + kClose;
    KalimoRun run = RunKalimo(image_, script + "quit\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    std::vector<Rows> found;
    for (const Screen& screen : run.screens) found.push_back(screen.Rows(IDC_RECHERCHE_LIST));
    return found;
  }

  // The last searches as the combo lists them when the search opens.
  Rows History() {
    KalimoRun run = RunKalimo(image_, std::string(kOpenSearch) + "dump\nquit\n");
    EXPECT_EQ(run.screens.size(), 1u) << run.errors;
    return run.screens.empty() ? Rows{} : run.screens[0].Rows(IDC_RECHERCHE_TEXT);
  }

  TestImage image_;
};

TEST_F(Search, TwoWordsFindTheLinesHoldingBothInAnyOrder) {
  // Return presses the search button, the dialog's default one.
  KalimoRun run =
      RunKalimo(image_, std::string(kOpenSearch) + "dump\ntype station métro\ndump\nkey Enter\ndump\nquit\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 3u);
  const Screen& opened = run.screens[0];
  EXPECT_EQ(opened.Class(), "CDlgRecherche");
  EXPECT_EQ(opened.Title(), "Recherche");
  EXPECT_EQ(opened.Text(IDC_RECHERCHE_FIND), "Rechercher");
  EXPECT_FALSE(opened.Control(IDC_RECHERCHE_FIND)["enabled"].toBool());
  EXPECT_FALSE(opened.Control(kOk, "CZetButton")["enabled"].toBool());
  EXPECT_TRUE(run.screens[1].Control(IDC_RECHERCHE_FIND)["enabled"].toBool());

  // Every line that holds both words, and only those; a follow-up line as its sentence.
  const Rows both = run.screens[2].Rows(IDC_RECHERCHE_LIST);
  EXPECT_EQ(both.size(), 4u);
  for (const std::string& row : both) {
    EXPECT_NE(row.find("station"), std::string::npos) << row;
    EXPECT_NE(row.find("métro"), std::string::npos) << row;
  }
  EXPECT_EQ(both.front(), "Je cherche une station de métro");
  EXPECT_EQ(run.screens[2].Selection(IDC_RECHERCHE_LIST), -1);
  EXPECT_FALSE(run.screens[2].Control(kOk, "CZetButton")["enabled"].toBool());

  // Any order, any separator; small accented letters and capitals compare alike.
  const std::vector<Rows> found = Found({"métro, station", "METRO;STATION", "été", "ETE", "ete"});
  ASSERT_EQ(found.size(), 5u);
  EXPECT_EQ(found[0], both);
  EXPECT_EQ(found[1], both);
  EXPECT_FALSE(found[2].empty());
  EXPECT_EQ(found[3], found[2]);
  EXPECT_EQ(found[4], found[2]);
  // été finds the plain form inside a longer word too.
  EXPECT_NE(std::find(found[2].begin(), found[2].end(), "Je voudrais acheter des timbres"), found[2].end());
}

TEST_F(Search, AFollowUpLineShowsItsSentenceAndASingleResultIsChosenAtOnce) {
  KalimoRun run = RunKalimo(image_, std::string(kOpenSearch) + "type bouchées\n" + kFind + "dump\nquit\n");
  ASSERT_EQ(run.screens.size(), 1u) << run.errors;
  const Screen& search = run.screens[0];
  EXPECT_EQ(search.Rows(IDC_RECHERCHE_LIST), Rows{"Dans ma chambre, les toilettes sont bouchées"});
  EXPECT_EQ(search.Selection(IDC_RECHERCHE_LIST), 0);
  EXPECT_TRUE(search.Control(kOk, "CZetButton")["enabled"].toBool());
}

TEST_F(Search, TheAddressBookIsNeverListed) {
  // Wangfujing is in many address entries and in two phrasebook lines; Peninsula only in
  // the address book.
  const std::vector<Rows> found = Found({"wangfujing", "peninsula"});
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0],
            (Rows{"Emmenez-moi à Wangfujing, s'il vous plaît.", "Je voudrais aller à la station de métro Wangfujing"}));
  EXPECT_EQ(found[1], Rows{});
}

TEST_F(Search, ChineseSpeakersSearchAndReadInChinese) {
  KalimoRun run =
      RunKalimo(image_, std::string("command 32776\n") + kOpenSearch + "type 地铁站\n" + kFind + "dump\nquit\n");
  ASSERT_EQ(run.screens.size(), 1u) << run.errors;
  const Screen& search = run.screens[0];
  EXPECT_EQ(search.Title(), "搜索");
  EXPECT_EQ(search.Text(IDC_RECHERCHE_FIND), "查找");
  // Sentences across pages are joined without blanks.
  const Rows found = search.Rows(IDC_RECHERCHE_LIST);
  EXPECT_EQ(found.size(), 4u);
  for (const std::string& row : found) EXPECT_NE(row.find("地铁站"), std::string::npos) << row;
  EXPECT_NE(std::find(found.begin(), found.end(), "请问，地铁站在哪儿？"), found.end());
}

TEST_F(Search, TheSameSearchWithOtherCapitalsIsRememberedOnceInItsLatestForm) {
  Found({"station métro", "Station Métro"});
  EXPECT_EQ(History(), Rows{"Station Métro"});
  EXPECT_EQ(image_.SettingString(u"Recherche0"), u"Station Métro");
}

TEST_F(Search, AfterARestartTheTenLastSearchesShowInAlphabeticalOrder) {
  const char16_t* saved[] = {u"taxi",    u"gare", u"musée",    u"hôtel", u"billet",
                             u"chambre", u"thé",  u"addition", u"plan",  u"eau"};
  for (int i = 0; i < 10; ++i) image_.PutSettingString(u"Recherche" + std::u16string(1, char16_t(u'0' + i)), saved[i]);
  EXPECT_EQ(History(), (Rows{"addition", "billet", "chambre", "eau", "gare", "hôtel", "musée", "plan", "taxi", "thé"}));
  // A new search is entry 0 while the dialog is open; ten are kept: the last in
  // alphabetical order makes room.
  Found({"quai"});
  EXPECT_EQ(History(),
            (Rows{"addition", "billet", "chambre", "eau", "gare", "hôtel", "musée", "plan", "quai", "taxi"}));
}

TEST_F(Search, SearchesWithoutWordsTooLongOrOutsideTheFoldingLoseNothing) {
  image_.PutSettingInt(u"Recherche0", 7);                              // not text
  image_.PutSettingString(u"Recherche1", std::u16string(5000, u'x'));  // longer than a setting reads
  image_.PutSettingString(u"Recherche2", u"gare");
  image_.PutSettingString(u"Recherche3", u"GARE");  // the same search again
  image_.PutSettingString(u"Recherche4", u"taxi");
  EXPECT_EQ(History(), (Rows{"gare", "taxi"}));

  // Longer than a setting holds (10,000 characters are searched in the dialog's own test).
  const std::string longText(300, 'a');
  KalimoRun run = RunKalimo(image_, std::string(kOpenSearch) + "type ,; ,\ndump\nkey Enter\ndump\n" + kClose +
                                        kOpenSearch + "type " + longText + "\n" + kFind + "dump\n" + kClose +
                                        kOpenSearch + "type 😀 北京\n" + kFind + "dump\n" + kClose + "quit\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 4u) << run.errors;
  // Separators alone: nothing to search, nothing remembered.
  EXPECT_FALSE(run.screens[0].Control(IDC_RECHERCHE_FIND)["enabled"].toBool());
  EXPECT_EQ(run.screens[1].Rows(IDC_RECHERCHE_LIST), Rows{});
  EXPECT_EQ(run.screens[1].Rows(IDC_RECHERCHE_TEXT), (Rows{"gare", "taxi"}));
  // A long text is searched and listed while the dialog is open, but not kept: it would
  // read back as nothing.
  EXPECT_EQ(run.screens[2].Rows(IDC_RECHERCHE_LIST), Rows{});
  EXPECT_EQ(run.screens[2].Rows(IDC_RECHERCHE_TEXT), (Rows{longText, "gare", "taxi"}));
  EXPECT_EQ(run.screens[3].Rows(IDC_RECHERCHE_LIST), Rows{});
  EXPECT_EQ(History(), (Rows{"gare", "taxi", "😀 北京"}));
}

}  // namespace

namespace {

// Keys alone: Return searches, Down chooses the first result, Return opens it on its page.
TEST_F(Search, ReturnSearchesAndTheKeysGoOnInTheResults) {
  KalimoRun run = RunKalimo(image_, std::string(kOpenSearch) +
                                        "type bouchées\nkey Return\ndump\nkey Down\nkey Return\n"
                                        "dump\nquit\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 2u) << run.errors;
  EXPECT_EQ(run.screens[0].Class(), "CDlgRecherche");
  EXPECT_FALSE(run.screens[0].Rows(IDC_RECHERCHE_LIST).empty());
  EXPECT_EQ(run.screens[1].Class(), "CDlgConversation");
  const Rows lines = run.screens[1].Rows(IDC_CONVERSATION_LIST);
  const int selected = run.screens[1].Selection(IDC_CONVERSATION_LIST);
  ASSERT_GE(selected, 0);
  EXPECT_EQ(lines[size_t(selected)], "les toilettes sont bouchées");
}

// OK opens the result on its page with its line selected; a search from a conversation
// page closes that page first, so leaving the result's page comes back to the home screen.
TEST_F(Search, TheChosenLineOpensOnItsPageAndASearchFromAPageReplacesIt) {
  KalimoRun run = RunKalimo(image_, std::string(kOpenSearch) + "type bouchées\n" + kFind + "click 1\ndump\n" +
                                        kOpenSearch + "type station métro\n" + kFind +
                                        "select 1000 0\nclick 1\ndump\n" + kCaptionClose + "dump\nquit\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 3u) << run.errors;
  EXPECT_EQ(run.screens[0].Class(), "CDlgConversation");
  const Rows first = run.screens[0].Rows(IDC_CONVERSATION_LIST);
  const int selected = run.screens[0].Selection(IDC_CONVERSATION_LIST);
  ASSERT_GE(selected, 0);
  EXPECT_EQ(first[size_t(selected)], "les toilettes sont bouchées");
  const Rows second = run.screens[1].Rows(IDC_CONVERSATION_LIST);
  const int line = run.screens[1].Selection(IDC_CONVERSATION_LIST);
  ASSERT_GE(line, 0);
  EXPECT_EQ(second[size_t(line)], "une station de métro");
  EXPECT_EQ(run.screens[2].Class(), "CDlgAccueil");
}

}  // namespace
