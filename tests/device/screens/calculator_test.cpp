// The currency calculator opened from the home screen's command bar: keys, conversions by
// the rates, the rates dialog with its checks and its keypads, the rates kept in the
// settings.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <string>

#include "device/res/resource_ids.h"
#include "tests/support/kalimo_run.h"

namespace {

constexpr int kArrow = 105, IDOK = 1;
// After the help page of the first start: the calculator.
const std::string kOpen = "click 1\ncommand " + std::to_string(ID_CALCULATOR) + "\n";

std::string Digits(const std::string& digits) {
  std::string script;
  for (char d : digits) script += d == '.' ? Click(IDC_CALC_POINT) : Click(IDC_CALC_DIGIT0 + (d - '0'));
  return script;
}

QJsonArray Rect(const QJsonObject& o) { return o["rect"].toArray(); }

// The arrow beside an edit: the one on the same row.
QJsonObject ArrowOf(const Screen& s, int edit) {
  for (const QJsonValue v : s.Json()["controls"].toArray())
    if (v.toObject()["id"].toInt() == kArrow && Rect(v.toObject())[1] == Rect(s.Control(edit))[1]) return v.toObject();
  return {};
}

std::string TapCentre(const QJsonArray& r) {
  return "tap " + std::to_string((r[0].toInt() + r[2].toInt()) / 2) + " " +
         std::to_string((r[1].toInt() + r[3].toInt()) / 2) + "\n";
}

class Calculator : public ::testing::Test {
 protected:
  void SetUp() override { image_.PutBeijing(); }
  TestImage image_;
};

TEST_F(Calculator, CurrencyKeysConvertByTheDefaultRates) {
  KalimoRun run = RunKalimo(image_, kOpen + "dump\n" + Digits("100") + Click(IDC_CALC_YUAN) + "dump\n" +
                                        Click(IDC_CALC_EURO) + "dump\n" + Click(IDC_CALC_EURO) + "dump\n" +
                                        Click(IDC_CALC_DOLLAR) + "dump\n" + Click(IDC_CALC_YUAN) + "dump\nquit\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 6u);
  const Screen& open = run.screens[0];
  EXPECT_EQ(open.Class(), "CDlgCalculette");
  EXPECT_EQ(open.Title(), "Calculette");
  EXPECT_EQ(open.Text(IDC_CALC_RATES), "Cours...");
  EXPECT_EQ(open.Text(IDC_CALC_DISPLAY), "");
  EXPECT_EQ(open.Focus(), IDC_CALC_DISPLAY);
  struct Step {
    const char* display;
    const char* currency;
  } steps[] = {{"100.00", "¥"}, {"10.00", "€"}, {"10.00", "€"}, {"12.50", "$"}, {"100.00", "¥"}};  // one set of rates
  for (size_t i = 0; i < std::size(steps); ++i) {
    const Screen& s = run.screens[i + 1];
    EXPECT_EQ(s.Text(IDC_CALC_DISPLAY), steps[i].display) << i;
    EXPECT_EQ(s.Text(IDC_CALC_CURRENCY), steps[i].currency) << i;
    // The caret after the last character, the focus on the display.
    const int end = int(std::string(steps[i].display).size());
    EXPECT_EQ(s.Control(IDC_CALC_DISPLAY)["sel"].toArray(), (QJsonArray{end, end})) << i;
    EXPECT_EQ(s.Focus(), IDC_CALC_DISPLAY) << i;
  }
  EXPECT_EQ(run.screens.back().Beeps(), 0);
}

TEST_F(Calculator, DigitsPointClearPlusAndEquals) {
  KalimoRun run = RunKalimo(
      image_, kOpen + Digits("00") + "dump\n" + Click(IDC_CALC_CLEAR) + "dump\n" + Digits("0.5") + "dump\n" +
                  Click(IDC_CALC_POINT) + "dump\n" + Click(IDC_CALC_CLEAR) + Click(IDC_CALC_CLEAR) + "dump\n" +
                  Digits("2") + Click(IDC_CALC_PLUS) + "dump\n" + Digits("3") + Click(IDC_CALC_EQUALS) + "dump\n" +
                  Click(IDC_CALC_EQUALS) + "dump\n" + Click(IDC_CALC_EURO) + "dump\n" + "type 1x-5\ndump\nquit\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 10u);
  struct Step {
    const char* display;
    int beeps;
  } steps[] = {
      {"", 0},        // 0 then 0: nothing
      {"", 1},        // "C" on an empty display beeps
      {".5", 1},      // no leading zero
      {".5", 2},      // a second point beeps
      {"", 2},        // "C" twice
      {"", 2},        // "+" keeps 2 and empties the display
      {"5.00", 2},    // 2 + 3 =
      {"7.00", 2},    // "=" again adds 2 again
      {"7.00", 2},    // a currency key on a number without one only takes the currency
      {"7.0015", 2},  // the keyboard types digits only, also after a point
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(run.screens[i].Text(IDC_CALC_DISPLAY), steps[i].display) << i;
    EXPECT_EQ(run.screens[i].Beeps(), steps[i].beeps) << i;
  }
  EXPECT_EQ(run.screens.back().Text(IDC_CALC_CURRENCY), "€");
}

// Sums too large to show to the cent, and numbers too large for a double, never reach the
// display: the key beeps and nothing changes. OK refuses a number that cannot be inserted.
TEST_F(Calculator, NumbersTooLargeBeepInsteadOfShowingInfinity) {
  const std::string huge(400, '9');
  KalimoRun run = RunKalimo(image_, kOpen + Digits("9999999999999") + Click(IDC_CALC_EQUALS) + "dump\n" +
                                        Click(IDC_CALC_PLUS) + Digits("1") + Click(IDC_CALC_EQUALS) + "dump\n" +
                                        Click(IDC_CALC_CLEAR) + "type " + huge + "\n" + Click(IDC_CALC_EURO) +
                                        Click(IDC_CALC_DOLLAR) + "dump\n" + Click(IDOK) + "dump\nquit\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 4u);
  EXPECT_EQ(run.screens[0].Text(IDC_CALC_DISPLAY), "9999999999999.00");
  EXPECT_EQ(run.screens[1].Text(IDC_CALC_DISPLAY), "1");
  EXPECT_EQ(run.screens[1].Beeps(), 1);
  EXPECT_EQ(run.screens[2].Text(IDC_CALC_DISPLAY), huge);
  EXPECT_EQ(run.screens[2].Text(IDC_CALC_CURRENCY), "");
  EXPECT_EQ(run.screens[2].Beeps(), 3);  // neither € nor $ could show it
  EXPECT_EQ(run.screens[3].Class(), "CDlgCalculette");
  EXPECT_EQ(run.screens[3].Beeps(), 4);
}

// Rates in the settings that no division may use (written by another program, or by hand)
// count as the defaults.
TEST_F(Calculator, UnusableRatesInTheSettingsFallBackToTheDefaults) {
  for (const char16_t* bad : {u"0", u"-10", u"nan", u"inf", u"1e400", u"abc"}) {
    image_.PutSettingString(u"Euro", bad);
    image_.PutSettingString(u"Euro2", bad);
    image_.PutSettingString(u"Dollar", bad);
    image_.PutSettingInt(u"afficherdemarrage", 0);
    KalimoRun run = RunKalimo(image_, "command " + std::to_string(ID_CALCULATOR) + "\n" + Digits("100") +
                                          Click(IDC_CALC_YUAN) + Click(IDC_CALC_EURO) + "dump\n" +
                                          Click(IDC_CALC_DOLLAR) + "dump\n" + Click(IDC_CALC_YUAN) + "dump\nquit\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.screens.size(), 3u);
    EXPECT_EQ(run.screens[0].Text(IDC_CALC_DISPLAY), "10.00");
    EXPECT_EQ(run.screens[1].Text(IDC_CALC_DISPLAY), "12.50");
    EXPECT_EQ(run.screens[2].Text(IDC_CALC_DISPLAY), "100.00");
  }
}

// OK takes no rate that is empty, red or zero: the field takes the focus with a beep, and a
// zero says why; a decimal comma is a point; the day the rates changed is shown after.
TEST_F(Calculator, TheRatesDialogRefusesEmptyRedAndZeroRatesAndShowsTheirDate) {
  const std::string dollar = std::to_string(IDC_COURS_DOLLAR), euro2 = std::to_string(IDC_COURS_EURO2);
  const std::string script = "now 2026-03-01T10:00\n" + kOpen + Click(IDC_CALC_RATES) + "dump\n" +
                             // An empty rate is refused.
                             "dblclick " + dollar + "\n" + Click(IDOK) + "dump\n" +
                             // 0 is refused and the message says why; the 0 stays, in red.
                             Click(IDC_COURS_DOLLAR) + "type 0\n" + Click(IDOK) + "wait zéro\ndump\nclick 1\ndump\n" +
                             // Above 99 the field is red while typed, and OK refuses it.
                             "dblclick " + dollar + "\ntype 150\n" + Click(IDOK) + "dump\n" +
                             // A decimal comma is a point; 1 € = 99999 $ is red and refused.
                             "dblclick " + dollar + "\ntype 7,5\ndblclick " + euro2 + "\ntype 99999\n" + Click(IDOK) +
                             "dump\n" + "dblclick " + euro2 + "\ntype 1,25\n" + Click(IDOK) + "dump\n" + Digits("2") +
                             Click(IDC_CALC_DOLLAR) + Click(IDC_CALC_YUAN) + "dump\nquit\n";
  KalimoRun run = RunKalimo(image_, script);
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 8u) << run.errors;
  const Screen& rates = run.screens[0];
  EXPECT_EQ(rates.Class(), "CDlgCours");
  EXPECT_EQ(rates.Title(), "Cours");
  EXPECT_EQ(rates.Text(IDC_COURS_EURO), "10.000");
  EXPECT_EQ(rates.Text(IDC_COURS_EURO2), "1.250");
  EXPECT_EQ(rates.Text(IDC_COURS_DOLLAR), "8.000");
  EXPECT_EQ(rates.Text(IDC_COURS_DATE), "Taux par défaut : entrez ceux du jour.");
  EXPECT_EQ(rates.Focus(), IDC_COURS_EURO2);
  EXPECT_EQ(run.screens[2].Text(0xFFFF), "Un taux doit être supérieur à zéro.");

  struct Step {
    int screen;
    int field;
    const char* text;
    const char* colour;
  } steps[] = {
      {1, IDC_COURS_DOLLAR, "", "#000000"},      // empty: refused
      {3, IDC_COURS_DOLLAR, "0", "#ff0000"},     // zero: refused, kept and marked
      {4, IDC_COURS_DOLLAR, "150", "#ff0000"},   // above 99: refused
      {5, IDC_COURS_EURO2, "99999", "#ff0000"},  // above 999: refused
  };
  int beeps = rates.Beeps();
  for (const Step& step : steps) {
    const Screen& s = run.screens[size_t(step.screen)];
    EXPECT_EQ(s.Class(), "CDlgCours") << step.screen;
    EXPECT_EQ(s.Text(step.field), step.text) << step.screen;
    EXPECT_EQ(s.Focus(), step.field) << step.screen;
    EXPECT_GT(s.Beeps(), beeps) << step.screen;
    beeps = s.Beeps();
    EXPECT_EQ(s.Control(step.field)["textColor"].toString().toStdString(), step.colour) << step.screen;
  }
  EXPECT_EQ(run.screens[5].Control(IDC_COURS_DOLLAR)["textColor"].toString().toStdString(), "#000000");  // "7,5"

  EXPECT_EQ(run.screens[6].Class(), "CDlgCalculette");
  EXPECT_EQ(run.screens[7].Text(IDC_CALC_DISPLAY), "15.00");  // 2 $ at 7.5 yuan
  EXPECT_EQ(image_.SettingString(u"Dollar"), u"7.5");
  EXPECT_EQ(image_.SettingString(u"Euro2"), u"1.25");
  EXPECT_EQ(image_.SettingString(u"DateCours"), u"2026-03-01");

  // Read back at the next start, with the day they were changed.
  KalimoRun next = RunKalimo(image_, kOpen + Click(IDC_CALC_RATES) + "dump\nquit\n");
  ASSERT_EQ(next.status, 0) << next.errors;
  ASSERT_EQ(next.screens.size(), 1u);
  EXPECT_EQ(next.screens[0].Text(IDC_COURS_DOLLAR), "7.500");
  EXPECT_EQ(next.screens[0].Text(IDC_COURS_EURO2), "1.250");
  EXPECT_NE(next.screens[0].Text(IDC_COURS_DATE).find("Taux du "), std::string::npos);
  EXPECT_NE(next.screens[0].Text(IDC_COURS_DATE).find("2026"), std::string::npos);
}

// The keypad opens under its field, its right edge where the arrow ends, empties the field
// and types at the caret; "C" deletes before the caret, or the first character from the
// start; a tap on the dialog closes it.
TEST_F(Calculator, TheKeypadOpensUnderItsFieldAndTypesAtTheCaret) {
  KalimoRun first = RunKalimo(image_, kOpen + Click(IDC_CALC_RATES) + "dump\nquit\n");
  ASSERT_EQ(first.screens.size(), 1u) << first.errors;
  const Screen& rates = first.screens[0];
  const QJsonArray field = Rect(rates.Control(IDC_COURS_DOLLAR)), arrow = Rect(ArrowOf(rates, IDC_COURS_DOLLAR));
  ASSERT_FALSE(arrow.isEmpty());
  EXPECT_EQ(arrow[0].toInt(), field[2].toInt());
  EXPECT_EQ(arrow[3].toInt(), field[3].toInt());

  // Keys of the keypad at its position: "1" (62, 90) ... in its own coordinates.
  const int left = arrow[2].toInt() - 124, top = field[3].toInt() + 1;
  auto key = [&](int column, int row) {
    return "tap " + std::to_string(left + 21 + 40 * column) + " " + std::to_string(top + 16 + 30 * row) + "\n";
  };
  const std::string one = key(0, 2), two = key(1, 2), three = key(2, 2), nine = key(2, 0), clear = key(2, 3);
  KalimoRun run =
      RunKalimo(image_, kOpen + Click(IDC_CALC_RATES) + TapCentre(arrow) + "dump\n" + one + two + three + "key Left\n" +
                            nine + "dump\n" + clear + "dump\nkey Home\n" + clear + "dump\ntap 30 250\ndump\nquit\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 5u);
  const Screen& open = run.screens[0];
  const QJsonArray popups = open.Json()["popups"].toArray();
  ASSERT_EQ(popups.size(), 1);
  EXPECT_EQ(popups[0].toObject()["class"].toString(), "CZetClavier");
  EXPECT_EQ(Rect(popups[0].toObject()), (QJsonArray{left, top, left + 124, top + 124}));
  EXPECT_EQ(open.Text(IDC_COURS_DOLLAR), "");
  EXPECT_EQ(open.Focus(), IDC_COURS_EURO2);  // opening moves no focus
  EXPECT_EQ(popups[0].toObject()["controls"].toArray().size(), 12);

  EXPECT_EQ(run.screens[1].Text(IDC_COURS_DOLLAR), "1293");
  EXPECT_EQ(run.screens[1].Control(IDC_COURS_DOLLAR)["sel"].toArray(), (QJsonArray{3, 3}));
  EXPECT_EQ(run.screens[1].Focus(), IDC_COURS_DOLLAR);
  EXPECT_EQ(run.screens[2].Text(IDC_COURS_DOLLAR), "123");
  EXPECT_EQ(run.screens[3].Text(IDC_COURS_DOLLAR), "23");
  EXPECT_TRUE(run.screens[3].Json().contains("popups"));
  EXPECT_FALSE(run.screens[4].Json().contains("popups"));
}

}  // namespace

namespace {

std::string Replace(std::string text, const std::string& gap, const std::string& by) {
  for (size_t at = text.find(gap); at != std::string::npos; at = text.find(gap, at + by.size()))
    text.replace(at, gap.size(), by);
  return text;
}

// From a conversation page, an amount in a currency fills the "..." of the shown sentence
// with the destination's word for it; a whole number without a currency keeps all its
// digits and, in a sentence without a gap, becomes the whole sentence.
TEST_F(Calculator, AnAmountFillsTheGapOfTheShownSentence) {
  struct Case {
    const char* destination;  // the destination's language command, or none
    const char* euros;
  } cases[] = {{"", " 12.50 欧元"}, {"command 32788\n", " 12.50 euros"}};
  for (const Case& c : cases) {
    const std::string calculator = "command " + std::to_string(ID_CALCULATOR) + "\n";
    // The money category; its fourth line asks to change "..." into yuan.
    KalimoRun run = RunKalimo(image_, std::string("click 1\n") + c.destination + Click(IDC_CATEGORY_FIRST + 5) +
                                          "select 1000 3\ndump\n" + calculator + Digits("12.5") + Click(IDC_CALC_EURO) +
                                          Click(IDOK) + "dump\n" + calculator + Digits("13800138000") + Click(IDOK) +
                                          "dump\nselect 1000 0\n" + calculator + Digits("13800138000") + Click(IDOK) +
                                          "dump\nquit\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.screens.size(), 4u);
    const std::string sentence = run.screens[0].Text(IDC_CONVERSATION_SENTENCE);
    ASSERT_NE(sentence.find("..."), std::string::npos) << sentence;
    EXPECT_EQ(run.screens[1].Class(), "CDlgConversation");
    // The sentence is broken into rows again once the amount is in: compared unbroken.
    const auto unbroken = [](std::string text) {
      std::erase(text, '\n');
      return text;
    };
    EXPECT_EQ(unbroken(run.screens[1].Text(IDC_CONVERSATION_SENTENCE)), unbroken(Replace(sentence, "...", c.euros)));
    EXPECT_EQ(unbroken(run.screens[2].Text(IDC_CONVERSATION_SENTENCE)),
              unbroken(Replace(sentence, "...", " 13800138000")));
    EXPECT_EQ(run.screens[3].Text(IDC_CONVERSATION_SENTENCE), "13800138000");
  }
}

}  // namespace
