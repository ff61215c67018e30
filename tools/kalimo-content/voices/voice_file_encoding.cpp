#include "tools/kalimo-content/voices/voice_file_encoding.h"

#include <cstdint>
#include <system_error>

#include "tools/kalimo-content/voices/run_program.h"
#include "tools/kalimo-content/voices/speech_synthesis.h"
#include "tools/kalimo-content/voices/wav_file.h"

static_assert(kSpeechRate == 22050, "lame is told the output rate in kHz below");

bool EncodeVoiceFile(const std::vector<int16_t>& samples, const std::filesystem::path& mp3, std::string* error) {
  std::filesystem::path wav = mp3, partial = mp3;
  wav += ".wav";
  partial += ".part";
  if (samples.size() * 2 > UINT32_MAX - 64) {
    *error = mp3.string() + ": too much speech for one voice file";
    return false;
  }
  if (!WriteWavFile(wav, 1, kSpeechRate, samples, error)) return false;
  // Mono at the same rate, constant bit rate, no tag frame before the audio, and no bit
  // reservoir: every frame decodes on its own, so a seek starts playing at the first frame
  // after the byte it lands on.
  const bool encoded =
      RunProgram({"lame", "--quiet", "-m", "m", "--resample", "22.05", "-b", std::to_string(kVoiceKbps), "--cbr",
                  "--nores", "-t", "--noreplaygain", wav.string(), partial.string()},
                 error);
  std::error_code code;
  std::filesystem::remove(wav, code);
  if (!encoded) return false;
  std::filesystem::rename(partial, mp3, code);
  if (code) {
    *error = mp3.string() + ": " + code.message();
    return false;
  }
  return true;
}
