// The WAV-file output device and the bookkeeping of wave_out.h around it.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <vector>

#include "platform/wave/wave_out.h"
#include "tests/support/audio/wav_reader.h"
#include "tests/support/scratch_folder.h"

using namespace platform;

namespace {

// Each test selects a WAV output at its own path. TearDown clears the choice and deletes the file,
// so no test sees another's recording.
class WavDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_path = ProcessScratchFolder() / "device.wav";
    ASSERT_TRUE(SelectWaveOutput("wav:" + m_path.string()));
    m_event = CreateEvent(false, false);
  }
  void TearDown() override {
    CloseHandle(m_event);
    SelectWaveOutput("");
    std::filesystem::remove(m_path);
  }

  std::filesystem::path m_path;
  HANDLE m_event = nullptr;
};

TEST_F(WavDeviceTest, WritesWhatWouldBeHeardAndHandsBuffersBackAtOnce) {
  // The WAV output offers exactly one device, id 0.
  ASSERT_EQ(waveOutGetNumDevs(), 1u);
  HWAVEOUT out = nullptr;
  WAVEFORMATEX format = Pcm16Format(2, 22050);
  ASSERT_EQ(waveOutOpen(&out, 0, &format, m_event, CALLBACK_EVENT), MMSYSERR_NOERROR);

  std::vector<int16_t> samples[2] = {{1, -1, 300, -300}, {32767, -32768, 5, 6, 7, 8, 9, 10}};
  WAVEHDR headers[2];
  for (int i = 0; i < 2; ++i) {
    headers[i].lpData = reinterpret_cast<uint8_t*>(samples[i].data());
    // Lengths are in bytes, so the 4 samples give 8 and the 8 samples give 16.
    headers[i].dwBufferLength = static_cast<uint32_t>(samples[i].size() * 2);
    ASSERT_EQ(waveOutPrepareHeader(out, &headers[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    ASSERT_EQ(waveOutWrite(out, &headers[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
    // Right after the write, the header is done and not queued, and the event is already set, so a
    // zero wait succeeds: the device takes each buffer before waveOutWrite returns.
    EXPECT_EQ(WaveHeaderFlags(headers[i]), uint32_t{WHDR_PREPARED | WHDR_DONE});
    EXPECT_EQ(WaitForSingleObject(m_event, 0), WAIT_OBJECT_0);
    ASSERT_EQ(waveOutUnprepareHeader(out, &headers[i], sizeof(WAVEHDR)), MMSYSERR_NOERROR);
  }
  ASSERT_EQ(waveOutClose(out), MMSYSERR_NOERROR);

  // The file is read only once the device is closed.
  WavContents wav = ReadWav(m_path);
  ASSERT_TRUE(wav.valid);
  EXPECT_EQ(wav.channels, 2);
  EXPECT_EQ(wav.sampleRate, 22050u);
  std::vector<int16_t> expected = samples[0];
  expected.insert(expected.end(), samples[1].begin(), samples[1].end());
  // Both buffers appear back to back in the order written, with the extremes 32767 and -32768
  // unchanged.
  EXPECT_EQ(wav.samples, expected);
}

TEST_F(WavDeviceTest, VolumeScalesEachChannel) {
  HWAVEOUT out = nullptr;
  WAVEFORMATEX format = Pcm16Format(2, 8000);
  ASSERT_EQ(waveOutOpen(&out, 0, &format, m_event, CALLBACK_EVENT), MMSYSERR_NOERROR);
  uint32_t volume = 0;
  ASSERT_EQ(waveOutGetVolume(out, &volume), MMSYSERR_NOERROR);
  // A new device starts at full volume on both channels.
  EXPECT_EQ(volume, 0xFFFFFFFFu);
  ASSERT_EQ(waveOutSetVolume(out, 0x0000FFFFu), MMSYSERR_NOERROR);  // left full, right silent
  std::vector<int16_t> samples = {1000, 1000, -2000, -2000};
  WAVEHDR header;
  header.lpData = reinterpret_cast<uint8_t*>(samples.data());
  // 8 bytes are two stereo frames, each left then right.
  header.dwBufferLength = 8;
  waveOutPrepareHeader(out, &header, sizeof header);
  ASSERT_EQ(waveOutWrite(out, &header, sizeof header), MMSYSERR_NOERROR);
  waveOutUnprepareHeader(out, &header, sizeof header);
  ASSERT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
  // Left samples pass unchanged and right ones become 0.
  EXPECT_EQ(ReadWav(m_path).samples, (std::vector<int16_t>{1000, 0, -2000, 0}));
  EXPECT_EQ(samples[1], 1000) << "the caller's buffer must stay as it was";
}

TEST_F(WavDeviceTest, RefusesWhatTheDeviceCannotTake) {
  HWAVEOUT out = nullptr;
  WAVEFORMATEX format = Pcm16Format(1, 8000);
  WAVEFORMATEX eightBit = format;
  eightBit.wBitsPerSample = 8;
  // Each refusal has its own code: 8-bit PCM is a bad format, id 1 does not exist, and an event
  // callback needs an event.
  EXPECT_EQ(waveOutOpen(&out, 0, &eightBit, m_event, CALLBACK_EVENT), uint32_t{WAVERR_BADFORMAT});
  EXPECT_EQ(waveOutOpen(&out, 1, &format, m_event, CALLBACK_EVENT), uint32_t{MMSYSERR_BADDEVICEID});
  EXPECT_EQ(waveOutOpen(&out, 0, &format, nullptr, CALLBACK_EVENT), uint32_t{MMSYSERR_INVALPARAM});

  ASSERT_EQ(waveOutOpen(&out, 0, &format, m_event, CALLBACK_EVENT), MMSYSERR_NOERROR);
  int16_t samples[3] = {};
  WAVEHDR header;
  header.lpData = reinterpret_cast<uint8_t*>(samples);
  header.dwBufferLength = 6;
  EXPECT_EQ(waveOutWrite(out, &header, sizeof header), uint32_t{WAVERR_UNPREPARED});
  waveOutPrepareHeader(out, &header, sizeof header);
  header.dwBufferLength = 5;  // half a sample
  EXPECT_EQ(waveOutWrite(out, &header, sizeof header), uint32_t{MMSYSERR_INVALPARAM});
  // A refused write leaves the header out of the queue, which lets the close below succeed.
  EXPECT_EQ(WaveHeaderFlags(header) & WHDR_INQUEUE, 0u);
  EXPECT_EQ(waveOutClose(out), MMSYSERR_NOERROR);
}

TEST(WaveOutput, ChoiceDecidesWhichDevicesExist) {
  ASSERT_TRUE(SelectWaveOutput("none"));
  EXPECT_EQ(waveOutGetNumDevs(), 0u);
  std::string error;
  // An unknown name fails, names itself in the error and leaves the earlier choice of no devices
  // in place.
  EXPECT_FALSE(SelectWaveOutput("speakers", &error));
  EXPECT_NE(error.find("speakers"), std::string::npos);
  EXPECT_EQ(waveOutGetNumDevs(), 0u);
  setenv("KALIMO_WAVE_OUT", "loud", 1);
  // An empty choice falls back to KALIMO_WAVE_OUT, and a bad value is reported with the variable's
  // name. The variable is unset afterwards so later empty choices succeed.
  EXPECT_FALSE(SelectWaveOutput("", &error));
  EXPECT_NE(error.find("KALIMO_WAVE_OUT=loud"), std::string::npos);
  unsetenv("KALIMO_WAVE_OUT");
  // Choosing a file in a folder that does not exist succeeds. The failure appears only on open,
  // which leaves the handle null.
  ASSERT_TRUE(SelectWaveOutput("wav:" + (ProcessScratchFolder() / "no-such-folder" / "x.wav").string()));
  HANDLE event = CreateEvent(false, false);
  HWAVEOUT out = nullptr;
  WAVEFORMATEX format = Pcm16Format(1, 8000);
  EXPECT_NE(waveOutOpen(&out, 0, &format, event, CALLBACK_EVENT), MMSYSERR_NOERROR);
  EXPECT_EQ(out, nullptr);
  CloseHandle(event);
  SelectWaveOutput("");
}

}  // namespace
