#include "tools/kalimo-content/voices/speech_synthesis.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "platform/core/text.h"
#include "tools/kalimo-content/voices/run_program.h"
#include "tools/kalimo-content/voices/wav_file.h"

namespace {

// Words per minute: a little slower than espeak-ng's default, for listeners abroad.
constexpr const char* kWordsPerMinute = "150";
// Samples quieter than this around the speech are espeak-ng's own silence.
constexpr int kSilenceLevel = 64;

uint64_t Fnv1a(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

const std::vector<LanguageVoice>& LanguageVoices() {
  static const std::vector<LanguageVoice> voices = {
      {u"FR", "fr"}, {u"US", "en-us"}, {u"IT", "it"}, {u"SP", "es"}, {u"CN", "cmn"},
  };
  return voices;
}

SpeechCache::SpeechCache(std::filesystem::path folder, int parallel) : folder_(std::move(folder)), parallel_(parallel) {}

std::filesystem::path SpeechCache::PathOf(const std::string& voice, std::u16string_view text) const {
  // The key holds everything that changes the sound.
  const std::string key = voice + '\n' + kWordsPerMinute + '\n' + platform::Utf16ToUtf8(text);
  char name[24];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(Fnv1a(key)));
  return folder_ / voice / name;
}

bool SpeechCache::Prepare(const std::string& voice, const std::vector<std::u16string>& texts, std::string* error) {
  std::error_code code;
  std::filesystem::create_directories(folder_ / voice, code);
  if (code) {
    *error = (folder_ / voice).string() + ": " + code.message();
    return false;
  }
  std::vector<std::vector<std::string>> commands;
  std::vector<std::filesystem::path> made;
  std::set<std::filesystem::path> planned;
  for (const std::u16string& text : texts) {
    const std::filesystem::path base = PathOf(voice, text);
    const std::string utf8 = platform::Utf16ToUtf8(text);
    std::filesystem::path wav = base;
    wav += ".wav";
    std::filesystem::path spoken = base;
    spoken += ".txt";
    // The text kept beside the sound guards against two texts with the same hash.
    if (std::filesystem::exists(wav, code) && ReadAll(spoken) == utf8) continue;
    if (!planned.insert(base).second) continue;
    {
      std::ofstream out(spoken, std::ios::binary | std::ios::trunc);
      out << utf8;
      if (!out) {
        *error = spoken.string() + ": cannot be written";
        return false;
      }
    }
    std::filesystem::remove(wav, code);
    std::filesystem::path partial = base;
    partial += ".part.wav";
    commands.push_back({"espeak-ng", "-v", voice, "-s", kWordsPerMinute, "-w", partial.string(), "--", utf8});
    made.push_back(base);
  }
  if (!RunPrograms(commands, parallel_, error)) return false;
  // Only whole files get their final name, so an interrupted build leaves no broken sound.
  for (const std::filesystem::path& base : made) {
    std::filesystem::path partial = base, wav = base;
    partial += ".part.wav";
    wav += ".wav";
    std::filesystem::rename(partial, wav, code);
    if (code) {
      *error = wav.string() + ": " + code.message();
      return false;
    }
  }
  synthesised_ += static_cast<int>(made.size());
  return true;
}

bool SpeechCache::Load(const std::string& voice, std::u16string_view text, std::vector<int16_t>* samples,
                       std::string* error) {
  std::filesystem::path wav = PathOf(voice, text);
  wav += ".wav";
  PcmSound sound;
  if (!ReadWavFile(wav, &sound, error)) return false;
  if (sound.channels != 1 || sound.sampleRate != kSpeechRate) {
    *error = wav.string() + ": espeak-ng gave " + std::to_string(sound.channels) + " channel(s) at " +
             std::to_string(sound.sampleRate) + " Hz, not mono at " + std::to_string(kSpeechRate) + " Hz";
    return false;
  }
  size_t first = 0, last = sound.samples.size();
  while (first < last && std::abs(sound.samples[first]) <= kSilenceLevel) ++first;
  while (last > first && std::abs(sound.samples[last - 1]) <= kSilenceLevel) --last;
  samples->assign(sound.samples.begin() + static_cast<ptrdiff_t>(first),
                  sound.samples.begin() + static_cast<ptrdiff_t>(last));
  return true;
}
