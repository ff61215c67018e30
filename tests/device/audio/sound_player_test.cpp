// The sound player on small MP3 files made at test time, played to the WAV device.
#include "device/audio/sound_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include "device/audio/pcm_output.h"
#include "device/audio/son_time.h"
#include "platform/core/device_image.h"
#include "platform/core/files.h"
#include "platform/core/text.h"
#include "tests/support/audio/voice_fixtures.h"
#include "tests/support/audio/wav_reader.h"
#include "tests/support/scratch_folder.h"

using namespace platform;

namespace {

// One folder under the process's scratch folder, shared by every test here.
std::filesystem::path Folder() { return ProcessScratchFolder() / "voices"; }
// Non-empty when the fixtures could not be made or mounted; every test then skips.
std::string g_skipReason;

// Makes the voice files once and mounts their folder as the handheld's "\".
class VoiceFiles : public ::testing::Environment {
 public:
  void SetUp() override {
    std::filesystem::create_directories(Folder());
    std::string error;
    // MakeVoiceFixtures fills the reason itself, and no mount is tried.
    if (!MakeVoiceFixtures(Folder(), &g_skipReason)) return;
    if (!MountHostFolder(Folder(), &error)) g_skipReason = "cannot mount the fixtures: " + error;
  }
  void TearDown() override { UnmountDevice(); }
};

// Registered at namespace scope, so gtest sets it up before the first test and owns it afterwards.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new VoiceFiles);

// Reads the host copy directly rather than through the device's file calls; a missing file gives
// no bytes.
std::vector<uint8_t> ReadBytes(const std::string& name) {
  std::ifstream in(Folder() / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
  // Written into the mounted folder, so the device sees the file as "\name".
  std::ofstream(Folder() / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Samples per channel that a stretch of lengthMs may deliver at a sample rate.
uint32_t Predicted(uint32_t rate, int32_t lengthMs) {
  // Computed in double and truncated: at 22050 Hz, 700 ms gives 15435 samples.
  return static_cast<uint32_t>(rate * static_cast<double>(lengthMs) * 0.001);
}

class SoundPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!g_skipReason.empty()) GTEST_SKIP() << g_skipReason;
    m_wav = Folder() / "out.wav";
    // Each test sends what the player outputs into out.wav.
    ASSERT_TRUE(SelectWaveOutput("wav:" + m_wav.string()));
    // Dither states carry over between plays, so they are reset to make two plays of the same
    // audio comparable.
    g_ditherLeft = g_ditherRight = {};
  }
  void TearDown() override { SelectWaveOutput(""); }

  // Opens a voice file, plays the stretches and closes it; what was heard, or nothing
  // (valid false) when Open failed.
  WavContents Play(const std::u16string& path, const std::vector<SoundStretch>& stretches) {
    // Removed first, so a play that writes nothing cannot read back the previous result.
    std::filesystem::remove(m_wav);
    CSoundPlayer player;
    if (!player.Open(path)) return {};
    for (const SoundStretch& s : stretches) EXPECT_TRUE(player.Play(s.startMs, s.lengthMs));
    // Closed before reading, since ReadWav rejects a file whose header sizes disagree with its
    // length.
    player.Close();
    EXPECT_FALSE(player.OutputFailed());
    return ReadWav(m_wav);
  }

  std::filesystem::path m_wav;
};

TEST_F(SoundPlayerTest, StretchGivesThePredictedSamplesInTheFilesLayout) {
  struct Case {
    std::u16string file;
    uint16_t channels;
  } cases[] = {{u"\\mono.mp3", 1}, {u"\\stereo.mp3", 2}, {u"\\tagged.mp3", 1}, {u"\\xing.mp3", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file.begin(), c.file.end()));
    WavContents heard = Play(c.file, {{500, 700}});
    ASSERT_TRUE(heard.valid);
    EXPECT_EQ(heard.channels, c.channels);
    EXPECT_EQ(heard.sampleRate, kFixtureRate);
    // The count is exact: the predicted samples per channel times the channels.
    EXPECT_EQ(heard.samples.size(), size_t{Predicted(kFixtureRate, 700)} * c.channels);
    int16_t peak = 0;
    for (int16_t s : heard.samples) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(s)));
    // A peak above 4000 tells the tone apart from silence or dither noise.
    EXPECT_GT(peak, 4000) << "the tone is heard, not silence";
  }
}

TEST_F(SoundPlayerTest, TwoStretchesPlayOneAfterTheOther) {
  WavContents heard = Play(u"\\stereo.mp3", {{100, 300}, {1000, 250}});
  ASSERT_TRUE(heard.valid);
  // Both stretches follow in one output, their predicted counts added.
  EXPECT_EQ(heard.samples.size(), size_t{Predicted(kFixtureRate, 300) + Predicted(kFixtureRate, 250)} * 2);
}

TEST_F(SoundPlayerTest, SeeksCountFromTheEndOfTheId3Tag) {
  std::vector<uint8_t> tagged = ReadBytes("tagged.mp3");
  ASSERT_GT(tagged.size(), 10u);
  // tagged.mp3 begins with an ID3 tag; equal samples show that positions exclude the tag.
  ASSERT_TRUE(std::equal(tagged.begin(), tagged.begin() + 3, "ID3"));
  WavContents plain = Play(u"\\mono.mp3", {{1200, 300}});
  // Reset between the plays, as the second play would otherwise go on from the first one's dither.
  g_ditherLeft = g_ditherRight = {};
  WavContents withTag = Play(u"\\tagged.mp3", {{1200, 300}});
  ASSERT_TRUE(plain.valid && withTag.valid);
  EXPECT_EQ(plain.samples, withTag.samples);
}

TEST_F(SoundPlayerTest, ReadsTheXingRecordOfTheFirstFrame) {
  struct Case {
    std::string file;
    bool xing;
  } cases[] = {{"xing.mp3", true}, {"mono.mp3", false}, {"stereo.mp3", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    HANDLE file = CreateFile(Utf8ToUtf16("\\" + c.file), GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    XingRecord xing;
    MpegHeader header;
    ASSERT_TRUE(FindReferenceHeader(file, &xing, &header));
    CloseHandle(file);
    EXPECT_EQ(header.samplerate, kFixtureRate);
    // flags is non-zero only when a Xing record was read.
    EXPECT_EQ(xing.flags != 0, c.xing);
    if (c.xing) {
      EXPECT_EQ(xing.flags & 7, 7u) << "frames, bytes and table of contents";
      // Frames of 576 samples each; the count read may differ by 4.
      double frames = kFixtureSeconds * kFixtureRate / 576;
      EXPECT_NEAR(xing.frames, frames, 4);
    }
  }
}

TEST_F(SoundPlayerTest, InfoFrameBecomesXingWhenItsTagSaysSo) {
  // lame marks constant-bit-rate files with an "Info" frame: the same frame read as "Xing".
  std::vector<uint8_t> bytes = ReadBytes("stereo.mp3");
  // Searches the first 512 bytes for "Info" without its terminating null.
  auto info = std::search(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 512), std::begin("Info"),
                          std::end("Info") - 1);
  ASSERT_NE(info, bytes.begin() + std::min<size_t>(bytes.size(), 512));
  // Overwritten in place, then written as renamed.mp3 and read through the device path.
  std::copy_n("Xing", 4, info);
  WriteBytes("renamed.mp3", bytes);
  HANDLE file = CreateFile(u"\\renamed.mp3", GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  XingRecord xing;
  MpegHeader header;
  ASSERT_TRUE(FindReferenceHeader(file, &xing, &header));
  CloseHandle(file);
  EXPECT_NE(xing.flags, 0u);
}

TEST_F(SoundPlayerTest, StretchesAtTheEndOfTheFile) {
  // Samples per channel in the whole fixture.
  const size_t wholeFile = static_cast<size_t>(kFixtureSeconds * kFixtureRate);
  WavContents pastEnd = Play(u"\\mono.mp3", {{1500, 2000}});
  ASSERT_TRUE(pastEnd.valid);
  // Mono, so samples equal samples per channel: more than an eighth of the file, but short of the
  // full 2000 ms.
  EXPECT_GT(pastEnd.samples.size(), wholeFile / 8) << "plays up to the end";
  EXPECT_LT(pastEnd.samples.size(), Predicted(kFixtureRate, 2000)) << "and stops there";

  // Length 0: no limit. The decoder may skip a few frames while it finds its way into the
  // middle of the file.
  WavContents toEnd = Play(u"\\mono.mp3", {{1000, 0}});
  ASSERT_TRUE(toEnd.valid);
  EXPECT_GT(toEnd.samples.size(), wholeFile * 3 / 10);
  EXPECT_LT(toEnd.samples.size(), wholeFile * 7 / 10);

  // A start past the end still plays without failing, but writes no samples.
  WavContents beyond = Play(u"\\mono.mp3", {{60000, 500}});
  ASSERT_TRUE(beyond.valid);
  EXPECT_TRUE(beyond.samples.empty()) << "a start past the end is silent";

  // A negative length gives nothing, unlike length 0, which plays to the end.
  WavContents negative = Play(u"\\mono.mp3", {{500, -100}});
  ASSERT_TRUE(negative.valid);
  EXPECT_TRUE(negative.samples.empty());
}

TEST_F(SoundPlayerTest, FilesThatCannotBeOpened) {
  // The tag's size field points far beyond the 4000-byte file.
  std::vector<uint8_t> farTag = {'I', 'D', '3', 3, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F};
  farTag.resize(4000, 0);
  WriteBytes("far-tag.mp3", farTag);
  WriteBytes("empty.mp3", {});
  WriteBytes("zeros.mp3", std::vector<uint8_t>(20000, 0));
  std::vector<uint8_t> oneFrame = ReadBytes("mono.mp3");
  oneFrame.resize(60);
  // Cut to 60 bytes.
  WriteBytes("one-frame.mp3", oneFrame);
  // Missing, empty, all-zero, far-tag and cut files each fail Open.
  for (const char16_t* path :
       {u"\\missing.mp3", u"\\empty.mp3", u"\\zeros.mp3", u"\\far-tag.mp3", u"\\one-frame.mp3"}) {
    CSoundPlayer player;
    EXPECT_FALSE(player.Open(path)) << std::string(path, path + std::char_traits<char16_t>::length(path));
  }
}

TEST_F(SoundPlayerTest, NoWaveDeviceFailsTheOpen) {
  // "none" selects no device, so Open fails, and Play then refuses too.
  ASSERT_TRUE(SelectWaveOutput("none"));
  CSoundPlayer player;
  EXPECT_FALSE(player.Open(u"\\mono.mp3"));
  EXPECT_FALSE(player.Play(0, 100)) << "nothing plays on a player that is not open";
}

TEST_F(SoundPlayerTest, DamagedFilesPlayWhatCanBeDecoded) {
  std::vector<uint8_t> bytes = ReadBytes("stereo.mp3");
  // Keeps the first third of the file.
  std::vector<uint8_t> truncated(bytes.begin(), bytes.begin() + bytes.size() / 3);
  WriteBytes("truncated.mp3", truncated);
  std::vector<uint8_t> scrambled = bytes;
  // The fixed seed gives the same scrambled bytes on every run; bytes from a third to half of the
  // file are overwritten.
  std::mt19937 random(7);
  for (size_t i = scrambled.size() / 3; i < scrambled.size() / 2; ++i) scrambled[i] = static_cast<uint8_t>(random());
  WriteBytes("scrambled.mp3", scrambled);

  // 1800 ms of stereo, two samples per frame.
  const size_t wholeStretch = size_t{Predicted(kFixtureRate, 1800)} * 2;
  WavContents shortened = Play(u"\\truncated.mp3", {{0, 1800}});
  ASSERT_TRUE(shortened.valid);
  EXPECT_GT(shortened.samples.size(), wholeStretch / 5);
  // The truncated file stops with its last frame: between a fifth and a half of the stretch.
  EXPECT_LT(shortened.samples.size(), wholeStretch / 2) << "ends with the file";

  WavContents damaged = Play(u"\\scrambled.mp3", {{0, 1800}});
  ASSERT_TRUE(damaged.valid);
  // Skipping damaged frames still plays more than half of the stretch.
  EXPECT_GT(damaged.samples.size(), wholeStretch / 2) << "damaged frames are skipped, the rest is played";
}

}  // namespace
