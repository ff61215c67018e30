// 16-bit PCM WAV files as espeak-ng and the WAV output device write them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct PcmSound {
  uint16_t channels = 0;
  uint32_t sampleRate = 0;
  std::vector<int16_t> samples;  // interleaved when there are two channels
};

// Reads the "fmt " and "data" chunks of a RIFF WAVE file of 16-bit PCM. False, with a
// message, when the file cannot be read or holds anything else.
bool ReadWavFile(const std::filesystem::path& path, PcmSound* sound, std::string* error);

// Writes the samples as a WAV file through the WAV output device. False, with a message,
// when the file cannot be written.
bool WriteWavFile(const std::filesystem::path& path, uint16_t channels, uint32_t sampleRate,
                  const std::vector<int16_t>& samples, std::string* error);
