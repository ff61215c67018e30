/*
 * Plays stretches of an MP3 file through the wave output. Open skips an ID3v2 tag, finds the
 * reference header, and opens the first device that accepts 16-bit PCM at that rate and channel
 * count. Play seeks in proportion to the file size and keeps refilling sixteen 32 KB buffers until
 * the sample limit or the end of the file. It fills them through FillDecoded, or through
 * FillStretched when the tempo is not 1, and then waits for every buffer to drain.
 */
#include "device/audio/sound_player.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "device/audio/pcm_output.h"
#include "platform/core/event.h"

using namespace platform;

namespace {

// A double truncated towards zero into [0, limit]; NaN counts as 0.
uint64_t ClampedTruncate(double value, uint64_t limit) {
  // Written as !(value > 0) so that NaN fails the test along with zero and negatives.
  if (!(value > 0)) return 0;
  if (value >= static_cast<double>(limit)) return limit;
  return static_cast<uint64_t>(value);
}

}  // namespace

CSoundPlayer::CSoundPlayer() : m_pStream(new SoundStream) {}

CSoundPlayer::~CSoundPlayer() {
  // The device is closed first, because it still refers to the buffers and signals the event;
  // those are released only afterwards.
  CloseDevice();
  m_pBuffers.reset();
  m_pStream.reset();
  if (m_hEvent) CloseHandle(m_hEvent);
  if (m_hFile) CloseHandle(m_hFile);
}

bool CSoundPlayer::Open(std::u16string_view path) {
  if (m_hFile || m_hWaveOut) return false;
  HANDLE file =
      CreateFile(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
  if (file == INVALID_HANDLE_VALUE) {
    m_hFile = nullptr;
    return false;
  }
  m_hFile = file;

  // An ID3v2 tag in front of the audio: its size is in bytes 6 to 9, seven bits each.
  uint8_t head[10] = {};
  uint32_t read = 0;
  ReadFile(m_hFile, head, sizeof head, &read);
  m_nDataOffset = 0;
  if (head[0] == 'I' && head[1] == 'D' && head[2] == '3')
    m_nDataOffset = ((((uint32_t{head[6]} << 7) | head[7]) << 7 | head[8]) << 7 | head[9]) + 10;
  if (!SeekAudio(0)) return false;

  SoundStream& s = *m_pStream;
  if (!FindReferenceHeader(m_hFile, &s.xing, &s.reference)) return false;
  s.fileSize = GetFileSize(m_hFile);
  if (s.fileSize == INVALID_FILE_SIZE) return false;
  s.sampleRate = s.reference.samplerate;
  s.stereo = s.reference.mode != MPEG_MODE_SINGLE_CHANNEL;
  // File bytes divided by bytes per second, treating the reference bitrate as bits per second:
  // 1,000,000 bytes at 128000 give 62500 ms. The tag is counted in, and with a variable bitrate
  // the result is only an estimate.
  m_dTotalMs = s.fileSize * 1000.0 / (s.reference.bitrate * 0.125);
  return OpenOutput();
}

bool CSoundPlayer::OpenOutput() {
  SoundStream& s = *m_pStream;
  m_hEvent = CreateEvent(false, false);
  if (!m_hEvent) return false;

  WAVEFORMATEX format = Pcm16Format(s.stereo ? 2 : 1, s.sampleRate);
  for (uint32_t id = 0, count = waveOutGetNumDevs(); id < count && !m_hWaveOut; ++id) {
    HWAVEOUT device = nullptr;
    if (waveOutOpen(&device, id, &format, m_hEvent, CALLBACK_EVENT) == MMSYSERR_NOERROR) m_hWaveOut = device;
  }
  if (!m_hWaveOut) return false;

  if (waveOutGetVolume(m_hWaveOut, &m_dwSavedVolume) != MMSYSERR_NOERROR) return false;
  m_bVolumeSaved = true;
  waveOutSetVolume(m_hWaveOut, 0xFFFFFFFFu);

  m_pBuffers.reset(new (std::nothrow) uint8_t[kRegionBytes]);
  if (!m_pBuffers) return false;
  // Sixteen 32768-byte buffers (512 KB) are carved out of the region. Each is prepared once here
  // and unprepared in CloseDevice.
  for (int i = 0; i < kBufferCount; ++i) {
    m_headers[i] = WAVEHDR{};
    m_headers[i].lpData = m_pBuffers.get() + i * kBufferBytes;
    m_headers[i].dwBufferLength = kBufferBytes;
    waveOutPrepareHeader(m_hWaveOut, &m_headers[i], sizeof(WAVEHDR));
  }
  return true;
}

bool CSoundPlayer::SeekAudio(int64_t offset) {
  // Positions beyond 2 GB are reached in steps; a position past the end reads nothing.
  int64_t position = std::max<int64_t>(0, m_nDataOffset + offset);
  // SetFilePointer takes a 32-bit distance. A position of 5,000,000,000 bytes is reached as
  // 2147483647, then 2147483647 and 705032706 from the current position.
  int32_t step = static_cast<int32_t>(std::min<int64_t>(position, std::numeric_limits<int32_t>::max()));
  if (SetFilePointer(m_hFile, step, FILE_BEGIN) == INVALID_SET_FILE_POINTER) return false;
  for (position -= step; position > 0; position -= step) {
    step = static_cast<int32_t>(std::min<int64_t>(position, std::numeric_limits<int32_t>::max()));
    if (SetFilePointer(m_hFile, step, FILE_CURRENT) == INVALID_SET_FILE_POINTER) return false;
  }
  return true;
}

bool CSoundPlayer::Play(int32_t startMs, int32_t lengthMs) {
  if (!m_hWaveOut || !m_pBuffers) return false;
  if (lengthMs < 0) return true;
  SoundStream& s = *m_pStream;
  // Every stretch starts from a fresh decoder and synthesiser, because the seek below lands on a
  // byte chosen by proportion, not on a known frame boundary.
  s.synth.Init();
  s.pcmPos = 0;
  s.inputFill = 0;
  s.stream.Init();
  s.frame.Init();

  // Where the stretch starts, in proportion to the file's size, on a multiple of 4 bytes.
  uint64_t offset = ClampedTruncate(s.fileSize * static_cast<double>(startMs) / m_dTotalMs, UINT32_MAX) & ~uint64_t{3};
  SeekAudio(static_cast<int64_t>(offset));

  // At 44100 Hz, 2000 ms give 88200 samples per channel. A length of 0 gives a limit of 0, which
  // FillDecoded treats as no limit.
  m_nSampleLimit =
      static_cast<uint32_t>(ClampedTruncate(s.sampleRate * static_cast<double>(lengthMs) * 0.001, UINT32_MAX));
  m_nSamplesPlayed = 0;
  m_pStretch.reset();
  m_bStretchInputDone = false;
  if (m_dTempo != 1.0)
    m_pStretch = std::make_unique<platform::TimeStretch>(s.stereo ? 2 : 1, int(s.sampleRate), m_dTempo);

  while (QueueFreeBuffers()) WaitForSingleObject(m_hEvent, kWaitMs);
  while (AnyBufferQueued()) Sleep(kDrainPollMs);

  s.frame.Finish();
  s.stream.Finish();
  return true;
}

bool CSoundPlayer::QueueFreeBuffers() {
  for (WAVEHDR& header : m_headers) {
    if (WaveHeaderFlags(header) & WHDR_INQUEUE) continue;
    header.dwBufferLength = kBufferBytes;
    bool more = FillBuffer(header.lpData, &header.dwBufferLength);
    // An empty fill is not written, so the end of the data queues no silent buffer.
    if (header.dwBufferLength > 0 && waveOutWrite(m_hWaveOut, &header, sizeof(WAVEHDR)) != MMSYSERR_NOERROR)
      m_bOutputFailed = true;
    if (!more) return false;
  }
  return true;
}

bool CSoundPlayer::FillBuffer(uint8_t* destination, uint32_t* length) {
  return m_pStretch ? FillStretched(destination, length) : FillDecoded(destination, length);
}

// Decoded samples go into the stretcher a piece at a time until it gives a whole buffer;
// after the stretch's last sample it gives what it held back.
bool CSoundPlayer::FillStretched(uint8_t* destination, uint32_t* length) {
  const uint32_t channels = m_pStream->stereo ? 2 : 1, frameBytes = 2 * channels;
  const uint32_t wanted = *length / frameBytes;
  auto* out = reinterpret_cast<int16_t*>(destination);
  uint32_t taken = 0;
  while (taken < wanted) {
    taken += m_pStretch->Take(out + size_t(taken) * channels, wanted - taken);
    // After the stretcher's Finish, whatever Take gives is all that remains, so a short buffer
    // ends the stretch.
    if (taken == wanted || m_bStretchInputDone) break;
    int16_t decoded[4096];
    uint32_t bytes = sizeof decoded;
    const bool more = FillDecoded(reinterpret_cast<uint8_t*>(decoded), &bytes);
    m_pStretch->Put(decoded, bytes / frameBytes);
    if (!more) {
      m_pStretch->Finish();
      m_bStretchInputDone = true;
    }
  }
  *length = taken * frameBytes;
  return taken == wanted;
}

bool CSoundPlayer::FillDecoded(uint8_t* destination, uint32_t* length) {
  SoundStream& s = *m_pStream;
  uint32_t n = *length / 2;
  if (s.stereo) n >>= 1;
  // The request is cut to what remains of the limit. A request cut to nothing ends the stretch
  // with an empty buffer.
  if (m_nSampleLimit != 0 && uint64_t{m_nSamplesPlayed} + n > m_nSampleLimit) {
    n = m_nSampleLimit - m_nSamplesPlayed;
    if (n == 0) {
      *length = 0;
      return false;
    }
  }
  m_nSamplesPlayed += n;

  uint8_t* out = destination;
  bool more = true;
  while (n > 0 && more) {
    uint32_t k = std::min(n, s.synth.Length() - s.pcmPos);
    if (k > 0) {
      const MpegFixed* left = s.synth.Samples(0) + s.pcmPos;
      const MpegFixed* right = nullptr;
      // A mono frame in a stereo stream is sent to both channels.
      if (s.stereo) right = s.synth.Channels() == 1 ? left : s.synth.Samples(1) + s.pcmPos;
      WritePcm16(out, k, left, right);
      s.pcmPos += k;
      n -= k;
      if (n == 0) break;
    }
    // Reached once the current frame's samples are used up. A false result ends the fill with
    // whatever was already written.
    more = DecodeNextFrame();
  }
  *length = static_cast<uint32_t>(out - destination);
  return more;
}

bool CSoundPlayer::DecodeNextFrame() {
  SoundStream& s = *m_pStream;
  for (;;) {
    int error = s.frame.Decode(s.stream);
    if (error == MPEG_ERROR_NONE) break;
    if (MpegRecoverable(error)) continue;
    // The decoder needs more data: keep the unused tail and read behind it.
    if (const uint8_t* next = s.stream.NextFrame()) {
      s.inputFill = static_cast<uint32_t>(s.input + s.inputFill - next);
      std::memmove(s.input, next, s.inputFill);
    }
    uint32_t read = 0;
    if (!ReadFile(m_hFile, s.input + s.inputFill, SoundStream::kInputBytes - s.inputFill, &read) || read == 0)
      return false;
    s.inputFill += read;
    s.stream.Buffer(s.input, s.inputFill);
  }
  s.synth.Synth(s.frame);
  s.pcmPos = 0;
  ++m_nFramesDecoded;
  return true;
}

bool CSoundPlayer::AnyBufferQueued() const {
  return std::any_of(std::begin(m_headers), std::end(m_headers),
                     [](const WAVEHDR& header) { return (WaveHeaderFlags(header) & WHDR_INQUEUE) != 0; });
}

void CSoundPlayer::CloseDevice() {
  if (!m_hWaveOut) return;
  // Restart comes before reset, so that even a paused device gives back every queued buffer before
  // the headers are unprepared and their memory freed.
  waveOutRestart(m_hWaveOut);
  waveOutReset(m_hWaveOut);
  if (m_pBuffers) {
    for (WAVEHDR& header : m_headers) waveOutUnprepareHeader(m_hWaveOut, &header, sizeof(WAVEHDR));
    m_pBuffers.reset();
  }
  if (m_bVolumeSaved) waveOutSetVolume(m_hWaveOut, m_dwSavedVolume);
  m_bVolumeSaved = false;
  if (waveOutClose(m_hWaveOut) != MMSYSERR_NOERROR) m_bOutputFailed = true;
  m_hWaveOut = nullptr;
}

void CSoundPlayer::Close() {
  CloseDevice();
  if (m_hFile) {
    CloseHandle(m_hFile);
    m_hFile = nullptr;
  }
}
