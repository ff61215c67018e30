/*
 * Writes a rising two-second tone as mono and stereo WAV files in a folder, then runs lame on them
 * to make four MP3 files, stopping at the first failure with a reason.
 */
#include "tests/support/audio/voice_fixtures.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <vector>

#include "tools/kalimo-content/voices/run_program.h"
#include "tools/kalimo-content/voices/wav_file.h"

namespace {

// A tone that rises in pitch, left and right a fifth apart, written as a WAV file.
bool WriteTone(const std::filesystem::path& path, uint16_t channels) {
  // 2.0 seconds at 22050 Hz gives 44100 frames; stereo pushes two samples per frame, interleaved,
  // with the second channel's frequency 1.5 times the first.
  size_t frames = static_cast<size_t>(kFixtureSeconds * kFixtureRate);
  std::vector<int16_t> samples;
  for (size_t i = 0; i < frames; ++i) {
    double t = static_cast<double>(i) / kFixtureRate;
    for (uint16_t c = 0; c < channels; ++c)
      samples.push_back(static_cast<int16_t>(12000 * std::sin(2 * M_PI * (300 + 100 * t) * (c ? 1.5 : 1.0) * t)));
  }
  std::string error;
  return WriteWavFile(path, channels, kFixtureRate, samples, &error);
}

}  // namespace

bool MakeVoiceFixtures(const std::filesystem::path& folder, std::string* reason) {
  std::string lame = LAME_PROGRAM;
  if (lame.empty()) {
    *reason = "lame is not installed (scripts/bootstrap.sh installs it)";
    return false;
  }
  auto at = [&](const char* name) { return (folder / name).string(); };
  if (!WriteTone(folder / "mono.wav", 1) || !WriteTone(folder / "stereo.wav", 2)) {
    *reason = "cannot write the tone";
    return false;
  }
  // Constant bitrate mono, constant bitrate stereo, mono with only an ID3v2 tag, and variable
  // bitrate joint stereo; each list ends with its output file.
  const std::vector<std::vector<std::string>> encodings = {
      {"-b", "32", "-m", "m", at("mono.wav"), at("mono.mp3")},
      {"-b", "64", "-m", "s", at("stereo.wav"), at("stereo.mp3")},
      {"-b", "32", "-m", "m", "--id3v2-only", "--tt", "Kalimo", "--ta", "Voice", at("mono.wav"), at("tagged.mp3")},
      {"-V", "4", "-m", "j", at("stereo.wav"), at("xing.mp3")},
  };
  for (const auto& arguments : encodings) {
    std::vector<std::string> argv = {lame, "--quiet"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::string error;
    if (!RunProgram(argv, &error)) {
      *reason = "lame failed on " + arguments.back() + ": " + error;
      return false;
    }
  }
  return true;
}
