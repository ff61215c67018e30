/*
 * Feeds 16-bit interleaved PCM into a SoundTouch engine as floats and converts the stretched
 * floats back to 16-bit, with one float buffer shared by Put and Take that grows to the largest
 * request seen.
 */
#include "platform/stretch/time_stretch.h"

#include <SoundTouch.h>

#include <algorithm>
#include <cmath>

namespace platform {

TimeStretch::TimeStretch(int channels, int sampleRate, double tempo)
    : m_engine(std::make_unique<soundtouch::SoundTouch>()), m_channels(channels) {
  m_engine->setChannels(uint32_t(channels));
  m_engine->setSampleRate(uint32_t(sampleRate));
  m_engine->setTempo(tempo);
  // Speech: the engine's settings for voice, shorter sequences than for music.
  m_engine->setSetting(SETTING_SEQUENCE_MS, 40);
  m_engine->setSetting(SETTING_SEEKWINDOW_MS, 15);
  m_engine->setSetting(SETTING_OVERLAP_MS, 8);
}

TimeStretch::~TimeStretch() = default;

// Grows only, reallocating when more frames are asked for than ever before; its contents are not
// kept, since Put and Take each overwrite it.
float* TimeStretch::Scratch(uint32_t frames) {
  if (frames > m_scratchFrames) {
    m_scratch = std::make_unique<float[]>(size_t(frames) * size_t(m_channels));
    m_scratchFrames = frames;
  }
  return m_scratch.get();
}

void TimeStretch::Put(const int16_t* samples, uint32_t frames) {
  float* f = Scratch(frames);
  const size_t n = size_t(frames) * size_t(m_channels);
  // Dividing by 32768 maps -32768 to -1.0 and 32767 to just under 1.0.
  for (size_t i = 0; i < n; ++i) f[i] = float(samples[i]) / 32768.0f;
  m_engine->putSamples(f, frames);
}

void TimeStretch::Finish() { m_engine->flush(); }

uint32_t TimeStretch::Take(int16_t* out, uint32_t maxFrames) {
  float* f = Scratch(maxFrames);
  const uint32_t frames = m_engine->receiveSamples(f, maxFrames);
  const size_t n = size_t(frames) * size_t(m_channels);
  // Rounds and clamps: a float of 1.0 gives 32768, which becomes 32767.
  for (size_t i = 0; i < n; ++i) out[i] = int16_t(std::clamp(std::lround(f[i] * 32768.0f), -32768L, 32767L));
  return frames;
}

}  // namespace platform
