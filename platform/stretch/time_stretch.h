// Time-stretching of 16-bit PCM: the same sound played at another speed without a change
// of pitch (SoundTouch's overlap-add, which keeps speech clear).
#pragma once

#include <cstdint>
#include <memory>

namespace soundtouch {
class SoundTouch;
}

namespace platform {

class TimeStretch {
 public:
  // `tempo` is the speed against the original: 0.75 plays in 4/3 of the time.
  TimeStretch(int channels, int sampleRate, double tempo);
  ~TimeStretch();
  TimeStretch(const TimeStretch&) = delete;
  TimeStretch& operator=(const TimeStretch&) = delete;

  // Interleaved frames in; what they become is taken out by Take, perhaps later.
  void Put(const int16_t* samples, uint32_t frames);
  // No more input: what is held back is made ready to take.
  void Finish();
  // Up to `maxFrames` stretched frames into `out` (interleaved); the number taken.
  uint32_t Take(int16_t* out, uint32_t maxFrames);

 private:
  std::unique_ptr<soundtouch::SoundTouch> m_engine;
  int m_channels;
  std::unique_ptr<float[]> m_scratch;  // SoundTouch works on floats
  uint32_t m_scratchFrames = 0;
  float* Scratch(uint32_t frames);
};

}  // namespace platform
