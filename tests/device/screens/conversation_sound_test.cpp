// What the conversation page plays, written to a WAV file: the stretches of every level
// and of the chosen alternative, the same samples as the content tool's play command; bad
// son values and voice files play what is valid and nothing else; a missing voice file is
// told once; the keys alone reach a played line and come back; an amount, a number or a
// time put into the sentence is said where the sentence shows it.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <cstdlib>
#include <filesystem>

#include "device/res/resource_ids.h"
#include "tests/support/audio/voice_fixtures.h"
#include "tests/support/audio/wav_reader.h"
#include "tests/support/kalimo_run.h"

namespace {

const char kVocabulary[] = R"(<vocabulaire>
  <kalimo><FR>Kalimo</FR></kalimo>
  <beijing><FR>Pékin</FR></beijing>
  <ok><FR>OK</FR></ok>
  <US><FR>Anglais</FR></US>
  <voixabsente><FR>Voix non installée : %s.\nRelancez l'installation.</FR></voixabsente>
</vocabulaire>
)";

// Line 0 leads to a page whose line has a choice with its own stretches; line 1's son value
// is garbage but for one stretch.
const char kDocument[] = R"(<donnees langue="US">
<contexte titre="c" locuteur="v" interlocuteur="h"><page><locuteur>
  <ligne><FR>Je prends...</FR><US son="0:00.100 - 0:00.300">I take...</US>
    <page><locuteur>
      <ligne><FR>le [thé, café]</FR><US son="[0:00.500-0:00.600, 0:01.000-0:01.200; 0:01.300-0:01.350]">the [tea, coffee]</US></ligne>
    </locuteur></page>
  </ligne>
  <ligne><FR>bruit</FR><US son="abc;1:00-0:30;0:00.500-0:00.400;0:00-0:12;0:05;0:01.500-0:01.600">noise</US></ligne>
</locuteur></page></contexte>
</donnees>
)";

class ConversationSound : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path folder = image_.path().parent_path() / "voices";
    std::filesystem::create_directories(folder);
    std::string reason;
    if (!MakeVoiceFixtures(folder, &reason)) GTEST_SKIP() << reason;
    voice_ = folder / "mono.mp3";
    image_.PutContent(u"\\Kalimo\\vocabulaire.inc", kVocabulary);
    image_.PutContent(u"\\Kalimo\\Beijing\\beijing.klm", kDocument);
    image_.PutHostFile(u"\\Kalimo\\Beijing\\USbeijing.mp3", voice_);
    image_.PutSettingInt(u"afficherdemarrage", 0);
    heard_ = image_.path().parent_path() / "heard.wav";
  }
  void TearDown() override { unsetenv("KALIMO_WAVE_OUT"); }

  // The samples the page plays with `script` (the page is open on the first line).
  WavContents PagePlays(const std::string& script) {
    std::filesystem::remove(heard_);
    setenv("KALIMO_WAVE_OUT", ("wav:" + heard_.string()).c_str(), 1);
    KalimoRun run = RunKalimo(image_, "click 1005\n" + script + "dump\nquit\n");
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.screens.size(), 1u) << run.errors;
    if (!run.screens.empty()) {
      EXPECT_EQ(run.screens[0].Class(), "CDlgConversation");
    }
    return ReadWav(heard_);
  }

  // The samples the content tool plays for the stretches.
  WavContents ToolPlays(const std::vector<std::string>& stretches) {
    const std::filesystem::path wav = image_.path().parent_path() / "tool.wav";
    std::string command =
        Quote(KALIMO_CONTENT_TOOL) + " play --wav " + Quote(wav.string()) + " " + Quote(voice_.string());
    for (const std::string& s : stretches) command += " " + Quote(s);
    EXPECT_EQ(RunShell(command + " 2>&1", nullptr), 0);
    return ReadWav(wav);
  }

  TestImage image_;
  std::filesystem::path voice_, heard_;
};

TEST_F(ConversationSound, EveryLevelAndTheChosenAlternativeArePlayedInOrder) {
  const WavContents first = PagePlays("click 1033\nclick 1033\n");
  ASSERT_TRUE(first.valid);
  const WavContents expected = ToolPlays({"0:00.100-0:00.300", "0:00.500-0:00.600"});
  ASSERT_TRUE(expected.valid);
  EXPECT_EQ(first.samples, expected.samples);

  // The second alternative: its two stretches instead.
  const WavContents second = PagePlays("click 1033\ntap 25 35\nselect 0 1\nclick 1033\n");
  const WavContents expectedSecond = ToolPlays({"0:00.100-0:00.300", "0:01.000-0:01.200", "0:01.300-0:01.350"});
  ASSERT_TRUE(second.valid);
  EXPECT_EQ(second.samples, expectedSecond.samples);
}

// Room 1208 typed into the gap of "The key of room ..., please" is said digit by digit
// between the line's two stretches, also from the favourites once starred; a time put into a
// line without a gap is said alone, in the phrase's order; a destination without number
// words says the lines as before.
TEST_F(ConversationSound, WhatGoesIntoTheSentenceIsSaidWhereItShows) {
  image_.PutContent(u"\\Kalimo\\vocabulaire.inc", R"(<vocabulaire>
  <kalimo><FR>Kalimo</FR></kalimo><beijing><FR>Pékin</FR></beijing><demain><US>tomorrow</US></demain>
</vocabulaire>)");
  const std::string lines = R"(<donnees langue="US">
<contexte titre="c" locuteur="v" interlocuteur="h"><page><locuteur>
  <ligne><FR>La clé de la chambre...</FR><US son="0:00.100-0:00.200;...;0:00.300-0:00.400">The key of room..., please</US></ligne>
  <ligne><FR>Merci</FR><US son="0:00.500-0:00.600">Thanks</US></ligne>
</locuteur></page></contexte>
)";
  const std::string words = R"(<voix><mots langue="US">
  <mot cle="1" son="0:01.000-0:01.050">one</mot><mot cle="2" son="0:01.100-0:01.150">two</mot>
  <mot cle="oh" son="0:01.200-0:01.250">oh</mot><mot cle="8" son="0:01.300-0:01.350">eight</mot>
  <mot cle="30" son="0:01.400-0:01.450">thirty</mot><mot cle="pm" son="0:01.500-0:01.550">PM</mot>
  <mot cle="tomorrow" son="0:01.600-0:01.650">tomorrow</mot>
</mots></voix>
)";
  const std::string room = "select 1000 0\ncommand " + std::to_string(ID_CALCULATOR) + "\nclick " +
                           std::to_string(IDC_CALC_DIGIT0 + 1) + "\nclick " + std::to_string(IDC_CALC_DIGIT0 + 2) +
                           "\nclick " + std::to_string(IDC_CALC_DIGIT0) + "\nclick " +
                           std::to_string(IDC_CALC_DIGIT0 + 8) + "\nclick 1\nclick 1033\n";
  const std::string time = "now 2026-03-10T14:20\nselect 1000 1\ncommand " + std::to_string(ID_CALENDAR) +
                           "\nclick 1023\nclick 1\nclick 1033\n";

  image_.PutContent(u"\\Kalimo\\Beijing\\beijing.klm", lines + words + "</donnees>\n");
  const WavContents roomHeard = PagePlays(room);
  ASSERT_TRUE(roomHeard.valid);
  EXPECT_EQ(roomHeard.samples, ToolPlays({"0:00.100-0:00.200", "0:01.000-0:01.050", "0:01.100-0:01.150",
                                          "0:01.200-0:01.250", "0:01.300-0:01.350", "0:00.300-0:00.400"})
                                   .samples);
  // Starred, the line keeps what went into it: played from the favourites, it says it again.
  // Compared as the first playing of a run, as above: a second playing in the same run
  // differs from the first in the last bits of its quiet samples.
  PagePlays(room + "command " + std::to_string(ID_STAR) + "\n");
  const WavContents starred =
      PagePlays("command " + std::to_string(ID_TOP) + "\ncommand " + std::to_string(ID_FAVOURITES) + "\nclick 1033\n");
  EXPECT_EQ(starred.samples, roomHeard.samples);
  const WavContents timeHeard = PagePlays(time);
  ASSERT_TRUE(timeHeard.valid);
  EXPECT_EQ(timeHeard.samples,
            ToolPlays({"0:01.100-0:01.150", "0:01.400-0:01.450", "0:01.500-0:01.550", "0:01.600-0:01.650"}).samples);

  image_.PutContent(u"\\Kalimo\\Beijing\\beijing.klm", lines + "</donnees>\n");
  const WavContents unsaid = PagePlays(room);
  ASSERT_TRUE(unsaid.valid);
  EXPECT_EQ(unsaid.samples, ToolPlays({"0:00.100-0:00.200", "0:00.300-0:00.400"}).samples);
}

TEST_F(ConversationSound, GarbageIsLeftOutAndABadVoiceFilePlaysNothing) {
  const WavContents noise = PagePlays("select 1000 1\nclick 1033\n");
  ASSERT_TRUE(noise.valid);
  EXPECT_EQ(noise.samples, ToolPlays({"0:01.500-0:01.600"}).samples);

  image_.PutContent(u"\\Kalimo\\Beijing\\USbeijing.mp3", "not a voice file");
  EXPECT_FALSE(PagePlays("click 1033\nclick 1033\n").valid);
  image_.PutHostFile(u"\\Kalimo\\Beijing\\USbeijing.mp3", image_.path().parent_path() / "voices" / "mono.wav");
  EXPECT_FALSE(PagePlays("click 1033\nclick 1033\n").valid);
}

// Sign changes per sample: the tone's pitch, whatever its length.
double CrossingRate(const std::vector<int16_t>& samples) {
  int crossings = 0;
  for (size_t i = 1; i < samples.size(); ++i) crossings += (samples[i - 1] < 0) != (samples[i] < 0);
  return samples.size() > 1 ? double(crossings) / double(samples.size() - 1) : 0;
}

// The WAV file holds what the last player played.
TEST_F(ConversationSound, PlayedAgainTheSentenceGoesAQuarterSlowerAtTheSamePitch) {
  const WavContents once = PagePlays("click 1033\nclick 1033\n");
  ASSERT_TRUE(once.valid);
  ASSERT_GT(once.samples.size(), 1000u);
  // A first tap on the sentence plays it as recorded.
  EXPECT_EQ(PagePlays("click 1033\nclick 1002\n").samples, once.samples);
  // A tap that repeats it, or the menu's command: slower.
  for (const char* again : {"click 1033\nclick 1002\nclick 1002\n", "click 1033\ncommand 32816\n"}) {
    const WavContents slow = PagePlays(again);
    ASSERT_TRUE(slow.valid) << again;
    EXPECT_NEAR(double(slow.samples.size()) / double(once.samples.size()), 1 / 0.75, 0.05) << again;
    // Slowed by resampling, the tone would drop to 0.75 of its pitch; the stretcher's
    // joins and the quiet it pads the end with take a little off the rate.
    EXPECT_NEAR(CrossingRate(slow.samples) / CrossingRate(once.samples), 1.0, 0.12) << again;
  }
}

TEST_F(ConversationSound, KeysAloneWalkFromHomeToAPlayedChoiceAndBack) {
  setenv("KALIMO_WAVE_OUT", ("wav:" + heard_.string()).c_str(), 1);
  // Home: the first key marks the first category, Return opens it. The page: Return opens
  // the line's follow-up page, Right takes the second alternative, Return plays, Escape goes
  // back one level (the sentence of the first level stays), Escape again to the home screen.
  KalimoRun run = RunKalimo(image_,
                            "key Down\nkey Return\ndump\nkey Return\nkey Right\nkey Return\ndump\n"
                            "key Escape\ndump\nkey Escape\ndump\nquit\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 4u) << run.errors;
  EXPECT_EQ(run.screens[0].Class(), "CDlgConversation");
  EXPECT_EQ(run.screens[1].Control(1000)["rows"].toArray()[0].toObject()["choice"].toString().toStdString(), "café");
  EXPECT_EQ(run.screens[2].Class(), "CDlgConversation");
  EXPECT_EQ(run.screens[2].Text(1002), "I take...");
  EXPECT_EQ(run.screens[3].Class(), "CDlgAccueil");
  const WavContents heard = ReadWav(heard_);
  ASSERT_TRUE(heard.valid);
  EXPECT_EQ(heard.samples, ToolPlays({"0:00.100-0:00.300", "0:01.000-0:01.200", "0:01.300-0:01.350"}).samples);
}

TEST_F(ConversationSound, AMissingVoiceIsToldOnceInTheTravellersLanguage) {
  std::filesystem::remove(image_.path() / "root/Kalimo/Beijing/USbeijing.mp3");
  KalimoRun run = RunKalimo(image_,
                            "click 1005\nclick 1033\nclick 1033\nwait Voix non installée\ndump\nclick 1\n"
                            "click 1033\ndump\nquit\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 2u) << run.errors;
  EXPECT_EQ(run.screens[0].Text(0xFFFF), "Voix non installée : Anglais.\r\nRelancez l'installation.");
  EXPECT_EQ(run.screens[1].Class(), "CDlgConversation");  // the second play says nothing
  EXPECT_EQ(run.screens[1].Beeps(), run.screens[0].Beeps());
}

}  // namespace
