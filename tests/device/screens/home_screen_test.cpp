// The program started on an image holding the Beijing destination: the help page at the
// first start, the home screen with its categories, the language selectors and the swap.
#include <gtest/gtest.h>

#include "device/content/languages.h"
#include "device/res/resource_ids.h"
#include "tests/support/kalimo_run.h"

namespace {

constexpr int kOriginBar = 0xE800, kCommandBar = 0xE801, kDestinationBar = 0xE802;

// The checked button of a language selector, as the command it sends.
std::string CheckedButton(const Screen& home, int bar) {
  for (const std::string& row : home.Rows(bar, "CToolBar"))
    if (row.find(" checked") != std::string::npos) return row.substr(0, row.find(' '));
  return "none";
}

class HomeScreen : public ::testing::Test {
 protected:
  void SetUp() override { image_.PutBeijing(); }
  TestImage image_;
};

TEST_F(HomeScreen, AFreshImageShowsTheHelpPageThenBeijingsCategoriesInFrenchToChinese) {
  KalimoRun run = RunKalimo(image_, "dump\nclick 1\ndump\nquit\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 2u) << run.errors;

  const Screen& help = run.screens[0];
  EXPECT_EQ(help.Class(), "CDlgAide");
  EXPECT_EQ(help.Title(), "Aide");
  EXPECT_EQ(help.Text(IDC_AIDE_ABOUT), "À propos...");
  EXPECT_EQ(help.Text(IDC_AIDE_SHOW_AT_START), "Afficher au démarrage");
  EXPECT_TRUE(help.Checked(IDC_AIDE_SHOW_AT_START));
  // The vocabulary's backslash-n pairs are line breaks in the edit.
  EXPECT_EQ(help.Text(IDC_AIDE_TEXT).rfind("Kalimo vous aide", 0), 0u);
  EXPECT_NE(help.Text(IDC_AIDE_TEXT).find("carnet d'adresses.\r\n\r\nLANGUES\r\n"), std::string::npos);

  const Screen& home = run.screens[1];
  EXPECT_EQ(home.Class(), "CDlgAccueil");
  EXPECT_EQ(home.Title(), "Kalimo:Pékin");
  for (int id = IDC_CATEGORY_FIRST; id <= IDC_CATEGORY_LAST; ++id) EXPECT_TRUE(home.Visible(id)) << id;
  EXPECT_EQ(home.Text(IDC_ACCUEIL_FROM), "De :");
  EXPECT_EQ(home.Text(IDC_ACCUEIL_TO), "Vers :");
  EXPECT_EQ(home.Text(IDC_ACCUEIL_PAIR), "Français->Chinois");
  EXPECT_EQ(CheckedButton(home, kOriginBar), "32771");
  EXPECT_EQ(CheckedButton(home, kDestinationBar), "32793");
  EXPECT_EQ(home.Rows(kCommandBar, "CToolBar"),
            (std::vector<std::string>{"32785 hidden", "32780 hidden", "32787 hidden", "32794", "32797", "32809",
                                      "32799", "32811", "32786", "32812", "32813 hidden"}));
}

// Each choice shows at once. The next start keeps the traveller's language; the
// destination's is the document's again (Beijing's lines are in Chinese).
TEST_F(HomeScreen, LanguageChoicesShowAtOnceAndTheOriginIsRemembered) {
  struct Case {
    std::vector<int> commands;
    const char* pair;
    const char* title;
    const char* from;
    const char* origin;
    const char* destination;  // the checked command of the destination selector
    const char* pairAtNextStart;
  } cases[] = {
      {{ID_LANG_CN}, "中文->中文", "Kalimo:北京", "从 :", "32776", "32793", "中文->中文"},
      {{ID_DEST_US}, "Français->Anglais", "Kalimo:Pékin", "De :", "32771", "32792", "Français->Chinois"},
      {{ID_LANG_SP, ID_DEST_SP}, "Español->Español", "Kalimo:Pekín", "De :", "32775", "32789", "Español->Chino"},
      {{ID_LANG_IT, ID_DEST_FR}, "Italiano->Francese", "Kalimo:Pechino", "Da :", "32773", "32788", "Italiano->Cinese"},
  };
  for (const Case& c : cases) {
    image_.PutSettingInt(u"Origine", ID_LANG_FR);
    std::string script = "click 1\n";
    for (int command : c.commands) script += "command " + std::to_string(command) + "\n";
    KalimoRun run = RunKalimo(image_, script + "dump\nquit\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.screens.size(), 1u);
    const Screen& home = run.screens[0];
    EXPECT_EQ(home.Text(IDC_ACCUEIL_PAIR), c.pair);
    EXPECT_EQ(home.Title(), c.title);
    EXPECT_EQ(home.Text(IDC_ACCUEIL_FROM), c.from);
    EXPECT_EQ(CheckedButton(home, kOriginBar), c.origin);
    EXPECT_EQ(CheckedButton(home, kDestinationBar), c.destination);

    KalimoRun next = RunKalimo(image_, "click 1\ndump\nquit\n");
    ASSERT_EQ(next.screens.size(), 1u) << next.errors;
    EXPECT_EQ(next.screens[0].Text(IDC_ACCUEIL_PAIR), c.pairAtNextStart);
    EXPECT_EQ(CheckedButton(next.screens[0], kOriginBar), c.origin);
    EXPECT_EQ(CheckedButton(next.screens[0], kDestinationBar), "32793");
  }
}

TEST_F(HomeScreen, SwapExchangesThePairWithoutRememberingIt) {
  KalimoRun run = RunKalimo(image_, "click 1\ncommand 32787\ndump\ncommand 32787\ndump\ncommand 32787\nquit\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 2u);
  const Screen& swapped = run.screens[0];
  EXPECT_EQ(swapped.Text(IDC_ACCUEIL_PAIR), "中文->法语");
  EXPECT_EQ(swapped.Text(IDC_ACCUEIL_TO), "到 :");
  EXPECT_EQ(CheckedButton(swapped, kOriginBar), "32776");
  EXPECT_EQ(CheckedButton(swapped, kDestinationBar), "32788");
  EXPECT_EQ(run.screens[1].Text(IDC_ACCUEIL_PAIR), "Français->Chinois");
  EXPECT_EQ(CheckedButton(run.screens[1], kOriginBar), "32771");

  KalimoRun next = RunKalimo(image_, "click 1\ndump\nquit\n");
  ASSERT_EQ(next.screens.size(), 1u) << next.errors;
  EXPECT_EQ(next.screens[0].Text(IDC_ACCUEIL_PAIR), "Français->Chinois");
}

TEST_F(HomeScreen, TheHelpPageAtStartFollowsItsBox) {
  // Unticked: the next start goes straight to the home screen; the about box is behind
  // the help page's button.
  KalimoRun first = RunKalimo(image_, "click 1049\nclick 1144\ndump\nclick 1\ndump\nclick 1\nquit\n");
  ASSERT_EQ(first.status, 0) << first.errors;
  ASSERT_EQ(first.screens.size(), 2u);
  EXPECT_EQ(first.screens[0].Class(), "CDlgAPropos");
  EXPECT_EQ(first.screens[1].Class(), "CDlgAide");
  EXPECT_FALSE(first.screens[1].Checked(IDC_AIDE_SHOW_AT_START));
  EXPECT_EQ(image_.SettingInt(u"afficherdemarrage"), 0);

  // The help command still opens it; ticking the box again brings it back at start.
  KalimoRun second = RunKalimo(image_, "dump\ncommand 32786\ndump\nclick 1049\nclick 1\nquit\n");
  ASSERT_EQ(second.screens.size(), 2u) << second.errors;
  EXPECT_EQ(second.screens[0].Class(), "CDlgAccueil");
  EXPECT_EQ(second.screens[1].Class(), "CDlgAide");
  EXPECT_FALSE(second.screens[1].Checked(IDC_AIDE_SHOW_AT_START));

  KalimoRun third = RunKalimo(image_, "dump\nquit\n");
  ASSERT_EQ(third.screens.size(), 1u) << third.errors;
  EXPECT_EQ(third.screens[0].Class(), "CDlgAide");
  EXPECT_TRUE(third.screens[0].Checked(IDC_AIDE_SHOW_AT_START));
}

// Escape still closes the help page; on the home screen Enter and Escape do nothing, and
// only the caption's close button ends it and the program.
TEST_F(HomeScreen, OnlyTheCaptionsCloseButtonEndsTheHomeScreen) {
  KalimoRun run = RunKalimo(image_, "key Escape\nkey Enter\nkey Escape\ndump\nclick 1\ndump\nquit\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 1u) << run.errors;
  EXPECT_EQ(run.screens[0].Class(), "CDlgAccueil");
}

TEST_F(HomeScreen, ChineseSpeakersReadTheHelpInChinese) {
  KalimoRun run = RunKalimo(image_, "click 1\ncommand 32776\ncommand 32786\ndump\nquit\n");
  ASSERT_EQ(run.screens.size(), 1u) << run.errors;
  const Screen& help = run.screens[0];
  EXPECT_EQ(help.Title(), "帮助");
  EXPECT_EQ(help.Text(IDC_AIDE_ABOUT), "关于...");
  EXPECT_EQ(help.Text(IDC_AIDE_SHOW_AT_START), "启动时显示");
  EXPECT_EQ(help.Text(IDC_AIDE_TEXT).rfind("Kalimo帮您", 0), 0u);
}

}  // namespace
