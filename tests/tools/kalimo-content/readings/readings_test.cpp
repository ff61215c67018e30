// Readings of Chinese texts: pinyin, the draft from a dictionary, the checks of a reading
// against its text, and espeak-ng's phonemes compared with a reading.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "device/content/document_access.h"
#include "platform/core/text.h"
#include "tools/kalimo-content/readings/pinyin.h"
#include "tools/kalimo-content/readings/reading_check.h"
#include "tools/kalimo-content/readings/reading_draft.h"
#include "tools/kalimo-content/voices/reading_phonemes.h"

int RunReadingsCommand(const std::vector<std::string>& arguments);

namespace {

namespace fs = std::filesystem;
using platform::Utf16ToUtf8;
using platform::Utf8ToUtf16;

const fs::path kWords = fs::path(KALIMO_TEST_FIXTURES) / "readings-words.tsv";

std::string Joined(const std::vector<std::string>& syllables) {
  std::string out;
  for (const std::string& s : syllables) out += (out.empty() ? "" : " ") + s;
  return out;
}

TEST(Pinyin, SyllablesOfMandarinAndTheirShapes) {
  struct Case {
    const char* base;
    bool mandarin, shaped;
  } cases[] = {
      {"zhuang", true, true}, {"lv", true, true},   {"lve", true, true},  {"zher", true, true},  {"nar", true, true},
      {"er", true, true},     {"fai", false, true}, {"qx", false, false}, {"lu:", false, false}, {"r", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsMandarinSyllable(c.base), c.mandarin) << c.base;
    EXPECT_EQ(IsPinyinShaped(c.base), c.shaped) << c.base;
  }
}

TEST(Pinyin, NumbersAsMandarinReadsThem) {
  struct Case {
    const char16_t* digits;
    const char* reading;
  } cases[] = {
      {u"2", "er4"},
      {u"10", "shi2"},
      {u"60", "liu4 shi2"},
      {u"118", "yi4 bai3 yi1 shi2 ba1"},
      {u"205", "er4 bai3 ling2 wu3"},
      {u"1005", "yi4 qian1 ling2 wu3"},
      {u"1050", "yi4 qian1 ling2 wu3 shi2"},
      {u"12345", "yao1 er4 san1 si4 wu3"},  // too long for a number: digit by digit
  };
  for (const Case& c : cases) EXPECT_EQ(Joined(NumberReading(c.digits)), c.reading) << Utf16ToUtf8(c.digits);
}

TEST(Pinyin, ErhuaIsGivenToEspeakWithItsToneBeforeTheR) {
  EXPECT_EQ(PinyinForEspeak(u"zai4 nar3？ zher4 er4 yi2 dianr3"), u"zai4 na3r？ zhe4r er4 yi2 dian3r");
}

class DraftTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(dictionary_.Load(kWords, &error)) << error;
  }
  ReadingDictionary dictionary_;
};

TEST_F(DraftTest, WordsToneChangesErhuaAndNumbers) {
  struct Case {
    const char16_t* text;
    const char16_t* reading;
    bool flagged;
  } cases[] = {
      {u"坐地铁", u"zuo4 di4tie3", false},      // the word's reading of 地
      {u"说中文", u"shuo1 Zhong1wen2", false},  // fewest words, the long one last
      {u"一共", u"yi2gong4", true},             // 一 before a fourth tone
      {u"一杯", u"yi4 bei1", true},             // and before the others
      {u"第一", u"di4 yi1", true},              // an ordinal keeps yi1
      {u"不客气", u"bu2 ke4qi5", true},         // 不 before a fourth tone
      {u"这儿", u"zher4", false},               // erhua of a dictionary word
      {u"旁边儿", u"pang2bianr1", true},        // erhua joined by rule
      {u"坐2号线", u"zuo4 er4 hao4 xian4", false},
      {u"[1, 2]号线", u"[yi1, er4] hao4 xian4", false},
      {u"WiFi密码", u"wai1fai1 mi4ma3", true},
      {u"请问，...在哪儿？{给他看}", u"qing3wen4，... zai4 nar3？", false},
      {u"太便宜了", u"tai4 bian4yi2 le5", true},  // two readings: flagged, review picks pian2yi5
      {u"坐\r\n地铁", u"zuo4\\ndi4tie3", false},  // rows written as the text writes them
  };
  for (const Case& c : cases) {
    const DraftedReading draft = DraftReading(dictionary_, c.text);
    EXPECT_EQ(Utf16ToUtf8(draft.reading), Utf16ToUtf8(c.reading)) << Utf16ToUtf8(c.text);
    EXPECT_EQ(!draft.flags.empty(), c.flagged) << Utf16ToUtf8(c.text);
  }
}

// A draft, read back as validate reads a reading attribute (rows written "\n"), is cut as
// its own text: the same rows, pieces and choices.
TEST_F(DraftTest, ADraftReadBackIsCutAsItsOwnText) {
  const std::u16string texts[] = {
      u"坐\r\n地铁",
      u"[坐\r地铁, 打车]。",  // a lone CR (&#13;) in a choice
      // a broken byte, a lone CR and NULs in a choice with digits and Latin letters
      Utf8ToUtf16("\xe6\x88\x91[\xe9\xa5\xbf\xe4\r" + std::string(8, '\0') + "5, ken0.le5]\xe3\x80\x82"),
  };
  for (const std::u16string& text : texts) {
    const DraftedReading draft = DraftReading(dictionary_, text);
    EXPECT_EQ(CheckSpokenForm(text, ExpandLineBreaks(draft.reading), false), std::vector<std::string>{})
        << Utf16ToUtf8(text) << " / " << Utf16ToUtf8(draft.reading);
  }
}

TEST_F(DraftTest, CommandWritesReadingsBesideTheTextsAndKeepsTheRest) {
  const fs::path folder = fs::path(::testing::TempDir()) / "readings_command_test";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string source =
      "<ligne>\n  <FR>Le métro</FR>\n  <CN>坐地铁</CN>\n</ligne>\n"
      "<ligne>\n  <CN lecture=\"bu2 ke4qi5\">不客气</CN>\n</ligne>\n"
      "<ligne><CN><nom>地铁</nom><adresse>2号</adresse><info>不要</info></CN></ligne>\n";
  std::ofstream(folder / "Lignes.inc") << source;
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(RunReadingsCommand({"--dictionary", kWords.string(), folder.string()}), 0);
  const std::string printed = ::testing::internal::GetCapturedStdout();
  std::ifstream in(folder / "Lignes.inc");
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written,
            "<ligne>\n  <FR>Le métro</FR>\n  <CN lecture=\"zuo4 di4tie3\">坐地铁</CN>\n</ligne>\n"
            "<ligne>\n  <CN lecture=\"bu2 ke4qi5\">不客气</CN>\n</ligne>\n"
            "<ligne><CN><nom lecture=\"di4tie3\">地铁</nom><adresse lecture=\"er4 "
            "hao4\">2号</adresse><info>不要</info></CN></ligne>\n");
  EXPECT_NE(printed.find("Lignes.inc:3: 坐地铁\n    zuo4 di4tie3\n"), std::string::npos) << printed;
  EXPECT_NE(printed.find("3 reading(s) drafted and written, 0 flagged for review; 1 text(s) already had one"),
            std::string::npos)
      << printed;
  fs::remove_all(folder);
}

// No fault when `expected` is empty; else the first fault says it.
void ExpectFirstFault(const std::vector<std::string>& faults, const char* expected, std::u16string_view text,
                      std::u16string_view reading) {
  const std::string shown = Utf16ToUtf8(text) + " / " + Utf16ToUtf8(reading);
  if (*expected == 0) {
    EXPECT_TRUE(faults.empty()) << shown << ": " << (faults.empty() ? "" : faults[0]);
    return;
  }
  ASSERT_FALSE(faults.empty()) << shown;
  EXPECT_NE(faults[0].find(expected), std::string::npos) << shown << ": " << faults[0];
}

// Each case shows one fault of a reading; the fine ones show what the rules allow.
TEST(ReadingCheck, EachFaultOfAReadingIsReported) {
  struct Case {
    const char16_t* text;
    const char16_t* reading;
    const char* fault;  // empty: the reading is right
  } cases[] = {
      {u"坐地铁。", u"zuo4 di4tie3。", ""},
      {u"一共不客气", u"yi2gong4 bu2 ke4qi5", ""},  // tone changes made by rule
      {u"谢谢", u"xie4xie5", ""},                   // a neutral tone
      {u"这儿", u"zher4", ""},                      // erhua counted as one syllable
      {u"2号线", u"er4 hao4 xian4", ""},
      {u"电话110", u"dian4hua4 yao1 yao1 ling2", ""},  // digit by digit
      {u"AB型", u"A B xing2", ""},
      {u"WiFi", u"wai1fai1", ""},
      {u"坐地铁", u"zuo4 di4", "no syllable for \"铁\""},
      {u"坐地", u"zuo4 di4 tie3", "more syllables than characters"},
      {u"坐地", u"zuo4 dxi4", "not a syllable of Mandarin"},
      {u"坐地", u"zuo di4", "a character is read as a syllable with its tone"},
      {u"坐地", u"zuo7 di4", "neither syllables with their tones"},
      {u"坐地", u"zuo4 dao4", "not a reading of the character"},
      {u"地", u"dir4", "an erhua syllable stands for a character and the 儿 after it"},
      {u"2号", u"san1 hao4", "a number is read as Mandarin says it"},
      {u"AB型", u"A C xing2", "a Latin word is spelt with its own letters"},
  };
  for (const Case& c : cases) ExpectFirstFault(CheckChineseReading(c.text, c.reading), c.fault, c.text, c.reading);
}

TEST(ReadingCheck, ASpokenFormIsCutAsItsText) {
  struct Case {
    const char16_t* text;
    const char16_t* spoken;
    bool chinese;
    const char* fault;
  } cases[] = {
      {u"我[饿了, 渴了]。", u"wo3 [e4 le5, ke3 le5]。", true, ""},
      {u"请问，...在哪儿？{给他看}", u"qing3wen4，... zai4 nar3？", true, ""},
      {u"我[饿了, 渴了]。", u"wo3 [e4 le5]。", true, "2 choice alternative(s), the spoken form 1"},
      {u"我[饿了, 渴了]。", u"wo3 e4 le5。", true, "2 choice alternative(s), the spoken form 0"},
      {u"请问，...在哪儿？", u"qing3wen4， zai4 nar3？", true, "the text has piece ... piece"},
      {u"我[饿了, 渴了]。", u"wo3 [e4 le5, ke3 le4]。", true, "not a reading of the character"},
      {u"the US Embassy", u"the U S Embassy", false, ""},
      {u"[A, AB]", u"[A]", false, "2 choice alternative(s)"},
  };
  for (const Case& c : cases) ExpectFirstFault(CheckSpokenForm(c.text, c.spoken, c.chinese), c.fault, c.text, c.spoken);
}

// espeak-ng's own output (-x, cmn-latn-pinyin) for the pieces and for each syllable alone.
TEST(ReadingPhonemes, SyllablesAndTonesAreComparedWithWhatWasSaid) {
  const std::map<std::string, std::string> alone = {
      {"zuo4", "ts'uo51_|"},  {"di4", "t'i51_|"},        {"tie3", "th'iE214_|"}, {"zai4", "ts'ai51_|"},
      {"nar3", "nA21@r44_|"}, {"nar4", "nA51@r11_|"},    {"A0", "'ei51_|"},      {"B0", "p'i51_|"},
      {"xing2", "S;'i35N_|"}, {"chang4", "ts.h'a51N_|"},
  };
  struct Case {
    const char16_t* reading;
    const char* said;
    const char* difference;  // empty: said as written
  } cases[] = {
      {u"zuo4 di4tie3", "ts'uo51_| ti51th'iE214_|", ""},
      {u"zai4 nar3？", "ts'ai51_| nA21@r44_|", ""},  // given as "na3r"
      {u"A B xing2", "'ei51_| p'i51_| S;'i35N_|", ""},
      {u"zai4 nar3？", "ts'ai51_| nA55'@r214_|", "nar3: said with the contour 55"},  // "nar3" given as written
      {u"zuo4 di4tie3", "ts'uo51_| ti51th'iE55_|", "tie3: said with the contour 55"},
      {u"zuo4 di4tie3", "ts'uo51_| ti51_|", "tie3: said as"},
      {u"zuo4", "ts'uo51_| ti51_|", "more sounds than syllables"},
      {u"jiu4 zai4 nar4。", "ts'ai51_| nA51@r11_|", "jiu4: its phonemes alone are not known"},
      {u"zai4 nar4。", "ts'ai51_| nA51@r11_|", ""},  // the r's own contour is not the tone's
      {u"chang4", "ts.h'a51N_|", ""},
  };
  for (const Case& c : cases) {
    const std::string difference = CompareReadingPhonemes(ReadingSyllables(c.reading), c.said, alone);
    if (*c.difference == 0) {
      EXPECT_EQ(difference, "") << Utf16ToUtf8(c.reading);
    } else {
      EXPECT_EQ(difference.rfind(c.difference, 0), 0u) << Utf16ToUtf8(c.reading) << ": " << difference;
    }
  }
  EXPECT_EQ(SyllableProbe({"nar", 4}), "na4r");
  EXPECT_EQ(SyllableProbe({"A", 0}), "A");
  EXPECT_EQ(SyllableProbe({"chang", 4}), "chang4");
}

}  // namespace
