#include "tools/kalimo-content/voices/voice_file_encoding.h"

#include <cstdint>
#include <system_error>

#include "platform/wave/wave_out.h"
#include "tools/kalimo-content/voices/run_program.h"
#include "tools/kalimo-content/voices/speech_synthesis.h"

static_assert(kSpeechRate == 22050, "lame is told the output rate in kHz below");

namespace {

// The samples as a WAV file, through the WAV output device.
bool WriteWav(const std::vector<int16_t>& samples, const std::filesystem::path& path, std::string* error) {
  using namespace platform;
  if (!SelectWaveOutput("wav:" + path.string(), error)) return false;
  const WAVEFORMATEX format = Pcm16Format(1, kSpeechRate);
  HWAVEOUT out = nullptr;
  bool ok = waveOutOpen(&out, 0, &format, nullptr, CALLBACK_NULL) == MMSYSERR_NOERROR;
  if (ok) {
    WAVEHDR header;
    header.lpData = reinterpret_cast<uint8_t*>(const_cast<int16_t*>(samples.data()));
    header.dwBufferLength = static_cast<uint32_t>(samples.size() * 2);
    ok = waveOutPrepareHeader(out, &header, sizeof header) == MMSYSERR_NOERROR &&
         waveOutWrite(out, &header, sizeof header) == MMSYSERR_NOERROR;
    waveOutUnprepareHeader(out, &header, sizeof header);
    ok = waveOutClose(out) == MMSYSERR_NOERROR && ok;
  }
  SelectWaveOutput("");
  if (!ok) *error = path.string() + ": cannot be written";
  return ok;
}

}  // namespace

bool EncodeVoiceFile(const std::vector<int16_t>& samples, const std::filesystem::path& mp3, std::string* error) {
  std::filesystem::path wav = mp3, partial = mp3;
  wav += ".wav";
  partial += ".part";
  if (samples.size() * 2 > UINT32_MAX - 64) {
    *error = mp3.string() + ": too much speech for one voice file";
    return false;
  }
  if (!WriteWav(samples, wav, error)) return false;
  // Mono at the same rate, constant bit rate, no tag frame before the audio, and no bit
  // reservoir: every frame decodes on its own, so a seek starts playing at the first frame
  // after the byte it lands on.
  const bool encoded = RunProgram({"lame", "--quiet", "-m", "m", "--resample", "22.05", "-b",
                                   std::to_string(kVoiceKbps), "--cbr", "--nores", "-t", "--noreplaygain",
                                   wav.string(), partial.string()},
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
