// The date-and-time dialog opened from the home screen's command bar, with the clock set by
// the driver: the start time and its labels, the day choices, the quarter-hour arrows and
// the month calendar of the date field.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "device/content/languages.h"
#include "device/res/resource_ids.h"
#include "tests/support/kalimo_run.h"

namespace {

constexpr int kArrows = 1000;  // the time picker's up-down arrows

class DateTimeDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    image_.PutBeijing();
    image_.PutSettingInt(u"afficherdemarrage", 0);
  }
  // Opens the dialog at `now` with `origin` as the traveller's language, runs `script`
  // there and returns the run.
  KalimoRun Open(const std::string& now, int origin, const std::string& script) {
    image_.PutSettingInt(u"Origine", origin);
    return RunKalimo(image_, "now " + now + "\ncommand " + std::to_string(ID_CALENDAR) + "\n" + script + "quit\n");
  }
  TestImage image_;
};

// The day choice that is checked (its control id), 0 when none.
int CheckedDay(const Screen& s) {
  for (int id = IDC_PENDULE_TODAY; id <= IDC_PENDULE_OTHER; ++id)
    if (s.Checked(id)) return id;
  return 0;
}

// A point of the upper or lower arrow of the time picker, from a dump of the dialog.
std::string ArrowTap(const Screen& s, bool upper) {
  const QJsonArray r = s.Control(kArrows)["rect"].toArray();
  const int x = (r[0].toInt() + r[2].toInt()) / 2, top = r[1].toInt(), bottom = r[3].toInt();
  const int y = upper ? top + 3 : bottom - 3;
  return "tap " + std::to_string(x) + " " + std::to_string(y) + "\n";
}

// The day button that shows `day` in the calendar of `month`, with weeks from Monday
// (`mondayFirst`) or from Sunday.
int DayButton(int year, unsigned month, unsigned day, bool mondayFirst) {
  using namespace std::chrono;
  const weekday first{sys_days{std::chrono::year{year} / std::chrono::month{month} / 1}};
  const unsigned column = mondayFirst ? (first.c_encoding() + 6) % 7 : first.c_encoding();
  return IDC_CALENDAR_DAY_FIRST + int(column + day - 1);
}

TEST_F(DateTimeDialog, OpensAtTheNextQuarterWithThePartOfTheDay) {
  struct Case {
    const char* now;
    int origin;
    const char* time;
    const char* dayPart;
    int day;
    const char* date;
  } cases[] = {
      {"2026-03-10T10:07", ID_LANG_FR, "10:15", "matin", IDC_PENDULE_TODAY, "mardi 10 mars 2026"},
      {"2026-03-10T16:50", ID_LANG_FR, "17:00", "soir", IDC_PENDULE_TODAY, "mardi 10 mars 2026"},
      {"2026-03-10T12:00", ID_LANG_FR, "12:15", "après-midi", IDC_PENDULE_TODAY, "mardi 10 mars 2026"},
      {"2026-03-10T14:44", ID_LANG_IT, "14:45", "pomeriggio", IDC_PENDULE_TODAY, "martedì 10 marzo 2026"},
      // The last quarter of the day starts at midnight, tomorrow (here, of the next year).
      {"2026-12-31T23:50", ID_LANG_FR, "00:00", "matin", IDC_PENDULE_TOMORROW, "vendredi 1 janvier 2027"},
      {"2026-03-10T23:45", ID_LANG_SP, "00:00", "mañana", IDC_PENDULE_TOMORROW, "miércoles 11 marzo 2026"},
      // English: the 12-hour picker with AM or PM.
      {"2026-03-10T13:05", ID_LANG_US, "01:15", "PM", IDC_PENDULE_TODAY, "Tuesday, March 10, 2026"},
      {"2026-03-10T11:52", ID_LANG_US, "12:00", "PM", IDC_PENDULE_TODAY, "Tuesday, March 10, 2026"},
      {"2026-03-10T23:59", ID_LANG_US, "12:00", "AM", IDC_PENDULE_TOMORROW, "Wednesday, March 11, 2026"},
      {"2026-03-10T08:30", ID_LANG_CN, "08:45", "上午", IDC_PENDULE_TODAY, "2026年3月10日, 星期二"},
  };
  for (const Case& c : cases) {
    KalimoRun run = Open(c.now, c.origin, "dump\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.screens.size(), 1u) << run.errors;
    const Screen& s = run.screens[0];
    EXPECT_EQ(s.Class(), "CDlgPendule") << c.now;
    EXPECT_EQ(s.Text(IDC_PENDULE_TIME), c.time) << c.now;
    EXPECT_EQ(s.Text(IDC_PENDULE_DAY_PART), c.dayPart) << c.now;
    EXPECT_EQ(CheckedDay(s), c.day) << c.now;
    EXPECT_EQ(s.Text(IDC_PENDULE_DATE), c.date) << c.now;
  }
}

TEST_F(DateTimeDialog, LabelsFollowTheTravellersLanguage) {
  KalimoRun run = Open("2026-03-10T10:07", ID_LANG_CN, "dump\n");
  ASSERT_EQ(run.screens.size(), 1u) << run.errors;
  const Screen& s = run.screens[0];
  EXPECT_EQ(s.Title(), "日期和时间");
  EXPECT_EQ(s.Text(IDC_PENDULE_TODAY), "今天");
  EXPECT_EQ(s.Text(IDC_PENDULE_TOMORROW), "明天");
  EXPECT_EQ(s.Text(IDC_PENDULE_AFTER_TOMORROW), "后天");
  EXPECT_EQ(s.Text(IDC_PENDULE_OTHER), "其他日期");
  EXPECT_EQ(s.Text(1), "确定");  // OK
}

// Each tap on an arrow moves the time by a quarter of an hour (across midnight too), and
// the part of the day follows.
TEST_F(DateTimeDialog, ArrowsStepByAQuarterOfAnHour) {
  struct Step {
    int taps;  // > 0: the upper arrow, < 0: the lower one
    const char* time;
    const char* dayPart;
  };
  struct Case {
    const char* now;
    int origin;
    std::vector<Step> steps;
  } cases[] = {
      {"2026-03-10T16:50",
       ID_LANG_FR,
       {{-1, "16:45", "après-midi"}, {3, "17:30", "soir"}, {-5, "16:15", "après-midi"}}},
      {"2026-03-10T23:20", ID_LANG_US, {{0, "11:30", "PM"}, {2, "12:00", "AM"}, {-3, "11:15", "PM"}}},
  };
  for (const Case& c : cases) {
    KalimoRun first = Open(c.now, c.origin, "dump\n");
    ASSERT_EQ(first.screens.size(), 1u) << first.errors;
    std::string script;
    for (const Step& step : c.steps) {
      for (int i = 0; i < std::abs(step.taps); ++i) script += ArrowTap(first.screens[0], step.taps > 0);
      script += "dump\n";
    }
    KalimoRun run = Open(c.now, c.origin, script);
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.screens.size(), c.steps.size()) << run.errors;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      EXPECT_EQ(run.screens[i].Text(IDC_PENDULE_TIME), c.steps[i].time) << c.now << " step " << i;
      EXPECT_EQ(run.screens[i].Text(IDC_PENDULE_DAY_PART), c.steps[i].dayPart) << c.now << " step " << i;
    }
  }
}

TEST_F(DateTimeDialog, DayChoicesPutTheirDayIntoTheField) {
  KalimoRun run = Open("2026-03-10T16:50", ID_LANG_FR, "click 1023\ndump\nclick 1024\ndump\nclick 1022\ndump\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 3u) << run.errors;
  EXPECT_EQ(run.screens[0].Text(IDC_PENDULE_DATE), "mercredi 11 mars 2026");
  EXPECT_EQ(CheckedDay(run.screens[0]), IDC_PENDULE_TOMORROW);
  EXPECT_EQ(run.screens[1].Text(IDC_PENDULE_DATE), "jeudi 12 mars 2026");
  EXPECT_EQ(run.screens[2].Text(IDC_PENDULE_DATE), "mardi 10 mars 2026");
  EXPECT_EQ(CheckedDay(run.screens[2]), IDC_PENDULE_TODAY);
}

// The calendar opens on today's month with the header row of the traveller's language;
// its arrows step months and years, a tapped day becomes "another day".
TEST_F(DateTimeDialog, TheCalendarPicksAnotherDay) {
  const std::string april15 = std::to_string(DayButton(2026, 4, 15, true));
  KalimoRun run =
      Open("2026-03-10T10:07", ID_LANG_FR, "dump\nclick 1026\ndump\nclick 20003\ndump\nclick " + april15 + "\ndump\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 4u) << run.errors;
  const Screen& march = run.screens[1];
  EXPECT_EQ(march.Class(), "CCalendarPopup");
  EXPECT_EQ(march.Text(IDC_CALENDAR_TITLE), "mars 2026");
  std::string headers;
  for (int i = 0; i < 7; ++i) headers += march.Text(IDC_CALENDAR_HEADER_FIRST + i) + " ";
  EXPECT_EQ(headers, "lu ma me je ve sa di ");
  // 1 March 2026 is a Sunday: six empty buttons, then the 1st in the last column.
  for (int n = 0; n < 6; ++n) EXPECT_EQ(march.Text(IDC_CALENDAR_DAY_FIRST + n), "") << n;
  EXPECT_EQ(march.Text(IDC_CALENDAR_DAY_FIRST + 6), "01");
  EXPECT_EQ(march.Text(IDC_CALENDAR_DAY_FIRST + 36), "31");
  EXPECT_EQ(march.Text(IDC_CALENDAR_DAY_FIRST + 37), "");
  EXPECT_FALSE(march.Control(IDC_CALENDAR_DAY_FIRST + 37)["enabled"].toBool());
  // The calendar lies at the field's place.
  const QJsonArray field = run.screens[0].Control(IDC_PENDULE_DATE)["rect"].toArray();
  const QJsonArray popup = march.Window()["rect"].toArray();
  EXPECT_EQ(popup[0], field[0]);
  EXPECT_EQ(popup[1], field[1]);
  EXPECT_EQ(run.screens[2].Text(IDC_CALENDAR_TITLE), "avril 2026");
  EXPECT_EQ(run.screens[2].Text(DayButton(2026, 4, 15, true)), "15");

  const Screen& picked = run.screens[3];
  EXPECT_EQ(picked.Class(), "CDlgPendule");
  EXPECT_EQ(CheckedDay(picked), IDC_PENDULE_OTHER);
  EXPECT_EQ(picked.Text(IDC_PENDULE_DATE), "mercredi 15 avril 2026");
}

TEST_F(DateTimeDialog, HeaderRowsStartOnSundayInEnglishOnly) {
  struct Case {
    int origin;
    const char* headers;
    const char* title;
  } cases[] = {
      {ID_LANG_US, "Su Mo Tu We Th Fr Sa ", "February 2100"},
      {ID_LANG_CN, "一 二 三 四 五 六 日 ", "2月 2100"},
      {ID_LANG_SP, "lu ma mi ju vi sá do ", "febrero 2100"},
  };
  for (const Case& c : cases) {
    // From March 2099 eleven months on: February 2100, which has 28 days (2100 is no leap year).
    std::string script = "click 1026\n";
    for (int i = 0; i < 11; ++i) script += "click 20003\n";
    KalimoRun run = Open("2099-03-20T09:00", c.origin, script + "dump\n");
    ASSERT_EQ(run.screens.size(), 1u) << run.errors;
    const Screen& s = run.screens[0];
    std::string headers;
    for (int i = 0; i < 7; ++i) headers += s.Text(IDC_CALENDAR_HEADER_FIRST + i) + " ";
    EXPECT_EQ(headers, c.headers);
    EXPECT_EQ(s.Text(IDC_CALENDAR_TITLE), c.title);
    const bool mondayFirst = c.origin != ID_LANG_US;
    EXPECT_EQ(s.Text(DayButton(2100, 2, 28, mondayFirst)), "28");
    EXPECT_EQ(s.Text(DayButton(2100, 2, 28, mondayFirst) + 1), "");
  }
}

// A tap outside the calendar closes it: the field, the day choice and the dialog stay as
// they were.
TEST_F(DateTimeDialog, ATapOutsideTheCalendarChangesNothing) {
  KalimoRun run = Open("2026-03-10T10:07", ID_LANG_FR, "click 1026\ndump\ntap 2 315\ndump\nclick 1026\ndump\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 3u) << run.errors;
  EXPECT_EQ(run.screens[0].Class(), "CCalendarPopup");
  const Screen& after = run.screens[1];
  EXPECT_EQ(after.Class(), "CDlgPendule");
  EXPECT_EQ(CheckedDay(after), IDC_PENDULE_TODAY);
  EXPECT_EQ(after.Text(IDC_PENDULE_DATE), "mardi 10 mars 2026");
  // The field opens a new calendar after that.
  EXPECT_EQ(run.screens[2].Class(), "CCalendarPopup");
}

}  // namespace

namespace {

// From a conversation page the phrase takes the place of the "..." of the shown sentence
// (after a blank, except in Chinese), or of the whole sentence when it has none.
TEST_F(DateTimeDialog, ThePhraseFillsTheGapOfTheConversationSentence) {
  constexpr int kTransportCategory = IDC_CATEGORY_FIRST + 3;
  KalimoRun lines = RunKalimo(image_, "click " + std::to_string(kTransportCategory) + "\ndump\nquit\n");
  ASSERT_EQ(lines.screens.size(), 1u) << lines.errors;
  const std::vector<std::string> rows = lines.screens[0].Rows(IDC_CONVERSATION_LIST);
  int gapRow = -1, plainRow = -1;
  for (size_t k = 0; k < rows.size(); ++k) {
    const bool gap = rows[k].find("...") != std::string::npos;
    if (gap && gapRow < 0) gapRow = int(k);
    if (!gap && plainRow < 0) plainRow = int(k);
  }
  ASSERT_GE(gapRow, 0);
  ASSERT_GE(plainRow, 0);

  struct Case {
    int destinationCommand;
    int row;
    const char* phrase;  // what takes the place of the gap
  } cases[] = {
      {ID_DEST_CN, gapRow, "明天14:30"},
      {ID_DEST_FR, gapRow, " 14:30 demain"},
      {ID_DEST_US, gapRow, " 02:30 PM tomorrow"},
      {ID_DEST_FR, plainRow, "14:30 demain"},  // no gap: the phrase alone, trimmed
  };
  for (const Case& c : cases) {
    KalimoRun run =
        RunKalimo(image_, "now 2026-03-10T14:20\ncommand " + std::to_string(c.destinationCommand) + "\nclick " +
                              std::to_string(kTransportCategory) + "\nselect " + std::to_string(IDC_CONVERSATION_LIST) +
                              " " + std::to_string(c.row) + "\ndump\ncommand " + std::to_string(ID_CALENDAR) +
                              "\nclick 1023\nclick 1\ndump\nquit\n");
    ASSERT_EQ(run.status, 0) << run.errors;
    ASSERT_EQ(run.screens.size(), 2u) << run.errors;
    std::string expected = run.screens[0].Text(IDC_CONVERSATION_SENTENCE);
    if (c.row == gapRow) {
      ASSERT_NE(expected.find("..."), std::string::npos) << expected;
      for (size_t at; (at = expected.find("...")) != std::string::npos;) expected.replace(at, 3, c.phrase);
    } else {
      ASSERT_EQ(expected.find("..."), std::string::npos) << expected;
      expected = c.phrase;
    }
    EXPECT_EQ(run.screens[1].Class(), "CDlgConversation");
    EXPECT_EQ(run.screens[1].Text(IDC_CONVERSATION_SENTENCE), expected) << c.destinationCommand;
  }
}

}  // namespace
