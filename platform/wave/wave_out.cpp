/*
 * Implements the waveOut calls over a WaveDevice picked by SelectWaveOutput or by KALIMO_WAVE_OUT.
 * waveOutOpen checks the flags, the device id and the format, then creates a WaveOutObject whose
 * address is the handle and the owner that devices pass back to MarkDone. A buffer is prepared,
 * written, and unprepared once the device has marked it done. queued counts the buffers held by
 * the device, and waveOutClose refuses while any remain. Header flags change atomically because
 * devices finish buffers from their own threads.
 */
#include "platform/wave/wave_out.h"

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>

#include "platform/wave/wave_device.h"

namespace platform {

// volume only answers waveOutGetVolume. queued is changed by MarkDone on device threads. lostData
// records a failed Write so that Close fails.
struct WaveOutObject {
  std::unique_ptr<WaveDevice> device;
  HANDLE event = nullptr;
  uint32_t volume = 0xFFFFFFFFu;
  uint16_t blockAlign = 0;
  std::atomic<uint32_t> queued{0};
  bool lostData = false;
};

namespace {

// An atomic view of dwFlags, which a device thread changes while the caller reads it.
std::atomic_ref<uint32_t> FlagsOf(WAVEHDR* header) { return std::atomic_ref<uint32_t>(header->dwFlags); }

struct OutputChoice {
  enum Kind { PortAudio, WavFile, None, Invalid } kind = PortAudio;
  std::string path;
};

std::string g_selected;  // set by SelectWaveOutput; empty: the environment decides

// For example, "wav:out.wav" gives WavFile with path "out.wav", "wav:" alone is Invalid, and ""
// gives PortAudio.
OutputChoice ParseChoice(std::string_view text) {
  OutputChoice choice;
  if (text.empty() || text == "portaudio") {
    choice.kind = OutputChoice::PortAudio;
  } else if (text == "none") {
    choice.kind = OutputChoice::None;
  } else if (text.substr(0, 4) == "wav:" && text.size() > 4) {
    choice.kind = OutputChoice::WavFile;
    choice.path = std::string(text.substr(4));
  } else {
    choice.kind = OutputChoice::Invalid;
  }
  return choice;
}

// Read again on every call, so without a selection each count or open sees the current
// environment.
OutputChoice CurrentChoice() {
  if (!g_selected.empty()) return ParseChoice(g_selected);
  const char* env = std::getenv("KALIMO_WAVE_OUT");
  return ParseChoice(env ? env : "");
}

// The count goes down before the flag is cleared: a caller that sees every buffer back may
// close the device at once. The device object outlives this call (a device's close waits
// for its thread to leave its callback).
void MarkDone(HWAVEOUT owner, WAVEHDR* header) {
  owner->queued.fetch_sub(1, std::memory_order_acq_rel);
  auto flags = FlagsOf(header);
  // DONE is set before the release that clears INQUEUE, so a reader that acquires flags without
  // INQUEUE also sees DONE.
  flags.fetch_or(WHDR_DONE, std::memory_order_relaxed);
  flags.fetch_and(~uint32_t{WHDR_INQUEUE}, std::memory_order_release);
  // Signalled after the flags change, so a waiter that wakes finds the buffer finished.
  if (owner->event) SetEvent(owner->event);
}

bool FormatSupported(const WAVEFORMATEX& f) {
  // For example, stereo at 44100 Hz needs nBlockAlign 4 and nAvgBytesPerSec 176400, which is what
  // Pcm16Format builds.
  return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) && f.wBitsPerSample == 16 &&
         f.nBlockAlign == f.nChannels * 2 && f.nSamplesPerSec >= 1000 && f.nSamplesPerSec <= 384000 &&
         f.nAvgBytesPerSec == f.nSamplesPerSec * f.nBlockAlign;
}

MMRESULT CheckHeader(HWAVEOUT waveOut, WAVEHDR* header, uint32_t size) {
  if (!waveOut) return MMSYSERR_INVALHANDLE;
  if (!header || size < sizeof(WAVEHDR)) return MMSYSERR_INVALPARAM;
  return MMSYSERR_NOERROR;
}

}  // namespace

WAVEFORMATEX Pcm16Format(uint16_t channels, uint32_t samplesPerSec) {
  WAVEFORMATEX format;
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = channels;
  format.nSamplesPerSec = samplesPerSec;
  format.wBitsPerSample = 16;
  format.nBlockAlign = static_cast<uint16_t>(channels * 2);
  format.nAvgBytesPerSec = samplesPerSec * format.nBlockAlign;
  format.cbSize = 0;
  return format;
}

uint32_t WaveHeaderFlags(const WAVEHDR& header) {
  // atomic_ref needs a non-const reference; the operation is only a load.
  return std::atomic_ref<uint32_t>(const_cast<uint32_t&>(header.dwFlags)).load(std::memory_order_acquire);
}

bool SelectWaveOutput(std::string_view choice, std::string* error) {
  g_selected = std::string(choice);
  // g_selected is kept even when it is invalid, and then waveOutGetNumDevs returns 0 until another
  // selection is made.
  if (CurrentChoice().kind != OutputChoice::Invalid) return true;
  const char* env = std::getenv("KALIMO_WAVE_OUT");
  // For an empty choice, the message quotes the environment variable instead.
  std::string given = g_selected.empty() ? "KALIMO_WAVE_OUT=" + std::string(env ? env : "") : g_selected;
  if (error) *error = "unknown wave output '" + given + "' (use portaudio, wav:FILE or none)";
  return false;
}

uint32_t waveOutGetNumDevs() {
  switch (CurrentChoice().kind) {
    case OutputChoice::PortAudio: return CountPortAudioOutputs();
    case OutputChoice::WavFile: return 1;
    case OutputChoice::None:
    case OutputChoice::Invalid: break;
  }
  return 0;
}

MMRESULT waveOutOpen(HWAVEOUT* waveOut, uint32_t deviceId, const WAVEFORMATEX* format, HANDLE event, uint32_t flags) {
  if (!waveOut || !format) return MMSYSERR_INVALPARAM;
  *waveOut = nullptr;
  if (flags != CALLBACK_NULL && flags != CALLBACK_EVENT) return MMSYSERR_INVALFLAG;
  if (flags == CALLBACK_EVENT && !event) return MMSYSERR_INVALPARAM;
  // With no device every id fails; a WAV file accepts only id 0.
  if (deviceId >= waveOutGetNumDevs()) return MMSYSERR_BADDEVICEID;
  if (!FormatSupported(*format)) return WAVERR_BADFORMAT;

  std::unique_ptr<WaveOutObject> object(new (std::nothrow) WaveOutObject);
  if (!object) return MMSYSERR_NOMEM;
  object->event = flags == CALLBACK_EVENT ? event : nullptr;
  object->blockAlign = format->nBlockAlign;

  WaveDeviceRequest request{*format, object.get(), &MarkDone};
  OutputChoice choice = CurrentChoice();
  MMRESULT result = choice.kind == OutputChoice::WavFile ? OpenWavFileDevice(choice.path, request, &object->device)
                                                         : OpenPortAudioDevice(deviceId, request, &object->device);
  // On failure the unique_ptr deletes the object, and *waveOut stays null.
  if (result != MMSYSERR_NOERROR) return result;
  *waveOut = object.release();
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutGetVolume(HWAVEOUT waveOut, uint32_t* volume) {
  if (!waveOut) return MMSYSERR_INVALHANDLE;
  if (!volume) return MMSYSERR_INVALPARAM;
  *volume = waveOut->volume;
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutSetVolume(HWAVEOUT waveOut, uint32_t volume) {
  if (!waveOut) return MMSYSERR_INVALHANDLE;
  waveOut->volume = volume;
  waveOut->device->SetVolume(volume);
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutPrepareHeader(HWAVEOUT waveOut, WAVEHDR* header, uint32_t size) {
  if (MMRESULT r = CheckHeader(waveOut, header, size)) return r;
  if (!header->lpData && header->dwBufferLength > 0) return MMSYSERR_INVALPARAM;
  // Clears DONE and INQUEUE and keeps the caller's other bits.
  header->dwFlags = (header->dwFlags & ~uint32_t{WHDR_DONE | WHDR_INQUEUE}) | WHDR_PREPARED;
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutUnprepareHeader(HWAVEOUT waveOut, WAVEHDR* header, uint32_t size) {
  if (MMRESULT r = CheckHeader(waveOut, header, size)) return r;
  uint32_t flags = WaveHeaderFlags(*header);
  // Read atomically, since a device thread may be clearing INQUEUE at this moment.
  if (flags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  header->dwFlags = flags & ~uint32_t{WHDR_PREPARED};
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutWrite(HWAVEOUT waveOut, WAVEHDR* header, uint32_t size) {
  if (MMRESULT r = CheckHeader(waveOut, header, size)) return r;
  uint32_t flags = WaveHeaderFlags(*header);
  if (!(flags & WHDR_PREPARED)) return WAVERR_UNPREPARED;
  if (flags & WHDR_INQUEUE) return WAVERR_STILLPLAYING;
  // Whole frames only: with stereo (blockAlign 4), 1000 bytes pass and 1002 fail.
  if (!header->lpData || header->dwBufferLength % waveOut->blockAlign != 0) return MMSYSERR_INVALPARAM;

  // Marked and counted before Write, because the device may call MarkDone before Write returns;
  // doing this afterwards would leave a finished buffer counted and still in the queue.
  FlagsOf(header).store((flags & ~uint32_t{WHDR_DONE}) | WHDR_INQUEUE, std::memory_order_release);
  waveOut->queued.fetch_add(1, std::memory_order_acq_rel);
  if (!waveOut->device->Write(header)) {
    // Undoes both marks, so the header is back as the caller handed it in.
    waveOut->queued.fetch_sub(1, std::memory_order_acq_rel);
    FlagsOf(header).store(flags, std::memory_order_release);
    waveOut->lostData = true;
    return MMSYSERR_ERROR;
  }
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutRestart(HWAVEOUT waveOut) {
  if (!waveOut) return MMSYSERR_INVALHANDLE;
  waveOut->device->Restart();
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutReset(HWAVEOUT waveOut) {
  if (!waveOut) return MMSYSERR_INVALHANDLE;
  waveOut->device->Reset();
  return MMSYSERR_NOERROR;
}

MMRESULT waveOutClose(HWAVEOUT waveOut) {
  if (!waveOut) return MMSYSERR_INVALHANDLE;
  // Queued buffers still belong to the device; waveOutReset hands them back.
  if (waveOut->queued.load(std::memory_order_acquire) != 0) return WAVERR_STILLPLAYING;
  // The device is closed even when data was already lost, and past the queued check the object is
  // always deleted.
  bool complete = waveOut->device->Close() && !waveOut->lostData;
  delete waveOut;
  return complete ? MMSYSERR_NOERROR : MMSYSERR_ERROR;
}

}  // namespace platform
