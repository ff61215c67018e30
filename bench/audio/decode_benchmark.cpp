// Decoding and converting a whole voice file to 16-bit PCM through the sound player (to a
// WAV device writing to /dev/null, not in real time), against madplay on the same file in
// the same run, and played a quarter slower through the time-stretcher. Prints the ratios
// and the player's speed in multiples of real time.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "device/audio/sound_player.h"
#include "platform/core/device_image.h"
#include "platform/wave/wave_out.h"
#include "tools/kalimo-content/voices/run_program.h"

namespace {

// One folder per process id, so two runs at once do not share or delete each other's files; main
// removes it on both the failure and the success path.
const std::filesystem::path kFolder =
    std::filesystem::temp_directory_path() / ("kalimo-bench-audio-" + std::to_string(getpid()));
const std::string kVoice = (kFolder / "voice.mp3").string();
// Stays 0 until MakeVoiceFile succeeds; main only divides by the timings, never by this.
double g_audioSeconds = 0;

// Only success counts here: the error text RunProgram fills in is dropped, and callers give their
// own reason.
bool Run(const std::vector<std::string>& argv) {
  std::string error;
  return RunProgram(argv, &error);
}

// About a minute of synthesised French speech, encoded as the voice files are.
bool MakeVoiceFile(std::string* reason) {
  std::filesystem::create_directories(kFolder);
  std::string text;
  for (int i = 0; i < 8; ++i)
    text +=
        "Bonjour, je voudrais une chambre pour deux personnes avec vue sur le jardin, s'il vous plait. "
        "Pouvez-vous m'indiquer le chemin de la gare et l'heure du prochain train pour Pékin ? ";
  std::string wav = (kFolder / "voice.wav").string();
  // The comma expression stores the reason and then returns false, so the caller prints it.
  if (!Run({ESPEAK_PROGRAM, "-v", "fr", "-w", wav, text})) return *reason = "espeak-ng failed", false;
  if (!Run({LAME_PROGRAM, "--quiet", wav, kVoice})) return *reason = "lame failed", false;
  std::string error;
  // The player is given "\\voice.mp3" below, a path inside this mounted folder, and its output
  // goes to the WAV device selected here.
  if (!platform::MountHostFolder(kFolder, &error) || !platform::SelectWaveOutput("wav:/dev/null", &error))
    return *reason = error, false;
  // Opens the file once before any timing, so a file the player rejects stops the run with a
  // reason instead of every iteration being skipped.
  CSoundPlayer probe;
  if (!probe.Open(u"\\voice.mp3")) return *reason = "the player cannot open the voice file", false;
  probe.Close();
  // Reads the WAV as a 44-byte header followed by 16-bit mono samples at 22050 Hz: 2,646,044 bytes
  // give 2,646,000 / 44,100 = 60 s.
  g_audioSeconds = static_cast<double>(std::filesystem::file_size(wav) - 44) / (22050 * 2);
  return true;
}

// Each iteration builds, opens, plays and closes a new player, so opening and setting up the
// decoder are timed with the decoding.
void BM_SoundPlayerToWav(benchmark::State& state, double tempo) {
  for (auto _ : state) {
    CSoundPlayer player;
    if (!player.Open(u"\\voice.mp3")) state.SkipWithError("open failed");
    player.SetTempo(tempo);
    player.Play(0, 0);
    player.Close();
  }
}

void BM_Madplay(benchmark::State& state, const char* output) {
  for (auto _ : state)
    if (!Run({MADPLAY_PROGRAM, "-Q", "-o", output, kVoice})) state.SkipWithError("madplay failed");
}

// The captured names become "BM_SoundPlayerToWav/recorded" and so on, the prefixes main looks up.
// Real time is used because madplay's work happens in a child process, which this process's
// processor time would leave out.
BENCHMARK_CAPTURE(BM_SoundPlayerToWav, recorded, 1.0)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK_CAPTURE(BM_SoundPlayerToWav, slower, 0.75)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK_CAPTURE(BM_Madplay, null, "null:")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK_CAPTURE(BM_Madplay, raw, "raw:/dev/null")->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

// Keeps the mean real time of every benchmark for the summary.
class Summary : public benchmark::ConsoleReporter {
 public:
  // Inside this class, Run names the benchmark library's run record, not the Run function above.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred) seconds[run.benchmark_name()] = run.GetAdjustedRealTime() / 1000.0;
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> seconds;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  std::string reason;
  if (!MakeVoiceFile(&reason)) {
    std::fprintf(stderr, "decode benchmark: %s\n", reason.c_str());
    std::filesystem::remove_all(kFolder);
    return 1;
  }
  Summary summary;
  benchmark::RunSpecifiedBenchmarks(&summary);
  // Matches on a prefix because the reported names carry suffixes such as the minimum time and
  // real_time. Returns 0 for a benchmark that was filtered out or failed, and the ratios below
  // check for that.
  auto seconds = [&](const std::string& prefix) {
    for (const auto& [name, value] : summary.seconds)
      if (name.rfind(prefix, 0) == 0) return value;
    return 0.0;
  };
  double player = seconds("BM_SoundPlayerToWav/recorded"), slower = seconds("BM_SoundPlayerToWav/slower");
  for (const char* output : {"null", "raw"}) {
    double madplay = seconds(std::string("BM_Madplay/") + output);
    if (player > 0 && madplay > 0) std::printf("player / madplay -o %s = %.2f\n", output, player / madplay);
  }
  if (player > 0)
    std::printf("player speed: %.0f x real time (%.1f s of audio)\n", g_audioSeconds / player, g_audioSeconds);
  // At tempo 0.75 the same audio lasts longer: 60 s becomes 60 / 0.75 = 80 s heard.
  if (player > 0 && slower > 0)
    std::printf("slower / as recorded = %.2f; slower speed: %.0f x real time (%.1f s heard)\n", slower / player,
                g_audioSeconds / 0.75 / slower, g_audioSeconds / 0.75);
  std::filesystem::remove_all(kFolder);
  return 0;
}
