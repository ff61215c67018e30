// Where the PortAudio library cannot be loaded there is no PortAudio output: one line says
// why, and whoever asks to play finds no device. A program of its own, since the library is
// loaded once per process.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "device/audio/sound_player.h"
#include "platform/core/device_image.h"
#include "platform/wave/portaudio_library.h"
#include "platform/wave/wave_out.h"
#include "tests/support/audio/voice_fixtures.h"
#include "tests/support/scratch_folder.h"

using namespace platform;

namespace {

TEST(MissingPortAudio, NoOutputIsListedAndOneLineSaysWhy) {
  // Set before anything loads the library, which is loaded once per process, so every test here
  // sees the load fail.
  SetPortAudioLibraryFile("libportaudio-not-installed.so.2");
  // Choosing the output still succeeds. The missing library shows only when a device is asked for.
  ASSERT_TRUE(SelectWaveOutput("portaudio"));
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(waveOutGetNumDevs(), 0u);
  // Asking twice must not repeat the message checked below.
  EXPECT_EQ(waveOutGetNumDevs(), 0u);
  HWAVEOUT out = nullptr;
  WAVEFORMATEX format = Pcm16Format(1, 8000);
  EXPECT_EQ(waveOutOpen(&out, 0, &format, nullptr, CALLBACK_NULL), uint32_t{MMSYSERR_BADDEVICEID});
  EXPECT_EQ(out, nullptr);
  const std::string said = ::testing::internal::GetCapturedStderr();
  // rfind from position 0 checks that the output starts with this text, which names the file that
  // could not be loaded.
  EXPECT_EQ(said.rfind("No sound: the sound library could not be loaded (libportaudio-not-installed.so.2", 0), 0u)
      << said;
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "said once, on one line: " << said;
}

TEST(MissingPortAudio, APlayerFindsNoDeviceAndTheWavOutputStillWorks) {
  // Set again so the test holds when run on its own.
  SetPortAudioLibraryFile("libportaudio-not-installed.so.2");
  auto folder = ProcessScratchFolder() / "voices";
  std::filesystem::create_directories(folder);
  std::string reason;
  if (!MakeVoiceFixtures(folder, &reason)) GTEST_SKIP() << reason;
  ASSERT_TRUE(MountHostFolder(folder, &reason)) << reason;

  ASSERT_TRUE(SelectWaveOutput("portaudio"));
  ::testing::internal::CaptureStderr();
  {
    CSoundPlayer player;
    EXPECT_FALSE(player.Open(u"\\mono.mp3"));
    EXPECT_FALSE(player.Play(0, 500));
  }
  ::testing::internal::GetCapturedStderr();

  const auto wav = ProcessScratchFolder() / "heard.wav";
  // The WAV output does not need the library, so switching to it makes playback work again.
  ASSERT_TRUE(SelectWaveOutput("wav:" + wav.string()));
  {
    CSoundPlayer player;
    ASSERT_TRUE(player.Open(u"\\mono.mp3"));
    EXPECT_TRUE(player.Play(0, 500));
    player.Close();
  }
  SelectWaveOutput("");
  // 44 bytes is the standard WAV header, and 8000 more bytes are 4000 16-bit samples.
  EXPECT_GT(std::filesystem::file_size(wav), 44u + 8000u) << "half a second of samples after the header";
}

}  // namespace
