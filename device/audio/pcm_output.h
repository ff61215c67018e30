// Conversion of the decoder's fixed-point samples (28 fraction bits) to 16-bit
// little-endian PCM, with noise-shaped, randomly dithered rounding and clipping.
#pragma once

#include <cstdint>

struct DitherState {
  int32_t error0 = 0;   // quantisation error of the previous sample
  int32_t error1 = 0;   // half of the error before that
  int32_t error2 = 0;   // the value error1 had one sample earlier
  uint32_t random = 0;  // state of the pseudo-random generator
};

// One state per output channel for the whole program; never reset.
extern DitherState g_ditherLeft;
extern DitherState g_ditherRight;

// One sample reduced to 16 bits (-32768 ... 32767).
int32_t DitherSample(int32_t sample, DitherState& state);

// Writes count samples per channel at out and advances it: left and right interleaved (4
// bytes per pair), or left alone (2 bytes) when right is null.
void WritePcm16(uint8_t*& out, uint32_t count, const int32_t* left, const int32_t* right);
