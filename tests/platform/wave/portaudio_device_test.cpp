// The PortAudio output on an ALSA device that records to a file what it is given, so that
// what would have been heard can be checked on a machine without a sound card.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "device/audio/sound_player.h"
#include "platform/core/device_image.h"
#include "platform/wave/wave_out.h"
#include "tests/support/audio/voice_fixtures.h"
#include "tests/support/scratch_folder.h"

using namespace platform;

namespace {

// When this file is absent, the environment changes nothing and every test skips. When it is
// present, the written configuration includes it first and then replaces the default device.
const std::filesystem::path kSystemConfig = "/usr/share/alsa/alsa.conf";

// One path, shared by the ALSA configuration that writes the recording and by Recorded, which
// reads it back.
std::filesystem::path RecordingPath() { return ProcessScratchFolder() / "recording.raw"; }

// Points ALSA at a default device that records raw samples; must run before PortAudio starts.
class RecordingAlsaDevice : public ::testing::Environment {
 public:
  void SetUp() override {
    if (!std::filesystem::exists(kSystemConfig)) return;
    auto config = ProcessScratchFolder() / "alsa.conf";
    // The file plugin passes samples on to the null device and writes a raw copy of them to the
    // recording, so no sound card is needed.
    std::ofstream(config) << "<" << kSystemConfig.string() << ">\n"
                          << "pcm.!default { type file slave.pcm \"null\" file \"" << RecordingPath().string()
                          << "\" format \"raw\" }\n";
    setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
    SelectWaveOutput("portaudio");
  }
};

// Registered during static initialisation, so Google Test runs its SetUp once, before any test
// asks PortAudio for devices.
const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new RecordingAlsaDevice);

// The 16-bit samples the null sound card wrote to the recording.
std::vector<int16_t> Recorded() {
  std::ifstream in(RecordingPath(), std::ios::binary);
  // A missing file gives no bytes and so an empty vector. An odd last byte is dropped by the
  // halving, and samples are read in host byte order.
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<int16_t> recorded(bytes.size() / 2);
  std::copy_n(bytes.data(), recorded.size() * 2, reinterpret_cast<char*>(recorded.data()));
  return recorded;
}

bool AnyQueued(const std::vector<WAVEHDR>& headers) {
  return std::any_of(headers.begin(), headers.end(),
                     [](const WAVEHDR& h) { return WaveHeaderFlags(h) & WHDR_INQUEUE; });
}

class PortAudioDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kSystemConfig)) GTEST_SKIP() << "no ALSA configuration on this machine";
    ::testing::internal::CaptureStderr();
    // Each test ends the stderr capture begun just above, and the skip below ends it first, so it
    // is never left open.
    m_devices = waveOutGetNumDevs();
    if (m_devices == 0) {
      ::testing::internal::GetCapturedStderr();
      GTEST_SKIP() << "PortAudio lists no ALSA device";
    }
    m_event = CreateEvent(false, false);
    // Four buffers of a tenth of a second, each with its own ramp.
    m_samples.resize(4 * 800);
    // 800 samples per buffer at 8000 Hz is a tenth of a second. The ramp runs from 1 up to 3199 *
    // 7 + 1 = 22394, inside int16_t and never 0.
    for (size_t i = 0; i < m_samples.size(); ++i) m_samples[i] = static_cast<int16_t>(i * 7 + 1);
    m_headers.resize(4);
    for (size_t i = 0; i < m_headers.size(); ++i) {
      m_headers[i].lpData = reinterpret_cast<uint8_t*>(m_samples.data() + i * 800);
      // 1600 bytes hold the 800 two-byte samples of one buffer.
      m_headers[i].dwBufferLength = 1600;
    }
  }
  void TearDown() override {
    if (m_event) CloseHandle(m_event);
  }

  uint32_t m_devices = 0;
  HANDLE m_event = nullptr;
  std::vector<int16_t> m_samples;
  std::vector<WAVEHDR> m_headers;
};

TEST_F(PortAudioDeviceTest, PlaysQueuedBuffersInOrderAndHandsThemBack) {
  HWAVEOUT out = nullptr;
  WAVEFORMATEX format = Pcm16Format(1, 8000);
  ASSERT_EQ(waveOutOpen(&out, 0, &format, m_event, CALLBACK_EVENT), MMSYSERR_NOERROR);
  for (WAVEHDR& h : m_headers) {
    ASSERT_EQ(waveOutPrepareHeader(out, &h, sizeof h), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(out, &h, sizeof h), MMSYSERR_NOERROR);
  }
  int signals = 0;
  // The loop ends once no header is queued or after 100 signals. It reads the flags itself rather
  // than expecting one signal per buffer.
  while (AnyQueued(m_headers) && signals < 100)
    if (WaitForSingleObject(m_event, 1000) == WAIT_OBJECT_0) ++signals;
  EXPECT_FALSE(AnyQueued(m_headers));
  for (WAVEHDR& h : m_headers) {
    EXPECT_TRUE(WaveHeaderFlags(h) & WHDR_DONE);
    EXPECT_EQ(waveOutUnprepareHeader(out, &h, sizeof h), MMSYSERR_NOERROR);
  }
  ASSERT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the sound system's noise must not reach the user";

  std::vector<int16_t> recorded = Recorded();
  // Finding all 3200 samples as one run shows the buffers were played whole, in order and back to
  // back, whatever silence lies around them.
  EXPECT_NE(std::search(recorded.begin(), recorded.end(), m_samples.begin(), m_samples.end()), recorded.end())
      << "the recording holds the four buffers one after another";
}

TEST_F(PortAudioDeviceTest, ResetReturnsEveryQueuedBuffer) {
  HWAVEOUT out = nullptr;
  WAVEFORMATEX format = Pcm16Format(1, 8000);
  ASSERT_EQ(waveOutOpen(&out, 0, &format, nullptr, CALLBACK_NULL), MMSYSERR_NOERROR);
  for (WAVEHDR& h : m_headers) {
    waveOutPrepareHeader(out, &h, sizeof h);
    ASSERT_EQ(waveOutWrite(out, &h, sizeof h), MMSYSERR_NOERROR);
  }
  // Closing with buffers still queued is refused. Reset then hands every header back at once, so
  // the second close succeeds.
  EXPECT_EQ(waveOutClose(out), uint32_t{WAVERR_STILLPLAYING});
  ASSERT_EQ(waveOutReset(out), MMSYSERR_NOERROR);
  EXPECT_FALSE(AnyQueued(m_headers));
  ASSERT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// This test ends SetUp's stderr capture at once, since it does not check what reaches stderr.
TEST_F(PortAudioDeviceTest, SoundPlayerWaitsForTheDriverAndDrainsEveryBuffer) {
  // Here buffers come back from the driver's thread, not at once as on the WAV device.
  ::testing::internal::GetCapturedStderr();
  auto folder = ProcessScratchFolder() / "voices";
  std::filesystem::create_directories(folder);
  std::string reason;
  if (!MakeVoiceFixtures(folder, &reason)) GTEST_SKIP() << reason;
  SelectWaveOutput("portaudio");
  ASSERT_TRUE(MountHostFolder(folder, &reason)) << reason;
  {
    CSoundPlayer player;
    ASSERT_TRUE(player.Open(u"\\mono.mp3"));
    EXPECT_TRUE(player.Play(200, 1500));
    player.Close();
    EXPECT_FALSE(player.OutputFailed());
  }
  UnmountDevice();

  std::vector<int16_t> recorded = Recorded();
  // The driver fills gaps with exact silence; the dithered tone is (almost) never 0.
  auto heard = static_cast<double>(std::count_if(recorded.begin(), recorded.end(), [](int16_t s) { return s != 0; }));
  double predicted = kFixtureRate * 1.5;
  EXPECT_LE(heard, predicted);
  EXPECT_GE(heard, predicted * 0.99);
}

}  // namespace
