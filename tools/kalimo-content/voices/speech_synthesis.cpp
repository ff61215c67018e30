/*
 * Maps language codes to synthesiser voices and keeps their speech in a cache folder per voice.
 * Each file is named by a hash of voice, speed and text. Prepare finds the texts whose sound is
 * missing or stale and writes each text beside its entry. It runs espeak-ng, which also writes
 * phonemes, or flite followed by a sox resample, several processes at a time, and renames each
 * finished .part.wav into place. Load and Phonemes only read these files, so a text must be
 * prepared first for the same voice.
 */
#include "tools/kalimo-content/voices/speech_synthesis.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>

#include "platform/core/text.h"
#include "tools/kalimo-content/readings/pinyin.h"
#include "tools/kalimo-content/voices/run_program.h"
#include "tools/kalimo-content/voices/spoken_text.h"
#include "tools/kalimo-content/voices/wav_file.h"

namespace {

// Words per minute of espeak-ng: a little slower than its default, for listeners abroad.
constexpr const char* kWordsPerMinute = "150";
// Samples quieter than this around the speech are the synthesiser's own silence.
constexpr int kSilenceLevel = 64;

// 64-bit FNV-1a: each byte is XORed into the hash, which is then multiplied by the prime.
// Collisions are caught by the .txt file Prepare keeps beside each sound.
uint64_t Fnv1a(std::string_view bytes) {
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

// A file that cannot be opened reads as an empty string.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Appends to the last name rather than adding a path component: ".../1a2b...c3" becomes
// ".../1a2b...c3.wav".
std::filesystem::path WithSuffix(std::filesystem::path base, const char* suffix) {
  base += suffix;
  return base;
}

// The cache folder of a voice: the engine's voices have names of their own.
std::string FolderName(const LanguageVoice& voice) {
  // The "flite-" prefix keeps a flite voice out of the folder of an espeak-ng voice with the same
  // name.
  return voice.engine == SpeechEngine::kFlite ? std::string("flite-") + voice.voice : voice.voice;
}

}  // namespace

const std::vector<LanguageVoice>& LanguageVoices() {
  // Built once, on the first call.
  static const std::vector<LanguageVoice> voices = {
      {u"FR", SpeechEngine::kEspeak, "fr"},
      // flite's US male voice: the best understood of Debian's English voices.
      {u"US", SpeechEngine::kFlite, "rms"},
      {u"IT", SpeechEngine::kEspeak, "it"},
      {u"SP", SpeechEngine::kEspeak, "es"},
      // Mandarin read from tone-numbered pinyin: given the characters it guesses polyphones
      // and misses the tone changes of 一 and 不; the voice "cmn" reads pinyin with English rules.
      {u"CN", SpeechEngine::kEspeak, "cmn-latn-pinyin", "cmn", true},
  };
  return voices;
}

std::u16string TextToSay(const LanguageVoice& voice, std::u16string_view piece) {
  // Checked first: CN has both a reading and an own language, so its pieces are spelt after
  // PinyinForEspeak.
  if (voice.needsReading) return SpellCapitalRuns(PinyinForEspeak(piece));
  if (voice.ownLanguage) return SpellCapitalRuns(piece);
  return voice.engine == SpeechEngine::kFlite ? WithoutAccents(piece) : std::u16string(piece);
}

std::vector<std::string> LanguageSwitches(std::string_view phonemes, std::string_view own) {
  std::vector<std::string> found;
  // Each search restarts one past the last "(", so in "((en)" the rejected "(en" is followed by
  // "en", which counts.
  for (size_t open = phonemes.find('('); open != std::string_view::npos; open = phonemes.find('(', open + 1)) {
    const size_t close = phonemes.find(')', open);
    // An unclosed "(" ends the scan.
    if (close == std::string_view::npos) break;
    const std::string_view name = phonemes.substr(open + 1, close - open - 1);
    // A name starts with a lowercase letter and holds only lowercase letters, digits and "-";
    // other text in brackets is skipped. Example: "(en)hello(cmn)ni3" with own "cmn" gives {"en"}.
    bool isName = !name.empty() && name[0] >= 'a' && name[0] <= 'z';
    for (char c : name) isName = isName && ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-');
    if (!isName || name == own) continue;
    if (std::find(found.begin(), found.end(), name) == found.end()) found.emplace_back(name);
  }
  return found;
}

SpeechCache::SpeechCache(std::filesystem::path folder, int parallel)
    : folder_(std::move(folder)), parallel_(parallel) {}

std::filesystem::path SpeechCache::PathOf(const LanguageVoice& voice, std::u16string_view text) const {
  // The key holds everything that changes the sound.
  const std::string key = FolderName(voice) + '\n' + kWordsPerMinute + '\n' + platform::Utf16ToUtf8(text);
  char name[24];
  // Sixteen zero-padded hex digits fit in the 24-char buffer with its terminator.
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(Fnv1a(key)));
  return folder_ / FolderName(voice) / name;
}

bool SpeechCache::Prepare(const LanguageVoice& voice, const std::vector<std::u16string>& texts, std::string* error) {
  std::error_code code;
  const std::filesystem::path folder = folder_ / FolderName(voice);
  std::filesystem::create_directories(folder, code);
  if (code) {
    *error = folder.string() + ": " + code.message();
    return false;
  }
  std::vector<std::vector<std::string>> commands, resamples;
  std::vector<std::filesystem::path> made;
  std::set<std::filesystem::path> planned;
  for (const std::u16string& text : texts) {
    const std::filesystem::path base = PathOf(voice, text);
    const std::string utf8 = platform::Utf16ToUtf8(text);
    const std::filesystem::path wav = WithSuffix(base, ".wav"), spoken = WithSuffix(base, ".txt");
    // The text kept beside the sound guards against two texts with the same hash.
    const bool phonemesKept = !voice.ownLanguage || std::filesystem::exists(WithSuffix(base, ".phonemes"), code);
    if (std::filesystem::exists(wav, code) && phonemesKept && ReadAll(spoken) == utf8) continue;
    // The same text twice in one call maps to one base and is synthesised once.
    if (!planned.insert(base).second) continue;
    {
      std::ofstream out(spoken, std::ios::binary | std::ios::trunc);
      out << utf8;
      if (!out) {
        *error = spoken.string() + ": cannot be written";
        return false;
      }
    }
    // The stale sound is removed, so if synthesis fails the new .txt is not paired with the old
    // sound.
    std::filesystem::remove(wav, code);
    if (voice.engine == SpeechEngine::kEspeak) {
      // "--" ends the options, so a text starting with "-" is spoken, not parsed; -x with
      // --phonout writes the phonemes to the .phonemes file.
      commands.push_back({"espeak-ng", "-v", voice.voice, "-s", kWordsPerMinute, "-x",
                          "--phonout=" + WithSuffix(base, ".phonemes").string(), "-w",
                          WithSuffix(base, ".part.wav").string(), "--", utf8});
    } else {
      // flite speaks at 16 kHz; sox brings it to the voice files' rate.
      commands.push_back({"flite", "-voice", voice.voice, "-t", utf8, "-o", WithSuffix(base, ".16k.wav").string()});
      resamples.push_back(ResampleCommand(WithSuffix(base, ".16k.wav"), kSpeechRate, WithSuffix(base, ".part.wav")));
    }
    made.push_back(base);
  }
  // The resamples run only when every synthesis succeeded; each needs its own .16k.wav.
  const bool said = RunPrograms(commands, parallel_, error) && RunPrograms(resamples, parallel_, error);
  if (!resamples.empty()) {
    // The 16 kHz files are removed even after a failure; they are only intermediate.
    for (const std::filesystem::path& base : made) std::filesystem::remove(WithSuffix(base, ".16k.wav"), code);
  }
  // A failed run leaves no .wav for its texts, so the next Prepare synthesises them again.
  if (!said) return false;
  // Only whole files get their final name, so an interrupted build leaves no broken sound.
  for (const std::filesystem::path& base : made) {
    std::filesystem::rename(WithSuffix(base, ".part.wav"), WithSuffix(base, ".wav"), code);
    if (code) {
      *error = WithSuffix(base, ".wav").string() + ": " + code.message();
      return false;
    }
  }
  // Counts across every Prepare call of this cache.
  synthesised_ += static_cast<int>(made.size());
  return true;
}

bool SpeechCache::Load(const LanguageVoice& voice, std::u16string_view text, std::vector<int16_t>* samples,
                       std::string* error) {
  const std::filesystem::path wav = WithSuffix(PathOf(voice, text), ".wav");
  PcmSound sound;
  if (!ReadWavFile(wav, &sound, error)) return false;
  // Files come from a synthesiser, so their format is checked rather than assumed.
  if (sound.channels != 1 || sound.sampleRate != kSpeechRate) {
    *error = wav.string() + ": the synthesiser gave " + std::to_string(sound.channels) + " channel(s) at " +
             std::to_string(sound.sampleRate) + " Hz, not mono at " + std::to_string(kSpeechRate) + " Hz";
    return false;
  }
  // Trims quiet samples from both ends: with the threshold 64, samples 10, -5, 300, ..., 90, -20
  // keep 300 through 90. A sound that is quiet throughout gives no samples.
  size_t first = 0, last = sound.samples.size();
  while (first < last && std::abs(sound.samples[first]) <= kSilenceLevel) ++first;
  while (last > first && std::abs(sound.samples[last - 1]) <= kSilenceLevel) --last;
  samples->assign(sound.samples.begin() + static_cast<ptrdiff_t>(first),
                  sound.samples.begin() + static_cast<ptrdiff_t>(last));
  return true;
}

std::string SpeechCache::Phonemes(const LanguageVoice& voice, std::u16string_view text) const {
  // flite's voices keep no phonemes, so there is nothing to read.
  if (voice.engine != SpeechEngine::kEspeak) return {};
  return ReadAll(WithSuffix(PathOf(voice, text), ".phonemes"));
}
