/*
 * Turns a stretch of a voice file into samples. The device's sound player plays the stretch into a
 * scratch WAV file named after the process id, and the file is then read back. Each Decode
 * redirects the wave output, and the destructor restores it.
 */
#include "tools/kalimo-content/voices/stretch_decoding.h"

#include <unistd.h>

#include <system_error>

#include "device/audio/sound_player.h"
#include "platform/core/text.h"
#include "platform/wave/wave_out.h"

StretchDecoder::StretchDecoder()
    : scratch_(std::filesystem::temp_directory_path() / ("kalimo-stretch-" + std::to_string(::getpid()) + ".wav")) {}

StretchDecoder::~StretchDecoder() {
  std::error_code code;
  std::filesystem::remove(scratch_, code);
  platform::SelectWaveOutput("");
}

bool StretchDecoder::Decode(std::u16string_view voiceFile, int32_t startMs, int32_t lengthMs, PcmSound* sound,
                            std::string* error) {
  if (!platform::SelectWaveOutput("wav:" + scratch_.string(), error)) return false;
  bool played = false;
  {
    CSoundPlayer player;
    if (player.Open(voiceFile)) {
      played = player.Play(startMs, lengthMs);
      player.Close();
      // A play counts only if the output reported no failure.
      played = played && !player.OutputFailed();
    }
  }
  if (!played) {
    *error = platform::Utf16ToUtf8(voiceFile) + ": the sound player cannot play it";
    return false;
  }
  return ReadWavFile(scratch_, sound, error);
}
