// The WAV-file output device: each buffer is appended to the file at once and handed back
// as played, so nothing waits for real time.
#include <algorithm>
#include <cstdio>
#include <limits>
#include <new>
#include <vector>

#include "platform/wave/volume.h"
#include "platform/wave/wave_device.h"

namespace platform {
namespace {

// 12 bytes of RIFF head, 24 of fmt chunk and 8 of data chunk head.
constexpr uint32_t kHeaderBytes = 44;

// Least significant byte first, as RIFF requires.
void PutLe(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

void FillHeader(uint8_t (&h)[kHeaderBytes], const WAVEFORMATEX& f, uint32_t dataBytes) {
  const char* tags[] = {"RIFF", "WAVE", "fmt ", "data"};
  const int at[] = {0, 8, 12, 36};
  for (int t = 0; t < 4; ++t)
    for (int i = 0; i < 4; ++i) h[at[t] + i] = static_cast<uint8_t>(tags[t][i]);
  // The RIFF size counts everything after its own 8 bytes: 36 plus the data.
  PutLe(h + 4, kHeaderBytes - 8 + dataBytes, 4);
  // A 16-byte fmt body: PCM carries no cbSize.
  PutLe(h + 16, 16, 4);
  PutLe(h + 20, f.wFormatTag, 2);
  PutLe(h + 22, f.nChannels, 2);
  PutLe(h + 24, f.nSamplesPerSec, 4);
  PutLe(h + 28, f.nAvgBytesPerSec, 4);
  PutLe(h + 32, f.nBlockAlign, 2);
  PutLe(h + 34, f.wBitsPerSample, 2);
  PutLe(h + 40, dataBytes, 4);
}

// Writes a header with no data on open, appends each buffer straight away, and rewrites the header
// with the real data size on Close.
class WavFileDevice : public WaveDevice {
 public:
  WavFileDevice(std::FILE* file, const WaveDeviceRequest& request) : m_file(file), m_request(request) {}
  ~WavFileDevice() override {
    if (m_file) std::fclose(m_file);
  }

  bool WriteHeader() {
    uint8_t header[kHeaderBytes];
    // The cap keeps the RIFF size (36 + data) within 32 bits; a larger file gets a capped header,
    // and Close reports it as incomplete.
    uint64_t capped = std::min<uint64_t>(m_dataBytes, std::numeric_limits<uint32_t>::max() - kHeaderBytes);
    FillHeader(header, m_request.format, static_cast<uint32_t>(capped));
    // Seeks back to the end so that later Writes append after the data.
    return std::fseek(m_file, 0, SEEK_SET) == 0 && std::fwrite(header, 1, kHeaderBytes, m_file) == kHeaderBytes &&
           std::fseek(m_file, 0, SEEK_END) == 0;
  }

  bool Write(WAVEHDR* header) override {
    uint32_t length = header->dwBufferLength;
    const void* bytes = header->lpData;
    if (m_volume != 0xFFFFFFFFu) {
      unsigned channels = m_request.format.nChannels;
      // length / 2 samples. waveOutWrite has already checked that length is whole frames, so
      // length / 2 / channels is exact.
      m_scratch.resize(length / 2);
      CopyWithVolume(m_scratch.data(), header->lpData, length / 2 / channels, channels, m_volume);
      bytes = m_scratch.data();
    }
    if (std::fwrite(bytes, 1, length, m_file) != length) {
      m_failed = true;
      return false;
    }
    m_dataBytes += length;
    // Called before Write returns. waveOutWrite has already counted the buffer and marked it in
    // the queue, so MarkDone finds consistent state.
    m_request.done(m_request.owner, header);
    return true;
  }

  void Reset() override {}  // nothing is ever left in the queue
  void Restart() override {}
  void SetVolume(uint32_t volume) override { m_volume = volume; }

  bool Close() override {
    // Checked before the header is written, because the header's own size is capped and cannot
    // show the overflow.
    bool complete = !m_failed && m_dataBytes <= std::numeric_limits<uint32_t>::max() - kHeaderBytes;
    // The header is rewritten even after a failure, so the file is as readable as possible.
    complete = WriteHeader() && complete;
    complete = std::fclose(m_file) == 0 && complete;
    m_file = nullptr;
    return complete;
  }

 private:
  std::FILE* m_file;
  WaveDeviceRequest m_request;
  uint32_t m_volume = 0xFFFFFFFFu;
  uint64_t m_dataBytes = 0;
  bool m_failed = false;
  std::vector<int16_t> m_scratch;
};

}  // namespace

MMRESULT OpenWavFileDevice(const std::string& path, const WaveDeviceRequest& request,
                           std::unique_ptr<WaveDevice>* device) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return MMSYSERR_ERROR;
  // nothrow, so a failed allocation becomes MMSYSERR_NOMEM and the file is closed here.
  auto wav = std::unique_ptr<WavFileDevice>(new (std::nothrow) WavFileDevice(file, request));
  if (!wav) {
    std::fclose(file);
    return MMSYSERR_NOMEM;
  }
  // On failure wav is destroyed, and its destructor closes the file.
  if (!wav->WriteHeader()) return MMSYSERR_ERROR;
  *device = std::move(wav);
  return MMSYSERR_NOERROR;
}

}  // namespace platform
