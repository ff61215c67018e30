// Playing a stretch near the end of a long voice file against one at its start: Open, Play of
// 50 ms and Close, as the conversation page plays one stretch, to a WAV device writing to
// /dev/null (not in real time). The time to the first buffer is the seek plus one buffer's
// decoding; a seek that decoded its way to the stretch would grow with its start. Prints
// late / early.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "device/audio/sound_player.h"
#include "platform/core/device_image.h"
#include "platform/wave/wave_out.h"
#include "tools/kalimo-content/voices/run_program.h"
#include "tools/kalimo-content/voices/wav_file.h"

namespace {

const std::filesystem::path kFolder =
    std::filesystem::temp_directory_path() / ("kalimo-bench-seek-" + std::to_string(getpid()));
constexpr unsigned kRate = 22050;
constexpr int kSeconds = 300;  // longer than the longest voice file of the payload

// Five minutes of a tone, encoded as the voice files are (32 kbit/s mono).
bool MakeVoiceFile(std::string* reason) {
  std::filesystem::create_directories(kFolder);
  std::vector<int16_t> samples(size_t(kSeconds) * kRate);
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = int16_t(8000 * std::sin(2 * M_PI * (300 + double(i % kRate) / 50) * double(i) / kRate));
  std::string error;
  const std::string wav = (kFolder / "voice.wav").string();
  if (!WriteWavFile(wav, 1, kRate, samples, &error)) return *reason = error, false;
  if (!RunProgram({LAME_PROGRAM, "--quiet", "-b", "32", "-m", "m", wav, (kFolder / "voice.mp3").string()}, &error))
    return *reason = "lame failed: " + error, false;
  if (!platform::MountHostFolder(kFolder, &error) || !platform::SelectWaveOutput("wav:/dev/null", &error))
    return *reason = error, false;
  return true;
}

void BM_PlayStretch(benchmark::State& state) {
  const int32_t start = int32_t(state.range(0));
  for (auto _ : state) {
    CSoundPlayer player;
    if (!player.Open(u"\\voice.mp3")) state.SkipWithError("open failed");
    player.Play(start, 50);
    player.Close();
  }
}

BENCHMARK(BM_PlayStretch)
    ->Arg(1000)
    ->Arg((kSeconds - 2) * 1000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1);

class Summary : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred) seconds.push_back(run.GetAdjustedRealTime());
    ConsoleReporter::ReportRuns(runs);
  }
  std::vector<double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::string reason;
  if (!MakeVoiceFile(&reason)) {
    std::fprintf(stderr, "seek benchmark: %s\n", reason.c_str());
    std::filesystem::remove_all(kFolder);
    return 1;
  }
  Summary summary;
  benchmark::RunSpecifiedBenchmarks(&summary);
  if (summary.seconds.size() == 2) std::printf("late / early = %.2f\n", summary.seconds[1] / summary.seconds[0]);
  std::filesystem::remove_all(kFolder);
  return 0;
}
