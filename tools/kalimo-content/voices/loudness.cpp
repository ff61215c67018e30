#include "tools/kalimo-content/voices/loudness.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>

namespace {

constexpr double kFullScale = 32768.0;
constexpr int kFrameMs = 50;
constexpr double kAbsoluteGateDb = -60.0;
constexpr double kRelativeGateDb = -15.0;
constexpr int kLimiterMs = 5;
constexpr int kPasses = 4;
constexpr double kCloseEnoughDb = 0.1;

double ToDb(double power) { return power > 0 ? 10.0 * std::log10(power) : -std::numeric_limits<double>::infinity(); }

}  // namespace

double SpeechLoudnessDb(const std::vector<int16_t>& samples, uint32_t sampleRate) {
  const size_t frame = std::max<size_t>(1, sampleRate * kFrameMs / 1000);
  std::vector<double> powers;
  for (size_t at = 0; at < samples.size(); at += frame) {
    const size_t end = std::min(samples.size(), at + frame);
    double sum = 0;
    for (size_t i = at; i < end; ++i) sum += (samples[i] / kFullScale) * (samples[i] / kFullScale);
    const double power = sum / static_cast<double>(end - at);
    if (ToDb(power) > kAbsoluteGateDb) powers.push_back(power);
  }
  if (powers.empty()) return -std::numeric_limits<double>::infinity();
  double mean = 0;
  for (double p : powers) mean += p;
  mean /= static_cast<double>(powers.size());
  double sum = 0;
  size_t count = 0;
  for (double p : powers) {
    if (ToDb(p) < ToDb(mean) + kRelativeGateDb) continue;
    sum += p;
    ++count;
  }
  return ToDb(sum / static_cast<double>(count));
}

double PeakDb(const std::vector<int16_t>& samples) {
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(int{s}));
  return peak > 0 ? 20.0 * std::log10(peak / kFullScale) : -std::numeric_limits<double>::infinity();
}

namespace {

// Multiplies the samples by gain, less around the samples that would go above ceiling.
void ApplyLimitedGain(std::vector<int16_t>* samples, uint32_t sampleRate, double gain, double ceiling) {
  const size_t n = samples->size();
  // The gain each sample may have, then its minimum over 5 ms on either side, then that
  // averaged over 5 ms: the average never exceeds what the loudest sample nearby allows.
  std::vector<double> allowed(n);
  for (size_t i = 0; i < n; ++i) {
    const double level = std::abs((*samples)[i]) * gain;
    allowed[i] = level > ceiling ? gain * ceiling / level : gain;
  }
  const size_t reach = std::max<size_t>(1, sampleRate * kLimiterMs / 1000);
  std::vector<double> lowest(n);
  std::deque<size_t> window;  // indices of increasing allowed gain
  for (size_t i = 0; i < n + reach; ++i) {
    if (i < n) {
      while (!window.empty() && allowed[window.back()] >= allowed[i]) window.pop_back();
      window.push_back(i);
    }
    if (i < reach) continue;
    const size_t centre = i - reach;
    while (window.front() + reach < centre) window.pop_front();
    lowest[centre] = allowed[window.front()];
  }
  std::vector<double> sums(n + 1, 0.0);
  for (size_t i = 0; i < n; ++i) sums[i + 1] = sums[i] + lowest[i];
  const size_t half = reach / 2;
  for (size_t i = 0; i < n; ++i) {
    const size_t from = i > half ? i - half : 0, to = std::min(n, i + half + 1);
    const double g = (sums[to] - sums[from]) / static_cast<double>(to - from);
    const double value = std::round((*samples)[i] * g);
    (*samples)[i] = static_cast<int16_t>(std::clamp(value, -32767.0, 32767.0));
  }
}

double Ceiling(double peakDb) { return kFullScale * std::pow(10.0, peakDb / 20.0); }

}  // namespace

void NormaliseSpeech(std::vector<int16_t>* samples, uint32_t sampleRate, double targetDb, double peakDb) {
  const double ceiling = Ceiling(peakDb);
  // Lowering the peaks takes a little of the loudness away; a second pass or a third gives
  // it back to the rest of the speech.
  for (int pass = 0; pass < kPasses; ++pass) {
    const double loudness = SpeechLoudnessDb(*samples, sampleRate);
    if (!std::isfinite(loudness) || (pass > 0 && std::abs(loudness - targetDb) < kCloseEnoughDb)) return;
    ApplyLimitedGain(samples, sampleRate, std::pow(10.0, (targetDb - loudness) / 20.0), ceiling);
  }
}

void GainSpeech(std::vector<int16_t>* samples, uint32_t sampleRate, double gainDb, double peakDb) {
  ApplyLimitedGain(samples, sampleRate, std::pow(10.0, gainDb / 20.0), Ceiling(peakDb));
}
