// build-voices on a small destination: the son attributes it writes play speech between
// silences, a rebuild takes the speech from the cache, and the checks find broken stretches.
#include "tools/kalimo-content/voices/build_voices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "device/audio/sentence_stretches.h"
#include "device/audio/son_time.h"
#include "device/content/content_file.h"
#include "platform/core/device_image.h"
#include "platform/core/text.h"
#include "platform/xml/dom_edit.h"
#include "tests/support/scratch_folder.h"
#include "tools/kalimo-content/voices/destination_document.h"
#include "tools/kalimo-content/voices/loudness.h"
#include "tools/kalimo-content/voices/son_value.h"
#include "tools/kalimo-content/voices/source_files.h"
#include "tools/kalimo-content/voices/stats_command.h"
#include "tools/kalimo-content/voices/stretch_decoding.h"
#include "tools/kalimo-content/voices/voice_checks.h"

namespace {

namespace fs = std::filesystem;

// The include file holds the phrasebook's lines; the address book is not spoken.
constexpr const char* kDocument = R"(<donnees langue="CN">
  <contexte titre="essentiel" locuteur="voyageur" interlocuteur="habitant">
    <page>
      <locuteur>
        <!--include "Lignes" -->
      </locuteur>
    </page>
  </contexte>
  <guide><page><locuteur><ligne>
    <FR><nom>Hôtel</nom></FR><US><nom>Hotel</nom></US><IT><nom>Albergo</nom></IT><SP><nom>Hotel</nom></SP><CN><nom>酒店</nom></CN>
  </ligne></locuteur></page></guide>
</donnees>
)";

// Five lines in all, and the expected counts come from them. The choice-group line gives three
// stretches per language: the text before the group and one per alternative. The "Je cherche" line
// gives one, because the note and dots are not said. Its follow-up line of "..." gives none. The
// "loin" line is cut at its gap into two, and its follow-up "musée" line gives one.
constexpr const char* kLines = R"(<ligne>
  <FR>J'ai [faim, soif].</FR>
  <US>I'm [hungry, thirsty].</US>
  <IT>Ho [fame, sete].</IT>
  <SP>Tengo [hambre, sed].</SP>
  <CN lecture="wo3 [e4 le5, ke3 le5]。">我[饿了, 渴了]。</CN>
</ligne>
<ligne>
  <FR>Je cherche... {un lieu}</FR>
  <US>I'm looking for... {a place}</US>
  <IT>Cerco... {un luogo}</IT>
  <SP>Busco... {un lugar}</SP>
  <CN lecture="wo3 zai4 zhao3...">我在找...{地方}</CN>
  <page><locuteur><ligne>
    <FR>...</FR><US>...</US><IT>...</IT><SP>...</SP><CN>{这}...</CN>
  </ligne></locuteur></page>
</ligne>
<ligne>
  <FR>Le ... est loin ?</FR>
  <US>Is the ... far?</US>
  <IT>Il ... è lontano?</IT>
  <SP>¿El ... está lejos?</SP>
  <CN lecture="qing3wen4，... zai4 nar3？">请问，...在哪儿？</CN>
  <page><locuteur><ligne>
    <FR>musée</FR><US>museum</US><IT>museo</IT><SP>museo</SP><CN lecture="bo2wu4guan3">博物馆</CN>
  </ligne></locuteur></page>
</ligne>
)";

// Decoded runs the same ScrambleFileBytes call when it reads files back, so these tests rely on a
// second pass restoring the text written here.
void WriteScrambled(const fs::path& path, std::string text) {
  ScrambleFileBytes(text);
  std::ofstream(path, std::ios::binary) << text;
}

std::u16string Decoded(const fs::path& host) {
  std::ifstream in(host, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ScrambleFileBytes(bytes);
  std::u16string text;
  DecodeUtf8(text, bytes.c_str(), bytes.size());
  return text;
}

// Root mean square of samples [from, from + count). The caller must keep count above zero and from
// + count within s.
double Rms(const std::vector<int16_t>& s, size_t from, size_t count) {
  double sum = 0;
  for (size_t i = from; i < from + count; ++i) sum += static_cast<double>(s[i]) * s[i];
  return std::sqrt(sum / static_cast<double>(count));
}

// The build runs once for the whole suite, and its result lives in the statics. Each test then
// mounts the destination folder and reads the document fresh, so device paths such as
// "\\FRMini.mp3" resolve inside Folder().
class BuildVoicesTest : public ::testing::Test {
 protected:
  static fs::path Root() { return ProcessScratchFolder() / "suite"; }
  static fs::path Folder() { return Root() / "mini"; }

  // The root is wiped first, so the cache starts empty and the first build must synthesise. The
  // rebuild test depends on that when it expects s_report.synthesised above zero. The cache sits
  // beside the destination folder, not inside it.
  static void SetUpTestSuite() {
    fs::remove_all(Root());
    fs::create_directories(Folder());
    WriteScrambled(Folder() / "Mini.klm", kDocument);
    WriteScrambled(Folder() / "Lignes.inc", kLines);
    s_options.document = Folder() / "Mini.klm";
    s_options.cache = Root() / "cache";
    s_built = BuildVoices(s_options, &s_report, &s_error);
  }
  // The device is unmounted before the folder under it is removed.
  static void TearDownTestSuite() {
    platform::UnmountDevice();
    fs::remove_all(Root());
  }
  // A failed build stops every test here with the build's own error, rather than later on missing
  // files.
  void SetUp() override {
    ASSERT_TRUE(s_built) << s_error;
    std::string error;
    ASSERT_TRUE(platform::MountHostFolder(Folder(), &error)) << error;
    ASSERT_TRUE(document_.Read(u"", u"Mini.klm", &error)) << error;
  }

  // Returns the son attribute of the first node the xpath selects. The tests read an empty value
  // as "no son".
  std::u16string Son(const char16_t* xpath) const {
    return document_.document().selectSingleNode(xpath).attributes().getNamedItem(u"son").nodeValue();
  }

  // These are shared by every test: the options let the rebuild test reuse the same cache, and the
  // first build's report is compared against later counts.
  static inline BuildVoicesOptions s_options;
  static inline BuildVoicesReport s_report;
  static inline std::string s_error;
  static inline bool s_built = false;
  DestinationDocument document_;
};

TEST_F(BuildVoicesTest, EveryVoiceFileIsWrittenAndEveryStretchPlaysSpeechBetweenSilences) {
  for (const char* code : {"FR", "US", "IT", "SP", "CN"})
    EXPECT_TRUE(fs::is_regular_file(Folder() / (std::string(code) + "Mini.mp3"))) << code;
  std::vector<VoiceProblem> problems;
  // CheckVoices returns how many stretches it checked, which must equal the number the build
  // wrote. Each problem it finds becomes its own failure.
  EXPECT_EQ(CheckVoices(document_, &problems), s_report.stretches);
  for (const VoiceProblem& p : problems) ADD_FAILURE() << DescribeLocation(p.where) << ": " << p.message;
  // The group line: the text before the group, then one stretch per alternative (the "."
  // after it is not said); the line with a note and dots: one stretch; the line with words
  // after its gap: two, and its follow-up line one.
  EXPECT_EQ(s_report.stretches, 5 * 3 + 5 * 1 + 5 * 2 + 5 * 1);

  // Heard on its own, the stretch of "soif" starts and ends quiet and holds speech.
  std::u16string son = Son(u"//ligne/FR[contains(., 'faim')]");
  // Index 18 means exactly one stretch comes before the group. "0:01.250-0:02.100;" is 8 + 1 + 8 +
  // 1 = 18 characters.
  ASSERT_EQ(son.find(u'['), 18u) << platform::Utf16ToUtf8(son);
  // Takes the second alternative, the text between the comma and the closing bracket. For
  // "A;[B,C]" this gives "C".
  const std::u16string second = son.substr(son.find(u',') + 1, son.find(u']') - son.find(u',') - 1);
  SoundStretch stretch;
  ASSERT_TRUE(ParseTimeRange(second, &stretch));
  PcmSound heard;
  std::string error;
  StretchDecoder decoder;
  // The stretch is decoded alone from the mounted device copy, so what is measured is what the
  // handheld would play.
  ASSERT_TRUE(decoder.Decode(u"\\FRMini.mp3", stretch.startMs, stretch.lengthMs, &heard, &error)) << error;
  // One fiftieth of a second. At 22050 Hz that is 441 samples.
  const size_t edge = heard.sampleRate / 50;  // 20 ms
  // More than four edges long, so the head and tail windows cannot overlap and speech lies between
  // them.
  ASSERT_GT(heard.samples.size(), 4 * edge);
  // Quiet means an RMS under 100 at each 20 ms edge; speech means an RMS over 1000 across the
  // whole stretch.
  EXPECT_LT(Rms(heard.samples, 0, edge), 100);
  EXPECT_LT(Rms(heard.samples, heard.samples.size() - edge, edge), 100);
  EXPECT_GT(Rms(heard.samples, 0, heard.samples.size()), 1000);
}

// lame moves the loudness of short stretches; the second pass brings each back, as heard.
TEST_F(BuildVoicesTest, EveryStretchIsHeardAtTheTargetLoudnessWithoutFullScale) {
  // Walks every phrasebook element of every language, in the order its son lists the pieces.
  StretchDecoder decoder;
  int heardStretches = 0;
  for (const char16_t* code : {u"FR", u"US", u"IT", u"SP", u"CN"}) {
    for (const LanguageElement& element : document_.PhrasebookElements(code)) {
      std::u16string son = element.element.attributes().getNamedItem(u"son").nodeValue();
      // Whitespace is dropped before the son is cut into pieces.
      std::erase_if(son, platform::IsSpace);
      for (const std::u16string& piece : SonPiecesInOrder(son)) {
        SoundStretch stretch;
        // The gap marker "..." is not a time range, so it is skipped here and not counted.
        if (!ParseTimeRange(piece, &stretch)) continue;
        PcmSound heard;
        std::string error;
        const std::u16string file = std::u16string(u"\\") + code + u"Mini.mp3";
        ASSERT_TRUE(decoder.Decode(file, stretch.startMs, stretch.lengthMs, &heard, &error)) << error;
        const std::string where = platform::Utf16ToUtf8(code + (u" " + piece));
        // Each stretch must land within 1 dB of the target loudness and peak no higher than -1 dB.
        EXPECT_NEAR(SpeechLoudnessDb(heard.samples, heard.sampleRate), kSpeechLoudnessDb, 1.0) << where;
        EXPECT_LE(PeakDb(heard.samples), -1.0) << where;
        ++heardStretches;
      }
    }
  }
  // Equal counts show that every stretch the build wrote was reached and measured.
  EXPECT_EQ(heardStretches, s_report.stretches);
}

// The sentence shown is 请问，博物馆在哪儿？: the follow-up line is heard in the gap.
TEST_F(BuildVoicesTest, LineWithWordsAfterItsGapIsHeardInTheOrderOfTheSentence) {
  // Each case pairs a line that has a gap with its follow-up line: one in Mandarin, one in French.
  struct Case {
    const char16_t* upper;
    const char16_t* deeper;
  } cases[] = {
      {u"//ligne/CN[contains(., '请问')]", u"//ligne/CN[.='博物馆']"},
      {u"//ligne/FR[contains(., 'loin')]", u"//ligne/FR[.='musée']"},
  };
  for (const Case& c : cases) {
    const std::u16string upper = Son(c.upper), deeper = Son(c.deeper);
    // The upper son holds the gap marker between its two stretches.
    EXPECT_NE(upper.find(u";...;"), std::u16string::npos) << platform::Utf16ToUtf8(upper);
    // Played alone, the upper line gives two stretches. With its follow-up, the deeper line's
    // first stretch is played between them.
    const std::vector<SoundStretch> alone = SentenceStretches({upper});
    const std::vector<SoundStretch> heard = SentenceStretches({upper, deeper});
    ASSERT_EQ(alone.size(), 2u) << platform::Utf16ToUtf8(upper);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0].startMs, alone[0].startMs);
    EXPECT_EQ(heard[1].startMs, SentenceStretches({deeper}).at(0).startMs);
    EXPECT_EQ(heard[2].startMs, alone[1].startMs);
  }
}

// The "Je cherche" line has something to say, so it has a son. "//page//page" first selects its
// nested "..." line, which does not; neither does the address book under guide.
TEST_F(BuildVoicesTest, LinesWithNothingToSayAndTheAddressBookGetNoSon) {
  EXPECT_FALSE(Son(u"//ligne/FR[contains(., 'cherche')]").empty());
  for (const char16_t* xpath : {u"//page//page//FR", u"//page//page//CN", u"//guide//FR", u"//guide//CN"})
    EXPECT_TRUE(Son(xpath).empty()) << platform::Utf16ToUtf8(xpath);
}

// The destination file is kept as written: the include comment stays and no son is added there.
// The son goes into Lignes.inc, placed after the lecture attribute, with the element text
// unchanged.
TEST_F(BuildVoicesTest, FilesKeepTheirIncludesAndOnlyGainSonAttributes) {
  const std::u16string document = Decoded(Folder() / "Mini.klm");
  EXPECT_NE(document.find(u"<!--include \"Lignes\" -->"), std::u16string::npos);
  EXPECT_EQ(document.find(u"son="), std::u16string::npos);
  const std::u16string lines = Decoded(Folder() / "Lignes.inc");
  EXPECT_NE(lines.find(u"<CN lecture=\"wo3 [e4 le5, ke3 le5]。\" son=\""), std::u16string::npos);
  EXPECT_NE(lines.find(u"我[饿了, 渴了]。</CN>"), std::u16string::npos);
}

// Rebuilding with the same cache must synthesise nothing and leave Lignes.inc byte for byte as it
// was.
TEST_F(BuildVoicesTest, RebuildTakesEverySpeechFromTheCacheAndWritesTheSameTimes) {
  const std::u16string before = Decoded(Folder() / "Lignes.inc");
  BuildVoicesReport again;
  std::string error;
  ASSERT_TRUE(BuildVoices(s_options, &again, &error)) << error;
  EXPECT_GT(s_report.synthesised, 0);
  EXPECT_EQ(again.synthesised, 0);
  EXPECT_EQ(Decoded(Folder() / "Lignes.inc"), before);
}

// Each case breaks the son of the "faim" line in French; the checks name its file and line.
TEST_F(BuildVoicesTest, BrokenStretchesAreReportedWithFileAndLine) {
  // The cases are built from the good value. "first" is the stretch before the group, and "group"
  // is everything from '[' on. For a first stretch of 0:01.250-0:02.100 (start 1250, length 850),
  // middle is 1250 + 425 = 1675.
  const std::u16string good = Son(u"//ligne/FR[contains(., 'faim')]");
  SoundStretch first;
  ASSERT_TRUE(ParseTimeRange(good.substr(0, good.find(u';')), &first));
  const std::u16string group = good.substr(good.find(u'['));
  const int middle = first.startMs + first.lengthMs / 2;
  auto stretch = [](int start, int end) { return FormatSonTime(start) + u"-" + FormatSonTime(end); };
  struct Case {
    std::u16string son;
    const char* expected;
  } cases[] = {
      {u"0:0x.1-zz;" + group, "is not a stretch"},
      {u"0:01.000-0:12.000;" + group, "must end 1 ms to 10 s after its start"},
      {u"99:00.000-99:01.000;" + group, "reaches past the end"},
      {u"0:00.000-0:00.100;" + group, "is silent"},
      {stretch(middle, first.startMs + first.lengthMs) + u";" + group, "starts in the middle of speech"},
      {stretch(first.startMs, middle) + u";" + group, "ends in the middle of speech"},
      {stretch(first.startMs, first.startMs + first.lengthMs) + u";" + group.substr(0, group.find(u',')) + u"]",
       "choice group has 1 entries, the text's 2"},
      {u"...;" + good, "stands for a gap the text does not have"},
  };
  // Every case rewrites the same attribute, so faults do not pile up. The destination node is
  // located back to its source element, so the include file itself is edited and saved. The check
  // then reads the destination again from disk.
  for (const Case& c : cases) {
    std::string error;
    SourceFiles files;
    const platform::xml::DomNode line = document_.document().selectSingleNode(u"//ligne/FR[contains(., 'faim')]");
    const ContentLocation where = document_.Locate(line);
    platform::xml::DomNode source = files.ElementAt(where, &error);
    ASSERT_TRUE(source) << error;
    ASSERT_TRUE(platform::xml::SetAttribute(source, u"son", c.son));
    files.MarkChanged(where.file);
    ASSERT_TRUE(files.SaveChanged(&error)) << error;

    const std::vector<VoiceProblem> problems = CheckDestinationVoices(u"", u"Mini.klm");
    ASSERT_FALSE(problems.empty()) << c.expected;
    EXPECT_EQ(DescribeLocation(problems[0].where).rfind("Lignes.inc:2:", 0), 0u) << DescribeLocation(problems[0].where);
    EXPECT_NE(problems[0].message.find(c.expected), std::string::npos) << problems[0].message;
  }
}

// The stats command prints a table to stdout, which is captured and searched row by row. "0:0"
// matches the start of each voice file's duration.
TEST_F(BuildVoicesTest, StatsCountTheDestinationPerLanguage) {
  ::testing::internal::CaptureStdout();
  ASSERT_EQ(RunStatsCommand({(Folder() / "Mini.klm").string()}), 0);
  const std::string table = ::testing::internal::GetCapturedStdout();
  // Five lines (one of them only "..."), four spoken, three pages, one choice group, one entry.
  for (const char* code : {"FR", "US", "IT", "SP", "CN"})
    EXPECT_NE(table.find("| " + std::string(code) + " | 5 | 4 | 3 | 1 | 1 | " + code + "Mini.mp3 | 0:0"),
              std::string::npos)
        << table;
  // Then the situations: all three lines on the traveller's side.
  EXPECT_NE(table.find("| 1 | essentiel | 5 | 5 | 0 | 3 | 1 |\n"), std::string::npos) << table;
}

// A line too long for one stretch is said sentence by sentence; a sentence too long stops
// the build at its file and line.
TEST(BuildVoicesLongLines, SplitAtSentencesOrReportedWithFileAndLine) {
  const std::string count = "un deux trois quatre cinq six sept huit neuf dix onze douze treize quatorze quinze";
  struct Case {
    std::string text;
    bool built;
    size_t stretches;
  } cases[] = {
      {count + ". " + count + ". " + count + ".", true, 3},
      {count + ", " + count + ", " + count + ".", false, 0},
  };
  // The cache is kept across cases; only the destination folder is recreated.
  const ScratchFolder scratch;
  const fs::path& root = scratch.path();
  for (const Case& c : cases) {
    fs::remove_all(root / "long");
    fs::create_directories(root / "long");
    WriteScrambled(root / "long" / "Long.klm", "<donnees>\n<contexte><page><locuteur>\n<ligne>\n<FR>" + c.text +
                                                   "</FR>\n</ligne>\n</locuteur></page></contexte>\n</donnees>\n");
    BuildVoicesOptions options;
    options.document = root / "long" / "Long.klm";
    options.cache = root / "cache";
    BuildVoicesReport report;
    std::string error;
    ASSERT_EQ(BuildVoices(options, &report, &error), c.built) << error;
    if (c.built) {
      EXPECT_EQ(static_cast<size_t>(report.stretches), c.stretches);
      // Every stretch the build wrote was also checked.
      EXPECT_EQ(report.stretchesChecked, report.stretches);
    } else {
      EXPECT_EQ(error.rfind("Long.klm:4:", 0), 0u) << error;
      EXPECT_NE(error.find("at most 10 s"), std::string::npos) << error;
    }
  }
  // Ends with the device unmounted, as the fixture does in TearDownTestSuite.
  platform::UnmountDevice();
}

// The Mandarin voice is given the reading, never the characters: a spoken line without one,
// with one cut otherwise than its text, or with a word it would read with English rules
// stops the build at its file and line; capitals are spelt, so A B型 is read as Mandarin.
TEST(BuildVoicesChinese, TheVoiceSaysTheReadingAndStopsAtLinesWithoutOne) {
  // An empty fault string means the build must succeed; *c.fault == 0 tests for that.
  struct Case {
    const char* element;
    const char* fault;  // empty: built
  } cases[] = {
      {"<CN lecture=\"wo3 shi4 AB xing2 xue4。\">我是AB型血。</CN>", ""},
      {"<CN>我是AB型血。</CN>", "no reading (attribute lecture)"},
      {"<CN lecture=\"wo3 e4 le5。\">我[饿了, 渴了]。</CN>", "not cut as the text"},
      {"<CN lecture=\"Hello ni3hao3\">Hello你好</CN>", "rules of \"en\""},
  };
  const ScratchFolder scratch;
  const fs::path& root = scratch.path();
  for (const Case& c : cases) {
    // The whole root, cache included, is removed for each case. That is why the cache can hold
    // only the one text checked below.
    fs::remove_all(root);
    fs::create_directories(root / "cn");
    WriteScrambled(root / "cn" / "Cn.klm", std::string("<donnees>\n<contexte><page><locuteur>\n<ligne>\n") + c.element +
                                               "\n</ligne>\n</locuteur></page></contexte>\n</donnees>\n");
    BuildVoicesOptions options;
    options.document = root / "cn" / "Cn.klm";
    options.cache = root / "cache";
    BuildVoicesReport report;
    std::string error;
    ASSERT_EQ(BuildVoices(options, &report, &error), *c.fault == 0) << c.element << ": " << error;
    if (*c.fault != 0) {
      EXPECT_EQ(error.rfind("Cn.klm:4:", 0), 0u) << error;
      EXPECT_NE(error.find(c.fault), std::string::npos) << error;
      continue;
    }
    // What espeak-ng was given, as the cache keeps it beside the sound: the reading.
    std::vector<std::string> given;
    // The cache keeps, beside each sound, a .txt file of the text the voice was given. The
    // expected text is the reading with the capitals spelt out, not the characters.
    for (const fs::directory_entry& entry : fs::directory_iterator(root / "cache" / "cmn-latn-pinyin")) {
      if (entry.path().extension() != ".txt") continue;
      std::ifstream in(entry.path());
      given.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    EXPECT_EQ(given, std::vector<std::string>{"wo3 shi4 A B xing2 xue4。"});
  }
  platform::UnmountDevice();
}

}  // namespace
