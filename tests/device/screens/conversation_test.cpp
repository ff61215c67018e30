// The conversation page and the address entry on the Beijing content, through the driver
// as a traveller uses them: categories, follow-up pages with a choice, going back, the
// swap, the keys, the scroll bar, and stepping through the address book.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include "device/content/languages.h"
#include "device/res/resource_ids.h"
#include "tests/support/kalimo_run.h"

namespace {

constexpr int kList = IDC_CONVERSATION_LIST, kSentence = IDC_CONVERSATION_SENTENCE;
constexpr int kTransport = IDC_CATEGORY_FIRST + 3;
constexpr int kScrollBar = 32771;  // the list's own

int RowWithText(const Screen& screen, int id, const std::string& text) {
  const std::vector<std::string> rows = screen.Rows(id);
  for (size_t k = 0; k < rows.size(); ++k)
    if (rows[k] == text) return int(k);
  return -1;
}

class Conversation : public ::testing::Test {
 protected:
  void SetUp() override { image_.PutBeijing(); }
  TestImage image_;
};

TEST_F(Conversation, ACategoryOpensWithItsCaptionAndTheKeysMoveThroughItsLines) {
  KalimoRun run = RunKalimo(image_, "click 1\nclick 1005\ndump\nkey down\nkey down\ndump\nkey up\ndump\nquit\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 3u);
  const Screen& page = run.screens[0];
  EXPECT_EQ(page.Class(), "CDlgConversation");
  EXPECT_EQ(page.Title(), "L'essentiel:Voyageur");
  EXPECT_EQ(page.Rows(kList)[0], "Bonjour\u00a0!");
  EXPECT_EQ(page.Selection(kList), 0);
  EXPECT_EQ(page.Text(kSentence), "您好！");
  // A long page scrolls: the scroll bar spans the lines, a page of whole rows.
  const QJsonObject scroll = page.Control(kScrollBar)["scroll"].toObject();
  EXPECT_EQ(scroll["max"].toInt(), int(page.Rows(kList).size()));
  EXPECT_GT(scroll["page"].toInt(), 5);
  // The page opened above the home screen has the keyboard.
  EXPECT_EQ(run.screens[1].Selection(kList), 2);
  EXPECT_EQ(run.screens[1].Text(kSentence), "再见！");
  EXPECT_EQ(run.screens[2].Selection(kList), 1);
}

TEST_F(Conversation, AFollowUpPageComposesTheSentenceAndAChoiceChangesIt) {
  const std::string toPage3 =
      "click 1\n" + Command(ID_DEST_US) + "click " + std::to_string(kTransport) + "\nclick 1033\nclick 1033\ndump\n";
  KalimoRun first = RunKalimo(image_, toPage3 + "quit\n");
  ASSERT_EQ(first.status, 0) << first.errors;
  ASSERT_EQ(first.screens.size(), 1u);
  const Screen& page = first.screens[0];
  EXPECT_EQ(page.Title(), "Taxi et transports:Passager");
  EXPECT_EQ(page.Rows(kList)[0].rfind("de Pékin-Capitale, terminal _", 0), 0u);
  EXPECT_EQ(page.Text(kSentence), "Take me to Beijing Capital Airport, Terminal 2, please.");
  // No scroll bar on a page whose lines fit.
  EXPECT_FALSE(page.Has(kScrollBar));
  const QJsonObject choice = page.Control(1, "CZetComboBox");
  ASSERT_FALSE(choice.isEmpty());
  const QJsonArray r = choice["rect"].toArray();
  const std::string tapChoice = "tap " + std::to_string((r[0].toInt() + r[2].toInt()) / 2) + " " +
                                std::to_string((r[1].toInt() + r[3].toInt()) / 2) + "\n";

  KalimoRun run = RunKalimo(image_, toPage3 + tapChoice + "dump\nselect 0 1\ndump\n" + Command(ID_BACK) + "dump\n" +
                                        Command(ID_TOP) + "dump\n" + Command(ID_TOP) + "dump\nquit\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 6u);
  EXPECT_EQ(run.screens[1].Class(), "CPopupMenuWnd");
  const Screen& chosen = run.screens[2];
  EXPECT_EQ(chosen.Text(kSentence), "Take me to Beijing Capital Airport, Terminal 3, please.");
  EXPECT_EQ(chosen.Control(1, "CZetComboBox")["selection"].toInt(), 1);
  EXPECT_EQ(chosen.Control(kList)["rows"].toArray()[0].toObject()["choice"].toString(), "3");
  EXPECT_EQ(run.screens[3].Text(kSentence), "Take me to..., please.");
  EXPECT_EQ(run.screens[4].Rows(kList)[0], "Emmenez-moi..., s'il vous plaît.");
  EXPECT_EQ(run.screens[5].Class(), "CDlgAccueil");

  // In Chinese the levels join without blanks, and the sentence is broken to fit its width.
  KalimoRun chinese =
      RunKalimo(image_, "click 1\nclick " + std::to_string(kTransport) + "\nclick 1033\nclick 1033\ndump\nquit\n");
  ASSERT_EQ(chinese.screens.size(), 1u) << chinese.errors;
  EXPECT_EQ(chinese.screens[0].Text(kSentence), "师傅，去首都机场2号\n航站楼。");
}

TEST_F(Conversation, ASortedPageListsInCodeUnitOrderAndReselectsItsLineAfterBack) {
  // "C'est..." of the first category opens a sorted page.
  KalimoRun look = RunKalimo(image_, "click 1\nclick 1005\ndump\nquit\n");
  ASSERT_EQ(look.screens.size(), 1u) << look.errors;
  const int row = RowWithText(look.screens[0], kList, "C'est...");
  ASSERT_GE(row, 0);
  KalimoRun run = RunKalimo(image_, "click 1\nclick 1005\nselect 1000 " + std::to_string(row) +
                                        "\nclick 1033\ndump\nselect 1000 2\ndump\nclick 1033\n" + Command(ID_BACK) +
                                        "dump\nquit\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 3u);
  std::vector<std::string> rows = run.screens[0].Rows(kList);
  EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end()));
  EXPECT_EQ(run.screens[0].Text(kSentence).rfind("这", 0), std::string::npos);  // the note is left out
  // A line without a follow-up page plays (no voices here) and the page stays; Back returns
  // to the first level with "C'est..." selected again.
  EXPECT_EQ(run.screens[1].Selection(kList), 2);
  EXPECT_EQ(run.screens[2].Selection(kList), row);
}

TEST_F(Conversation, TheSwapShowsTheOtherSideAndTheHomeScreenSwapsBack) {
  KalimoRun run =
      RunKalimo(image_, "click 1\nclick 1005\n" + Command(ID_SWAP) + "dump\n" + Command(ID_TOP) + "dump\nquit\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 2u);
  const Screen& swapped = run.screens[0];
  EXPECT_EQ(swapped.Title(), "常用语:本地人");
  EXPECT_FALSE(swapped.Rows(kList).empty());
  const Screen& home = run.screens[1];
  EXPECT_EQ(home.Class(), "CDlgAccueil");
  EXPECT_EQ(home.Text(IDC_ACCUEIL_PAIR), "Français->Chinois");
}

TEST_F(Conversation, TheAddressBookStepsFromTheFirstEntryToTheLast) {
  const std::string toHotels = "click 1\n" + Command(ID_INFO);
  KalimoRun look = RunKalimo(image_, toHotels + "dump\nquit\n");
  ASSERT_EQ(look.screens.size(), 1u) << look.errors;
  const Screen& guide = look.screens[0];
  EXPECT_EQ(guide.Title(), "Adresses utiles");
  EXPECT_FALSE(guide.Visible(kSentence));
  EXPECT_EQ(
      guide.Rows(0xE800, "CToolBar"),
      (std::vector<std::string>{"32785", "32780", "32787 hidden", "32794 hidden", "32797 hidden", "32809 hidden",
                                "32799 disabled", "32811 hidden", "32786 hidden", "32812 hidden", "32813 hidden"}));
  const int hotels = RowWithText(guide, kList, "Hôtels");
  ASSERT_GE(hotels, 0);
  const std::string open = toHotels + "select 1000 " + std::to_string(hotels) + "\nclick 1033\ndump\n";
  KalimoRun list = RunKalimo(image_, open + "quit\n");
  ASSERT_EQ(list.screens.size(), 1u) << list.errors;
  const std::vector<std::string> rows = list.screens[0].Rows(kList);
  const int count = int(rows.size());
  ASSERT_GT(count, 2);

  // From the first row shown to the last, in the order shown (the list is sorted by name,
  // the file is not); Translate is there in the address book too.
  std::string steps = open + "select 1000 0\nclick 1033\ndump\n";
  for (int k = 1; k < count; ++k) steps += "click 1149\n";
  KalimoRun run = RunKalimo(image_, steps + "dump\nclick 1148\ndump\nkey Escape\ndump\nquit\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 5u);
  const Screen& entry = run.screens[1];
  EXPECT_EQ(entry.Class(), "CDlgInfo");
  EXPECT_NE(entry.Text(IDC_INFO_NAME).find(rows.front()), std::string::npos) << rows.front();
  EXPECT_TRUE(entry.Visible(IDC_INFO_TRANSLATE));
  EXPECT_FALSE(entry.Control(IDC_INFO_PREVIOUS)["enabled"].toBool());
  EXPECT_TRUE(entry.Control(IDC_INFO_NEXT)["enabled"].toBool());
  const Screen& last = run.screens[2];
  EXPECT_NE(last.Text(IDC_INFO_NAME).find(rows.back()), std::string::npos) << rows.back();
  EXPECT_TRUE(last.Control(IDC_INFO_PREVIOUS)["enabled"].toBool());
  EXPECT_FALSE(last.Control(IDC_INFO_NEXT)["enabled"].toBool());
  EXPECT_TRUE(run.screens[3].Control(IDC_INFO_NEXT)["enabled"].toBool());
  EXPECT_EQ(run.screens[4].Class(), "CDlgConversation");
}

}  // namespace
