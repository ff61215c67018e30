// The machine's sound system through PortAudio. Queued buffers are fed to PortAudio's
// callback as one byte stream; a buffer is done once all its bytes went to the sound system.
#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <vector>

#include "platform/wave/portaudio_library.h"
#include "platform/wave/quiet_stderr.h"
#include "platform/wave/volume.h"
#include "platform/wave/wave_device.h"

namespace platform {
namespace {

// The buffers' bytes go to PortAudio's paInt16 output unchanged, which is only correct on a
// little-endian machine.
static_assert(std::endian::native == std::endian::little, "16-bit samples are handed over in their stored order");

// PortAudio for the whole process: loaded and started on first use, ended at exit. Without
// the library it lists no output.
class PortAudioSystem {
 public:
  // Built on the first call; C++ makes that first construction thread-safe, and the object is
  // destroyed at exit.
  static PortAudioSystem& Get() {
    static PortAudioSystem system;
    return system;
  }
  const std::vector<PaDeviceIndex>& Outputs() const { return m_outputs; }
  const PortAudioLibrary& Library() const { return *m_pa; }

 private:
  PortAudioSystem() : m_pa(LoadPortAudio()) {
    if (!m_pa) return;
    // The last argument 0 keeps any value the user has already set.
    setenv("JACK_NO_START_SERVER", "1", 0);  // never start a sound server as a side effect
    QuietStderr quiet;
    m_ready = m_pa->Initialize() == paNoError;
    if (!m_ready) return;
    // The default output goes first, so output index 0 is always the default when there is one.
    PaDeviceIndex preferred = m_pa->GetDefaultOutputDevice();
    if (preferred != paNoDevice) m_outputs.push_back(preferred);
    // Example: default 3, with devices 1, 3 and 4 having outputs, gives [3, 1, 4]; the default is
    // skipped here so it is not listed twice.
    for (PaDeviceIndex i = 0, n = m_pa->GetDeviceCount(); i < n; ++i) {
      const PaDeviceInfo* info = m_pa->GetDeviceInfo(i);
      if (i != preferred && info && info->maxOutputChannels > 0) m_outputs.push_back(i);
    }
  }
  // Terminate is called only when Initialize succeeded.
  ~PortAudioSystem() {
    if (!m_ready) return;
    QuietStderr quiet;
    m_pa->Terminate();
  }

  const PortAudioLibrary* m_pa;
  bool m_ready = false;
  std::vector<PaDeviceIndex> m_outputs;
};

class PortAudioDevice : public WaveDevice {
 public:
  PortAudioDevice(const PortAudioLibrary& pa, const WaveDeviceRequest& request) : m_pa(pa), m_request(request) {}
  ~PortAudioDevice() override {
    if (m_stream) Close();
  }

  // Opens a 16-bit stream with the requested rate and channel count, using the high default
  // latency. On failure the stream is closed again, and rate, channel or sample format errors map
  // to WAVERR_BADFORMAT.
  MMRESULT Open(PaDeviceIndex index) {
    const PaDeviceInfo* info = m_pa.GetDeviceInfo(index);
    if (!info) return MMSYSERR_BADDEVICEID;
    PaStreamParameters out{};
    out.device = index;
    out.channelCount = m_request.format.nChannels;
    out.sampleFormat = paInt16;
    out.suggestedLatency = info->defaultHighOutputLatency;
    QuietStderr quiet;
    PaError error = m_pa.OpenStream(&m_stream, nullptr, &out, m_request.format.nSamplesPerSec,
                                    paFramesPerBufferUnspecified, paNoFlag, &PortAudioDevice::Callback, this);
    if (error == paNoError) error = m_pa.StartStream(m_stream);
    if (error == paNoError) return MMSYSERR_NOERROR;
    if (m_stream) m_pa.CloseStream(m_stream);
    m_stream = nullptr;
    bool badFormat =
        error == paInvalidSampleRate || error == paInvalidChannelCount || error == paSampleFormatNotSupported;
    return badFormat ? WAVERR_BADFORMAT : MMSYSERR_ERROR;
  }

  // Queues the buffer only; the callback plays it later, so this always succeeds.
  bool Write(WAVEHDR* header) override {
    std::lock_guard lock(m_mutex);
    m_queue.push_back(header);
    return true;
  }

  // Every queued buffer goes back to its owner unplayed, and the offset is cleared so the next
  // buffer starts from its first byte.
  void Reset() override {
    std::lock_guard lock(m_mutex);
    for (WAVEHDR* header : m_queue) m_request.done(m_request.owner, header);
    m_queue.clear();
    m_offset = 0;
  }

  void Restart() override {
    // Starts the stream again only when PortAudio reports it stopped (1).
    if (m_pa.IsStreamStopped(m_stream) == 1) m_pa.StartStream(m_stream);
  }

  void SetVolume(uint32_t volume) override { m_volume.store(volume, std::memory_order_relaxed); }

  bool Close() override {
    // Buffers are handed back first, so that none stays queued once the stream is gone.
    Reset();
    QuietStderr quiet;
    bool drained = m_pa.StopStream(m_stream) == paNoError;  // lets the sound system play what it holds
    bool closed = m_pa.CloseStream(m_stream) == paNoError;
    m_stream = nullptr;
    return drained && closed;
  }

 private:
  // Runs on PortAudio's thread. It always continues, so an empty queue plays silence instead of
  // ending the stream.
  static int Callback(const void*, void* output, unsigned long frames, const PaStreamCallbackTimeInfo*,
                      PaStreamCallbackFlags, void* self) {
    static_cast<PortAudioDevice*>(self)->Fill(static_cast<int16_t*>(output), frames);
    return paContinue;
  }

  // Example: stereo with blockAlign 4, a 1000-byte buffer at offset 0 and 256 frames asked: take
  // is min(256, 250) = 250, the buffer is done, and the next buffer supplies the other 6 frames.
  void Fill(int16_t* output, unsigned long frames) {
    unsigned channels = m_request.format.nChannels;
    size_t blockAlign = m_request.format.nBlockAlign;
    // The volume is read once per call, outside the lock, since SetVolume writes it without the
    // mutex.
    uint32_t volume = m_volume.load(std::memory_order_relaxed);
    std::lock_guard lock(m_mutex);
    while (frames > 0 && !m_queue.empty()) {
      WAVEHDR* header = m_queue.front();
      size_t take = std::min<size_t>(frames, (header->dwBufferLength - m_offset) / blockAlign);
      CopyWithVolume(output, header->lpData + m_offset, take, channels, volume);
      output += take * channels;
      frames -= take;
      m_offset += static_cast<uint32_t>(take * blockAlign);
      if (m_offset >= header->dwBufferLength) {
        m_queue.pop_front();
        m_offset = 0;
        m_request.done(m_request.owner, header);
      }
    }
    // Whatever frames no buffer filled are set to silence.
    std::memset(output, 0, frames * blockAlign);
  }

  const PortAudioLibrary& m_pa;
  WaveDeviceRequest m_request;
  PaStream* m_stream = nullptr;
  std::mutex m_mutex;
  std::deque<WAVEHDR*> m_queue;
  uint32_t m_offset = 0;  // bytes of the front buffer already handed over
  // Starts at full volume on both channels.
  std::atomic<uint32_t> m_volume{0xFFFFFFFFu};
};

}  // namespace

uint32_t CountPortAudioOutputs() { return static_cast<uint32_t>(PortAudioSystem::Get().Outputs().size()); }

// index counts into the ordered output list, with the default first. new (std::nothrow) turns an
// allocation failure into MMSYSERR_NOMEM, and *device is set only when Open succeeds.
MMRESULT OpenPortAudioDevice(uint32_t index, const WaveDeviceRequest& request, std::unique_ptr<WaveDevice>* device) {
  const PortAudioSystem& system = PortAudioSystem::Get();
  const auto& outputs = system.Outputs();
  if (index >= outputs.size()) return MMSYSERR_BADDEVICEID;
  auto pa = std::unique_ptr<PortAudioDevice>(new (std::nothrow) PortAudioDevice(system.Library(), request));
  if (!pa) return MMSYSERR_NOMEM;
  MMRESULT result = pa->Open(outputs[index]);
  if (result == MMSYSERR_NOERROR) *device = std::move(pa);
  return result;
}

}  // namespace platform
