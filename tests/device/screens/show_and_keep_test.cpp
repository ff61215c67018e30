// What goes beyond reading a line off the page, through the driver on a small Beijing with
// readings: the address entry shown in Chinese and alone on the screen for a taxi driver,
// a place picked from the address book into the taxi sentence, pinyin under the sentence
// and the entry (a setting remembered), and the lines a traveller keeps as favourites.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <algorithm>

#include "device/content/languages.h"
#include "device/res/resource_ids.h"
#include "platform/core/errors.h"
#include "platform/core/registry.h"
#include "tests/support/kalimo_run.h"

namespace {

constexpr int kSource = IDC_CONVERSATION_SOURCE, kReading = IDC_CONVERSATION_READING;
constexpr int kTaxi = IDC_CATEGORY_FIRST + 1;
const std::string kFixture = KALIMO_TEST_FIXTURES "/readings/Beijing.klm";

// A control's text with the rows the program broke it into joined again.
std::string Joined(const Screen& screen, int id) {
  std::string text = screen.Text(id);
  std::erase(text, '\n');
  return text;
}

// The items of an open popup menu (the topmost window).
std::vector<std::string> MenuItems(const Screen& menu) {
  std::vector<std::string> items;
  for (const QJsonValue row : menu.Window()["rows"].toArray())
    items.push_back(row.toObject()["text"].toString().toStdString());
  return items;
}

// The number of favourites the settings hold for Beijing.
int StoredFavourites() {
  platform::HKEY key = nullptr;
  if (platform::RegOpenKeyEx(platform::HKEY_CURRENT_USER, u"Software\\Orvane\\Kalimo\\Settings", 0, platform::KEY_READ,
                             &key) != platform::ERROR_SUCCESS)
    return -1;
  std::u16string data(4096, u'\0');
  uint32_t type = 0, size = uint32_t(data.size() * sizeof(char16_t));
  const bool read =
      platform::RegQueryValueEx(key, u"Favoris:beijing", &type, data.data(), &size) == platform::ERROR_SUCCESS;
  platform::RegCloseKey(key);
  if (!read || type != platform::REG_MULTI_SZ) return -1;
  data.resize(size / sizeof(char16_t));
  return int(std::count(data.begin(), data.end(), u'\0')) - 1;
}

int Bottom(const Screen& screen, int id) { return screen.Control(id)["rect"].toArray()[3].toInt(); }
int Height(const Screen& screen, int id) {
  const QJsonArray r = screen.Control(id)["rect"].toArray();
  return r[3].toInt() - r[1].toInt();
}

class ShowAndKeep : public ::testing::Test {
 protected:
  void SetUp() override {
    image_.PutBeijing();
    image_.PutContent(u"\\Kalimo\\Beijing\\Beijing.klm", ReadHost(kFixture));
    image_.PutSettingInt(u"afficherdemarrage", 0);
  }
  KalimoRun Run(const std::string& script, size_t dumps) {
    KalimoRun run = RunKalimo(image_, script + "quit\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.screens.size(), dumps) << run.errors;
    return run;
  }
  TestImage image_;
};

TEST_F(ShowAndKeep, TheAddressBookEntryTranslatesInOneTapStepsAsListedAndShowsItselfToADriver) {
  // The transport entries are listed by name: the airport, the station, the museum; in the
  // file the station comes first.
  const std::string entry = Command(ID_INFO) + Click(IDC_CONVERSATION_ACTION) + Click(IDC_CONVERSATION_ACTION);
  KalimoRun run = Run(entry + "dump\n" + Click(IDC_INFO_TRANSLATE) + "dump\n" + Click(IDC_INFO_NEXT) + "dump\n" +
                          Click(IDC_INFO_TRANSLATE) + "dump\n" + Click(IDC_INFO_PREVIOUS) + Click(IDC_INFO_SHOW) +
                          "dump\ntap 120 300\ndump\n",
                      6);
  if (run.screens.size() != 6) return;
  const Screen& first = run.screens[0];
  EXPECT_EQ(first.Class(), "CDlgInfo");
  EXPECT_EQ(first.Text(IDC_INFO_NAME), "Aéroport de Pékin-Capitale");
  EXPECT_TRUE(first.Visible(IDC_INFO_TRANSLATE));
  EXPECT_TRUE(first.Visible(IDC_INFO_SHOW));
  EXPECT_FALSE(first.Control(IDC_INFO_PREVIOUS)["enabled"].toBool());
  EXPECT_FALSE(first.Visible(IDC_INFO_NAME_READING));

  const Screen& chinese = run.screens[1];
  EXPECT_EQ(chinese.Text(IDC_INFO_NAME), "北京首都国际机场");
  EXPECT_EQ(chinese.Text(IDC_INFO_NAME_READING), "Běijīng Shǒudū Guójì Jīchǎng");
  EXPECT_EQ(chinese.Text(IDC_INFO_ADDRESS_READING), "Běijīng Shì Shùnyì Qū Shǒudū Jīchǎng");
  EXPECT_EQ(chinese.Text(IDC_INFO_TELEPHONE), "010 96158");

  // ">>" goes to the next row shown, in the language shown; Translate goes back.
  EXPECT_EQ(run.screens[2].Text(IDC_INFO_NAME), "北京站");
  EXPECT_EQ(run.screens[2].Text(IDC_INFO_NAME_READING), "Běijīng Zhàn");
  EXPECT_TRUE(run.screens[2].Control(IDC_INFO_PREVIOUS)["enabled"].toBool());
  EXPECT_EQ(run.screens[3].Text(IDC_INFO_NAME), "Gare de Pékin");
  EXPECT_FALSE(run.screens[3].Visible(IDC_INFO_NAME_READING));

  // Show: the Chinese name and address alone, in type large enough to break the airport's
  // name, each with its reading, all of it on the screen; a tap returns to the entry.
  const Screen& card = run.screens[4];
  EXPECT_EQ(card.Class(), "CDlgMontrer");
  EXPECT_EQ(Joined(card, IDC_MONTRER_NAME), "北京首都国际机场");
  EXPECT_NE(card.Text(IDC_MONTRER_NAME).find('\n'), std::string::npos);
  EXPECT_EQ(Joined(card, IDC_MONTRER_ADDRESS), "北京市顺义区首都机场");
  EXPECT_EQ(card.Text(IDC_MONTRER_NAME_READING), "Běijīng Shǒudū Guójì Jīchǎng");
  EXPECT_EQ(card.Text(IDC_MONTRER_ADDRESS_READING), "Běijīng Shì Shùnyì Qū Shǒudū Jīchǎng");
  EXPECT_GE(Height(card, IDC_MONTRER_NAME), 2 * 36);
  EXPECT_LE(Bottom(card, IDC_MONTRER_ADDRESS_READING), 320);
  EXPECT_EQ(run.screens[5].Class(), "CDlgInfo");
}

TEST_F(ShowAndKeep, TheTaxiSentenceTakesAPlacePickedFromTheAddressBook) {
  KalimoRun run = Run(Click(kTaxi) + Command(ID_INFO) + "dump\n" + Click(IDC_CONVERSATION_ACTION) + "select 1000 1\n" +
                          Click(IDC_CONVERSATION_ACTION) + "dump\n",
                      2);
  if (run.screens.size() != 2) return;
  EXPECT_EQ(run.screens[0].Title(), "Adresses utiles");
  const Screen& taxi = run.screens[1];
  EXPECT_EQ(taxi.Title(), "Taxi et transports:Passager");
  EXPECT_EQ(Joined(taxi, IDC_CONVERSATION_SENTENCE), "师傅，去北京站。");
  EXPECT_EQ(taxi.Text(kSource), "Emmenez-moi Gare de Pékin, s'il vous plaît.");
  EXPECT_EQ(taxi.Text(kReading), "shīfu, qù Běijīng Zhàn.");
}

TEST_F(ShowAndKeep, PinyinShowsUnderTheSentenceUntilTheMenuSwitchesItOffForGood) {
  const std::string followUp = Click(kTaxi) + Click(IDC_CONVERSATION_ACTION);
  KalimoRun run = Run(followUp + "dump\nselect 1000 1\ndump\n" + Command(ID_MORE) + "dump\nselect 0 0\ndump\n", 4);
  if (run.screens.size() != 4) return;
  const Screen& airport = run.screens[0];
  EXPECT_EQ(Joined(airport, IDC_CONVERSATION_SENTENCE), "师傅，去首都机场2号航站楼。");
  EXPECT_EQ(airport.Text(kReading), "shīfu, qù Shǒudū Jīchǎng èr hào hángzhànlóu.");
  EXPECT_TRUE(airport.Visible(kReading));
  // The whole sentence in French above it, the choice included.
  EXPECT_EQ(airport.Text(kSource), "Emmenez-moi à l'aéroport de Pékin-Capitale, terminal 2, s'il vous plaît.");
  // A line without a reading hides the reading rather than show half of it.
  EXPECT_EQ(run.screens[1].Text(kSource), "Emmenez-moi à la gare de Pékin, s'il vous plaît.");
  EXPECT_FALSE(run.screens[1].Visible(kReading));
  EXPECT_EQ(run.screens[2].Class(), "CPopupMenuWnd");
  EXPECT_EQ(MenuItems(run.screens[2]),
            (std::vector<std::string>{"Afficher le pinyin checked", "Ajouter aux favoris", "Réécouter lentement"}));
  EXPECT_EQ(image_.SettingInt(u"afficherlecture"), 0);

  // Remembered: neither the page nor the entry shows it in the next run; switched on again,
  // a long reading wraps like its sentence.
  KalimoRun next =
      Run(followUp + "dump\n" + Command(ID_TOP) + Command(ID_TOP) + Command(ID_INFO) + Click(IDC_CONVERSATION_ACTION) +
              Click(IDC_CONVERSATION_ACTION) + Click(IDC_INFO_TRANSLATE) + "dump\nkey Escape\n" + Command(ID_TOP) +
              Command(ID_TOP) + Click(IDC_CATEGORY_FIRST) + "select 1000 1\n" + Command(ID_READING) + "dump\n",
          3);
  if (next.screens.size() != 3) return;
  EXPECT_FALSE(next.screens[0].Visible(kReading));
  EXPECT_EQ(next.screens[1].Text(IDC_INFO_NAME), "北京首都国际机场");
  EXPECT_FALSE(next.screens[1].Visible(IDC_INFO_NAME_READING));
  const Screen& thanks = next.screens[2];
  EXPECT_EQ(thanks.Text(kReading), "fēicháng gǎnxiè, nín tài hǎo le, zhēn de hěn gǎnxiè nín de bāngzhù.");
  EXPECT_GE(Height(thanks, kReading), 2 * 14);
  EXPECT_EQ(image_.SettingInt(u"afficherlecture"), 1);
}

TEST_F(ShowAndKeep, StarredLinesAreKeptAsComposedThroughAReinstallAndDroppedWhenTheContentLosesThem) {
  const std::string star = Click(kTaxi) + Click(IDC_CONVERSATION_ACTION) + "select 1000 1\n" + Command(ID_STAR) +
                           Command(ID_TOP) + Command(ID_INFO) + Click(IDC_CONVERSATION_ACTION) + "select 1000 1\n" +
                           Click(IDC_CONVERSATION_ACTION) + Command(ID_MORE) + "dump\nkey Escape\n" + Command(ID_STAR) +
                           Command(ID_MORE) + "dump\nkey Escape\n" + Command(ID_TOP);
  const std::string favourites = Command(ID_FAVOURITES) + "dump\nselect 1000 1\ndump\n";
  KalimoRun run = Run(star + favourites, 4);
  if (run.screens.size() != 4) return;
  EXPECT_EQ(MenuItems(run.screens[0])[1], "Ajouter aux favoris");
  EXPECT_EQ(MenuItems(run.screens[1])[1], "Retirer des favoris");
  const Screen& list = run.screens[2];
  EXPECT_EQ(list.Class(), "CDlgConversation");
  EXPECT_EQ(list.Title(), "Favoris");
  EXPECT_EQ(list.Rows(IDC_CONVERSATION_LIST),
            (std::vector<std::string>{"Emmenez-moi à la gare de Pékin, s'il vous plaît.",
                                      "Emmenez-moi Gare de Pékin, s'il vous plaît."}));
  EXPECT_EQ(Joined(list, IDC_CONVERSATION_SENTENCE), "师傅，去北京站。");
  EXPECT_FALSE(list.Visible(kReading));  // the station line has no reading
  EXPECT_EQ(list.Rows(0xE800, "CToolBar"),
            (std::vector<std::string>{"32785", "32780", "32787 hidden", "32794 hidden", "32797 hidden", "32809 hidden",
                                      "32799 hidden", "32811 hidden", "32786 hidden", "32812 hidden", "32813"}));
  // The place picked into the gap comes back with its reading.
  EXPECT_EQ(Joined(run.screens[3], IDC_CONVERSATION_SENTENCE), "师傅，去北京站。");
  EXPECT_EQ(run.screens[3].Text(kReading), "shīfu, qù Běijīng Zhàn.");
  EXPECT_EQ(StoredFavourites(), 2);

  // Installed again, the same content keeps both.
  image_.PutContent(u"\\Kalimo\\Beijing\\Beijing.klm", ReadHost(kFixture));
  KalimoRun again = Run(Command(ID_FAVOURITES) + "dump\n", 1);
  if (again.screens.size() == 1) {
    EXPECT_EQ(again.screens[0].Rows(IDC_CONVERSATION_LIST).size(), 2u);
  }

  // Content without the station line: its favourite goes without a word; the other one
  // is unstarred from the list.
  std::string changed = ReadHost(kFixture);
  const size_t station = changed.find("<ligne>\n                <FR>à la gare de Pékin</FR>");
  ASSERT_NE(station, std::string::npos);
  changed.erase(station, changed.find("</ligne>", station) + 8 - station);
  image_.PutContent(u"\\Kalimo\\Beijing\\Beijing.klm", changed);
  KalimoRun dropped = Run(Command(ID_FAVOURITES) + "dump\n" + Command(ID_STAR) + "dump\n", 2);
  if (dropped.screens.size() != 2) return;
  EXPECT_EQ(dropped.screens[0].Rows(IDC_CONVERSATION_LIST),
            (std::vector<std::string>{"Emmenez-moi Gare de Pékin, s'il vous plaît."}));
  EXPECT_TRUE(dropped.screens[1].Rows(IDC_CONVERSATION_LIST).empty());
  EXPECT_EQ(dropped.screens[1].Text(IDC_CONVERSATION_SENTENCE), "");
  EXPECT_EQ(StoredFavourites(), 0);
}

}  // namespace
