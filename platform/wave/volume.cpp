/*
 * Copies interleaved 16-bit samples, then scales each one by its channel's 16-bit volume.
 */
#include "platform/wave/volume.h"

#include <cstring>

namespace platform {

void CopyWithVolume(int16_t* destination, const uint8_t* source, size_t frames, unsigned channels, uint32_t volume) {
  size_t samples = frames * channels;
  std::memcpy(destination, source, samples * sizeof(int16_t));
  uint32_t left = volume & 0xFFFF;
  uint32_t right = volume >> 16;
  // Full volume stops after the plain copy; mono looks only at the low word.
  if (left == 0xFFFF && (channels == 1 || right == 0xFFFF)) return;
  for (size_t i = 0; i < samples; ++i) {
    uint32_t scale = (channels == 2 && (i & 1)) ? right : left;
    // The largest product, 32768 × 65535, still fits in int32. For example, 1000 at volume 0x8000
    // gives 1000 × 32768 / 65535 = 500.
    destination[i] = static_cast<int16_t>(destination[i] * static_cast<int32_t>(scale) / 0xFFFF);
  }
}

}  // namespace platform
