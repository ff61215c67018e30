/*
 * Turns the decoder's 28-fraction-bit samples into 16-bit little-endian PCM. WritePcm16 walks one
 * or two channels, DitherSample rounds each sample with error feedback and random dither, and
 * Put16 stores the bytes low first. Each channel keeps its own DitherState across calls, so
 * successive calls continue one noise-shaped stream.
 */
#include "device/audio/pcm_output.h"

DitherState g_ditherLeft;
DitherState g_ditherRight;

namespace {

// A sample has 29 significant bits (the sign and 28 fraction bits), and 13 are dropped to reach
// 16. Shifting kMax & ~kMask right by 13 gives 32767, and kMin gives -32768.
constexpr int kScaleBits = 28 + 1 - 16;
constexpr uint32_t kMask = (1u << kScaleBits) - 1;
constexpr int32_t kMax = 0x0FFFFFFF;
constexpr int32_t kMin = -0x10000000;

inline void Put16(uint8_t*& out, int32_t value) {
  out[0] = static_cast<uint8_t>(value);
  out[1] = static_cast<uint8_t>(value >> 8);
  out += 2;
}

}  // namespace

int32_t DitherSample(int32_t sample, DitherState& state) {
  // Sums are formed in 64 bits so that a sample near the limits of the fixed-point range
  // clips to full scale instead of wrapping round to the opposite sign.
  int64_t s = int64_t{sample} + state.error0 - state.error1 + state.error2;
  state.error2 = state.error1;
  state.error1 = state.error0 / 2;

  uint32_t oldRandom = state.random;
  uint32_t newRandom = oldRandom * 1664525u + 1013904223u;
  state.random = newRandom;

  // Adding half a step (4096) makes the truncation below round to nearest. The difference of two
  // successive uniform random values adds triangular noise of up to one step either way.
  int64_t out = s + (1 << (kScaleBits - 1)) + int64_t{newRandom & kMask} - int64_t{oldRandom & kMask};
  if (out > kMax) {
    out = kMax;
    if (s > kMax) s = kMax;
  } else if (out < kMin) {
    out = kMin;
    if (s < kMin) s = kMin;
  }
  int32_t quantised = static_cast<int32_t>(out) & ~static_cast<int32_t>(kMask);
  // s is clamped before this, so the error fed back holds only the rounding and not the excess
  // that was clipped.
  state.error0 = static_cast<int32_t>(s - quantised);
  return quantised >> kScaleBits;
}

void WritePcm16(uint8_t*& out, uint32_t count, const int32_t* left, const int32_t* right) {
  if (right) {
    for (uint32_t i = 0; i < count; ++i) {
      Put16(out, DitherSample(left[i], g_ditherLeft));
      Put16(out, DitherSample(right[i], g_ditherRight));
    }
  } else {
    for (uint32_t i = 0; i < count; ++i) Put16(out, DitherSample(left[i], g_ditherLeft));
  }
}
