// Wave output of the handheld: 16-bit PCM buffers queued to an output device, which
// clears a buffer's in-queue flag and signals the caller's event when it is done with it.
//
// Devices are numbered from 0. Which devices exist is chosen by SelectWaveOutput, or else by
// the environment variable KALIMO_WAVE_OUT:
//   portaudio (the default)  the machine's sound system: its default output first, then
//                            every other output device
//   wav:FILE                 one device that writes what would be heard to a WAV file on
//                            the PC, completing each buffer at once (not in real time)
//   none                     no device
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/event.h"

namespace platform {

struct WaveOutObject;
using HWAVEOUT = WaveOutObject*;
using MMRESULT = uint32_t;

enum : uint32_t {
  MMSYSERR_NOERROR = 0,
  MMSYSERR_ERROR = 1,
  MMSYSERR_BADDEVICEID = 2,
  MMSYSERR_INVALHANDLE = 5,
  MMSYSERR_NODRIVER = 6,
  MMSYSERR_NOMEM = 7,
  MMSYSERR_INVALFLAG = 10,
  MMSYSERR_INVALPARAM = 11,
  WAVERR_BADFORMAT = 32,
  WAVERR_STILLPLAYING = 33,
  WAVERR_UNPREPARED = 34,

  WAVE_FORMAT_PCM = 1,

  // waveOutOpen flags.
  CALLBACK_NULL = 0x00000,
  CALLBACK_EVENT = 0x50000,

  // WAVEHDR flags.
  WHDR_DONE = 0x01,
  WHDR_PREPARED = 0x02,
  WHDR_INQUEUE = 0x10,
};

struct WAVEFORMATEX {
  uint16_t wFormatTag = 0;
  uint16_t nChannels = 0;
  uint32_t nSamplesPerSec = 0;
  uint32_t nAvgBytesPerSec = 0;
  uint16_t nBlockAlign = 0;
  uint16_t wBitsPerSample = 0;
  uint16_t cbSize = 0;
};

// PCM, 16 bits per sample: block alignment channels × 2, average bytes per second
// samplesPerSec × block alignment, no extra bytes.
WAVEFORMATEX Pcm16Format(uint16_t channels, uint32_t samplesPerSec);

// A buffer record. The driver changes dwFlags from its own thread while the buffer is
// queued: read it with WaveHeaderFlags.
struct WAVEHDR {
  uint8_t* lpData = nullptr;
  uint32_t dwBufferLength = 0;
  uint32_t dwBytesRecorded = 0;
  uintptr_t dwUser = 0;
  uint32_t dwFlags = 0;
  uint32_t dwLoops = 0;
};

// The flags of a header as the driver last left them.
uint32_t WaveHeaderFlags(const WAVEHDR& header);

// Chooses the output devices ("portaudio", "wav:FILE" or "none"); an empty choice goes back
// to KALIMO_WAVE_OUT. Affects devices opened afterwards. False, with a message, when the
// choice (or, for an empty one, the variable) is not understood: no device then exists.
bool SelectWaveOutput(std::string_view choice, std::string* error = nullptr);

uint32_t waveOutGetNumDevs();
// Opens device deviceId for 16-bit PCM of one or two channels. With CALLBACK_EVENT the event
// is signalled each time the device is done with a buffer.
MMRESULT waveOutOpen(HWAVEOUT* waveOut, uint32_t deviceId, const WAVEFORMATEX* format, HANDLE event, uint32_t flags);
// Volume: left channel in the low word, right channel in the high word, 0xFFFF is full.
MMRESULT waveOutGetVolume(HWAVEOUT waveOut, uint32_t* volume);
MMRESULT waveOutSetVolume(HWAVEOUT waveOut, uint32_t volume);
MMRESULT waveOutPrepareHeader(HWAVEOUT waveOut, WAVEHDR* header, uint32_t size);
MMRESULT waveOutUnprepareHeader(HWAVEOUT waveOut, WAVEHDR* header, uint32_t size);
MMRESULT waveOutWrite(HWAVEOUT waveOut, WAVEHDR* header, uint32_t size);
// Resumes a paused device (playing devices carry on).
MMRESULT waveOutRestart(HWAVEOUT waveOut);
// Stops playback and hands every queued buffer back as done.
MMRESULT waveOutReset(HWAVEOUT waveOut);
// Fails with WAVERR_STILLPLAYING while buffers are queued. A WAV device that could not write
// everything reports MMSYSERR_ERROR here (the device is closed all the same).
MMRESULT waveOutClose(HWAVEOUT waveOut);

}  // namespace platform
