// Software volume of the wave devices (the sound system's own mixer is left alone).
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// Copies frames of 16-bit samples (one or two channels, interleaved), scaling the left (or
// only) channel by the low word of volume and the right channel by its high word
// (0xFFFF = unchanged, 0 = silent).
void CopyWithVolume(int16_t* destination, const uint8_t* source, size_t frames, unsigned channels, uint32_t volume);

}  // namespace platform
