// Reads back the 16-bit PCM WAV files the tests make, checking that the header the WAV
// device wrote agrees with the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

struct WavContents {
  bool valid = false;
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  std::vector<int16_t> samples;  // interleaved
};

WavContents ReadWav(const std::filesystem::path& path);
