// What an output device does behind wave_out.h. wave_out.cpp keeps the header flags and
// the queue bookkeeping; a device only moves bytes and reports finished buffers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/wave/wave_out.h"

namespace platform {

// Called by a device (from any thread) when it is done with a buffer.
using BufferDone = void (*)(HWAVEOUT owner, WAVEHDR* header);

class WaveDevice {
 public:
  virtual ~WaveDevice() = default;
  // Takes the buffer into the device's queue; the device calls done(owner, header) once it
  // has played it, possibly before Write returns. False when it cannot take it.
  virtual bool Write(WAVEHDR* header) = 0;
  // Drops every queued buffer, calling done for each.
  virtual void Reset() = 0;
  virtual void Restart() = 0;
  // Ends output after what was already handed to the sound system; false when data was lost.
  virtual bool Close() = 0;
  // Left volume in the low word, right in the high word; applied to the samples written.
  virtual void SetVolume(uint32_t volume) = 0;
};

struct WaveDeviceRequest {
  WAVEFORMATEX format;
  HWAVEOUT owner = nullptr;
  BufferDone done = nullptr;
};

// Opens a PortAudio output (index among portAudioOutputs()), or reports why not.
MMRESULT OpenPortAudioDevice(uint32_t index, const WaveDeviceRequest& request, std::unique_ptr<WaveDevice>* device);
uint32_t CountPortAudioOutputs();

MMRESULT OpenWavFileDevice(const std::string& path, const WaveDeviceRequest& request,
                           std::unique_ptr<WaveDevice>* device);

}  // namespace platform
