/*
 * Plays chosen stretches of one MPEG audio file through a CSoundPlayer, to the sound system or
 * into a WAV file. The arguments give the output, the file and the stretches. The output is then
 * selected, the file's folder mounted and a device checked for, before the player opens the file
 * by name. Each stretch is played in order, the player is closed, and its state decides the exit
 * status. The status is 0 when all went well, 1 when something failed at run time and 2 for a
 * usage error.
 */
#include "tools/kalimo-content/play_command.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "device/audio/son_time.h"
#include "device/audio/sound_player.h"
#include "platform/core/device_image.h"
#include "platform/core/text.h"
#include "platform/wave/wave_out.h"
#include "tools/kalimo-content/voices/son_check.h"

namespace {

constexpr const char* kUsage =
    "usage: kalimo-content play [--wav OUT.wav] FILE.mp3 [START-END]...\n"
    "  Plays stretches written as in son attributes (m:ss.mmm-m:ss.mmm; several per argument\n"
    "  separated by \";\"), one after another; with none, the whole file. --wav writes what\n"
    "  would be heard to a WAV file instead of the sound system.\n";

// Prints the message after the command's name and returns 1, the status for every failure once the
// arguments are read; usage errors return 2 instead.
int FailPlay(const std::string& message) {
  std::fprintf(stderr, "kalimo-content play: %s\n", message.c_str());
  return 1;
}

// The stretches of one argument in playing order; false when a piece is not a stretch.
bool ReadStretches(const std::string& argument, std::vector<SoundStretch>& stretches) {
  std::u16string value = platform::Utf8ToUtf16(argument);
  // Blanks are removed before splitting, so "0:01.000 - 0:02.500" still reads as one stretch.
  std::erase_if(value, platform::IsSpace);
  const std::vector<std::u16string_view> pieces = SplitSonPieces(value);
  // An argument with no pieces at all counts as not a stretch.
  if (pieces.empty()) return false;
  for (const std::u16string_view piece : pieces) {
    SoundStretch stretch;
    // The first piece that is not a time range fails the whole argument.
    if (!ParseTimeRange(piece, &stretch)) return false;
    stretches.push_back(stretch);
  }
  return true;
}

}  // namespace

int RunPlayCommand(const std::vector<std::string>& arguments) {
  std::string wavPath;
  std::string file;
  std::vector<SoundStretch> stretches;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    // "--wav" as the last argument has nothing to take, so it falls to the next branch and ends as
    // an unknown option.
    if (a == "--wav" && i + 1 < arguments.size()) {
      wavPath = arguments[++i];
    } else if (a == "--help" || a == "-h" ||
               (a.size() > 1 && a[0] == '-' && !std::isdigit(static_cast<unsigned char>(a[1])))) {
      std::fputs(kUsage, a == "--help" || a == "-h" ? stdout : stderr);
      return a == "--help" || a == "-h" ? 0 : 2;
    } else if (file.empty()) {
      // The first plain argument is the file; every later one adds its stretches, in order, after
      // those already read.
      file = a;
    } else if (!ReadStretches(a, stretches)) {
      std::fprintf(stderr, "kalimo-content play: \"%s\" is not a stretch start-end\n%s", a.c_str(), kUsage);
      return 2;
    }
  }
  if (file.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }

  std::string error;
  // An empty name keeps the sound system; "wav:" and a path sends the output to that file. This
  // comes before the device count is asked for at the check below.
  if (!platform::SelectWaveOutput(wavPath.empty() ? "" : "wav:" + wavPath, &error)) return FailPlay(error);
  std::error_code code;
  std::filesystem::path host = std::filesystem::absolute(file, code);
  // A directory counts as missing, as does a path that cannot be made absolute.
  if (code || !std::filesystem::is_regular_file(host, code)) return FailPlay(file + ": no such file");
  // The file's folder is mounted so that the player can open the file as "\\" and its bare name.
  if (!platform::MountHostFolder(host.parent_path(), &error)) return FailPlay(error);
  if (platform::waveOutGetNumDevs() == 0)
    return FailPlay("no sound output device (use --wav OUT.wav, or set KALIMO_WAVE_OUT=wav:OUT.wav)");

  // Opening the stream creates or empties the WAV file, so an unwritable path fails before any
  // decoding.
  if (!wavPath.empty() && !std::ofstream(wavPath)) return FailPlay("cannot write " + wavPath);

  CSoundPlayer player;
  if (!player.Open(u"\\" + platform::Utf8ToUtf16(host.filename().string()))) {
    // Removes the file created above, so a failed open leaves no empty WAV behind.
    if (!wavPath.empty()) std::filesystem::remove(wavPath, code);
    return FailPlay(file + ": no MPEG audio frame found, or no output device accepts its format");
  }
  // As the handheld does, a stretch of length 0 (its end not within 10 s after its start)
  // is not played; with no stretch at all the whole file is.
  int skipped = 0;
  if (stretches.empty()) player.Play(0, 0);
  for (const SoundStretch& stretch : stretches) {
    if (stretch.lengthMs > 0)
      player.Play(stretch.startMs, stretch.lengthMs);
    else
      ++skipped;
  }
  // The player is closed before its output and decoding counts are read.
  player.Close();
  if (player.OutputFailed())
    return FailPlay("the sound output lost data" + (wavPath.empty() ? "" : ": " + wavPath + " is incomplete"));
  // Decoding nothing is a failure only when something was to be played: the whole file, or at
  // least one stretch of nonzero length. With 3 stretches all of length 0, skipped is 3 and not
  // below 3, so the skipped-stretch message below is given instead.
  if (player.FramesDecoded() == 0 && (stretches.empty() || skipped < static_cast<int>(stretches.size()))) {
    if (!wavPath.empty()) std::filesystem::remove(wavPath, code);
    return FailPlay(file + ": nothing in it could be decoded as MPEG audio");
  }
  if (skipped == 0) return 0;
  // Even when the other stretches played, any skipped one makes the exit status 1.
  return FailPlay(std::to_string(skipped) + " stretch(es) not played: the end must lie 1 ms to 10 s after the start");
}
