/*
 * Reads a whole file into memory and accepts it only as a 44-byte-header RIFF WAV whose data chunk
 * starts at byte 36, whose sizes agree with the file length and whose samples are 16-bit. On any
 * mismatch the default-constructed WavContents comes back without valid set.
 */
#include "tests/audio/wav_reader.h"

#include <fstream>
#include <iterator>

namespace {
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes) {
  uint32_t value = 0;
  // Builds the value from the highest byte down, so bytes 0x34 0x12 at `at` with bytes 2 give
  // 0x1234.
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | b[at + i];
  return value;
}
}  // namespace

WavContents ReadWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  WavContents wav;
  if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 36, b.begin() + 40) != "data")
    return wav;
  uint32_t dataBytes = Le(b, 40, 4);
  // For 1000 data bytes the RIFF size must read 1036 and the file must hold exactly 1044 bytes;
  // offset 34 holds bits per sample.
  if (Le(b, 4, 4) != 36 + dataBytes || b.size() != 44 + dataBytes || Le(b, 34, 2) != 16) return wav;
  wav.channels = static_cast<uint16_t>(Le(b, 22, 2));
  wav.sampleRate = Le(b, 24, 4);
  // Samples stay interleaved by channel as stored; the bound stops before a lone trailing byte.
  for (size_t at = 44; at + 1 < b.size(); at += 2) wav.samples.push_back(static_cast<int16_t>(Le(b, at, 2)));
  wav.valid = true;
  return wav;
}
