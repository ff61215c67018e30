/*
 * ReadWav first checks the raw 44-byte header against the file size, then decodes through
 * ReadWavFile; either failure leaves valid false and the other fields empty.
 */
#include "tests/support/audio/wav_reader.h"

#include <fstream>
#include <iterator>
#include <string>
#include <utility>

#include "tools/kalimo-content/voices/wav_file.h"

namespace {
// Little-endian value of `bytes` bytes starting at `at`: the bytes 0x10 0x00 give 16.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | b[at + i];
  return value;
}

// The WAV device writes one 44-byte header whose sizes must match what follows it.
bool HeaderMatchesFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" ||
      std::string(b.begin() + 36, b.begin() + 40) != "data")
    return false;
  uint32_t dataBytes = Le(b, 40, 4);
  // For 1000 data bytes the RIFF size must be 1036, the file 1044 bytes long, and bits per sample
  // 16.
  return Le(b, 4, 4) == 36 + dataBytes && b.size() == 44 + dataBytes && Le(b, 34, 2) == 16;
}
}  // namespace

WavContents ReadWav(const std::filesystem::path& path) {
  WavContents wav;
  if (!HeaderMatchesFile(path)) return wav;
  PcmSound sound;
  std::string error;
  if (!ReadWavFile(path, &sound, &error)) return wav;
  wav.channels = sound.channels;
  wav.sampleRate = sound.sampleRate;
  wav.samples = std::move(sound.samples);
  wav.valid = true;
  return wav;
}
