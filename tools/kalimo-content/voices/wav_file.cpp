/*
 * Reads and writes 16-bit PCM WAV files. ReadWavFile loads the whole file into memory, walks its
 * RIFF chunks in order, fills the PcmSound from each "fmt " chunk and returns at the first "data"
 * chunk. WriteWavFile writes no bytes itself: it points the WAV output device at the file, plays
 * the samples through it, then selects no output again.
 */
#include "tools/kalimo-content/voices/wav_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>

#include "platform/wave/wave_out.h"

namespace {

// Builds the value from the last byte down, so bytes 0x34 0x12 give 0x1234; the caller keeps at +
// bytes within b.
uint32_t Le(const std::string& b, size_t at, int bytes) {
  uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<uint8_t>(b[at + i]);
  return value;
}

}  // namespace

bool ReadWavFile(const std::filesystem::path& path, PcmSound* sound, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto fail = [&](const char* why) {
    *error = path.string() + ": " + why;
    return false;
  };
  // A file that fails to open sets failbit without eof and is reported here; a read that ran to
  // the end sets eof and passes.
  if (!in.good() && !in.eof()) return fail("cannot be read");
  if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return fail("not a WAV file");
  bool haveFormat = false;
  // The chunks follow one another, each padded to an even length.
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string_view id(b.data() + at, 4);
    const size_t size = Le(b, at + 4, 4);
    const size_t body = at + 8;
    const size_t available = std::min(size, b.size() - body);  // a writer cut short: take what is there
    if (id == "fmt ") {
      if (available < 16) return fail("format chunk too short");
      // Format code 1 is PCM, and the 16 at offset 14 is the bits per sample; the block alignment
      // is not checked.
      if (Le(b, body, 2) != 1 || Le(b, body + 14, 2) != 16) return fail("not 16-bit PCM");
      sound->channels = static_cast<uint16_t>(Le(b, body + 2, 2));
      sound->sampleRate = Le(b, body + 4, 4);
      if (sound->channels < 1 || sound->channels > 2) return fail("neither mono nor stereo");
      haveFormat = true;
    } else if (id == "data") {
      if (!haveFormat) return fail("data before the format chunk");
      // An odd trailing byte is dropped: 7 bytes give 3 samples.
      sound->samples.resize(available / 2);
      for (size_t i = 0; i < sound->samples.size(); ++i)
        sound->samples[i] = static_cast<int16_t>(Le(b, body + 2 * i, 2));
      return true;
    }
    // The step uses the declared size, not what is available, so a cut-short chunk ends the loop;
    // a size of 17 moves to body + 18.
    at = body + size + (size & 1);
  }
  return fail("no data chunk");
}

bool WriteWavFile(const std::filesystem::path& path, uint16_t channels, uint32_t sampleRate,
                  const std::vector<int16_t>& samples, std::string* error) {
  using namespace platform;
  // The device is pointed at the file before opening, and it is reset on every path, whether or
  // not the open succeeded.
  if (!SelectWaveOutput("wav:" + path.string(), error)) return false;
  const WAVEFORMATEX format = Pcm16Format(channels, sampleRate);
  HWAVEOUT out = nullptr;
  bool ok = waveOutOpen(&out, 0, &format, nullptr, CALLBACK_NULL) == MMSYSERR_NOERROR;
  if (ok) {
    WAVEHDR header;
    header.lpData = reinterpret_cast<uint8_t*>(const_cast<int16_t*>(samples.data()));
    header.dwBufferLength = static_cast<uint32_t>(samples.size() * 2);
    ok = waveOutPrepareHeader(out, &header, sizeof header) == MMSYSERR_NOERROR &&
         waveOutWrite(out, &header, sizeof header) == MMSYSERR_NOERROR;
    waveOutUnprepareHeader(out, &header, sizeof header);
    // The close runs even after a failed write, because it comes before `&& ok`, and its failure
    // also fails the call.
    ok = waveOutClose(out) == MMSYSERR_NOERROR && ok;
  }
  SelectWaveOutput("");
  if (!ok) *error = path.string() + ": cannot be written";
  return ok;
}
