// kalimo-content play, run in-process on the lame-made fixtures with --wav.
#include "tools/kalimo-content/play_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <random>

#include "tests/support/audio/voice_fixtures.h"
#include "tests/support/audio/wav_reader.h"
#include "tests/support/scratch_folder.h"

namespace {

// Fixtures, noise and heard.wav all live in one folder under the process's scratch folder, shared
// by every test of the suite.
std::filesystem::path Folder() { return ProcessScratchFolder() / "play"; }

class PlayCommandTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::filesystem::create_directories(Folder());
    // Fixtures are made once for the suite. If that fails, the reason is kept and each test is
    // skipped with it rather than failed.
    s_ready = MakeVoiceFixtures(Folder(), &s_reason);
  }
  void SetUp() override {
    if (!s_ready) GTEST_SKIP() << s_reason;
    // heard.wav is removed before each test, so a file left by an earlier test cannot pass the
    // checks on what was written.
    std::filesystem::remove(Wav());
  }

  static std::string Wav() { return (Folder() / "heard.wav").string(); }
  static std::string Mp3(const char* name) { return (Folder() / name).string(); }
  // 64 KB of pseudo-random bytes in which a frame header seems to be found, but nothing decodes.
  static std::string Noise() {
    const std::filesystem::path path = Folder() / "noise.mp3";
    // A fixed seed makes the noise the same bytes on every run.
    std::mt19937 random(7);
    std::string bytes(65536, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random());
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  // Runs the command; its status, with what it printed on standard error.
  static int Run(const std::vector<std::string>& arguments, std::string* errors) {
    ::testing::internal::CaptureStderr();
    int status = RunPlayCommand(arguments);
    *errors = ::testing::internal::GetCapturedStderr();
    return status;
  }

  static inline bool s_ready = false;
  static inline std::string s_reason;
};

TEST_F(PlayCommandTest, PlaysEveryStretchInTheOrderWritten) {
  std::string errors;
  ASSERT_EQ(Run({"--wav", Wav(), Mp3("stereo.mp3"), "0:00.100 - 0:00.400; 0:01.000-0:01.250", "[0:01.500-0:01.600]"},
                &errors),
            0)
      << errors;
  WavContents heard = ReadWav(Wav());
  ASSERT_TRUE(heard.valid);
  EXPECT_EQ(heard.channels, 2);
  // The stretches last 300, 250 and 100 ms, the bracketed argument counting as a stretch too. Each
  // length is rounded down at the fixture rate, and two channels double the sample count.
  uint32_t perChannel = kFixtureRate * 300 / 1000 + kFixtureRate * 250 / 1000 + kFixtureRate * 100 / 1000;
  EXPECT_EQ(heard.samples.size(), size_t{perChannel} * 2);
}

TEST_F(PlayCommandTest, WithoutStretchesPlaysTheWholeFile) {
  std::string errors;
  ASSERT_EQ(Run({Mp3("mono.mp3"), "--wav", Wav()}, &errors), 0) << errors;
  WavContents heard = ReadWav(Wav());
  ASSERT_TRUE(heard.valid);
  // Without stretches the whole fixture is played, within a tenth of a second of its length.
  EXPECT_NEAR(static_cast<double>(heard.samples.size()), kFixtureSeconds * kFixtureRate, 0.1 * kFixtureRate);
}

TEST_F(PlayCommandTest, BadInputIsReportedAndPlaysNothingItShouldNot) {
  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string message;
    bool wavWritten;
  } cases[] = {
      {{"--wav", Wav(), Mp3("mono.mp3"), "0:01"}, 2, "\"0:01\" is not a stretch", false},
      {{"--wav", Wav(), Mp3("missing.mp3")}, 1, "no such file", false},
      {{"--wav", Wav(), Mp3("mono.wav")}, 1, "no MPEG audio frame", false},
      {{"--wav", Wav(), Noise()}, 1, "nothing in it could be decoded", false},
      {{"--wav", Wav()}, 2, "usage", false},
      {{"--wav", Wav(), Mp3("mono.mp3"), "0:01-0:00.500", "0:00-0:00.200"}, 1, "1 stretch(es) not played", true},
      {{"--wav", (Folder() / "no-folder" / "x.wav").string(), Mp3("mono.mp3")}, 1, "cannot write", false},
      {{Mp3("mono.mp3"), "0:00-0:01"}, 1, "no sound output device", false},  // KALIMO_WAVE_OUT=none
  };
  // Status 2 marks a bad command line and 1 a failure; only the case with one bad stretch of two
  // still writes a WAV. KALIMO_WAVE_OUT is none for every case, so the one case without --wav
  // fails for want of an output device.
  setenv("KALIMO_WAVE_OUT", "none", 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    std::filesystem::remove(Wav());
    std::string errors;
    EXPECT_EQ(Run(c.arguments, &errors), c.status) << errors;
    EXPECT_NE(errors.find(c.message), std::string::npos) << errors;
    EXPECT_EQ(std::filesystem::exists(Wav()), c.wavWritten) << errors;
  }
  // Unset so that the tests after this one do not inherit it.
  unsetenv("KALIMO_WAVE_OUT");
}

}  // namespace
