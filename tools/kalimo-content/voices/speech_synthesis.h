// Speech of the pieces of text, synthesised by espeak-ng or flite and kept in a cache
// folder: one WAV file per voice and text, so that a later build only synthesises what
// changed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

enum class SpeechEngine { kEspeak, kFlite };

// The voice of each language code.
struct LanguageVoice {
  const char16_t* code;  // "FR", "US", "IT", "SP", "CN"
  SpeechEngine engine;
  const char* voice;  // espeak-ng's voice, or flite's
  // For espeak-ng voices that must read every piece with their own rules: the name of
  // their language in espeak-ng's phoneme output; a piece it would read with another
  // language's rules stops the build.
  const char* ownLanguage = nullptr;
  // The voice is given each text's reading (tone-numbered pinyin), never the text itself.
  bool needsReading = false;
};
const std::vector<LanguageVoice>& LanguageVoices();

// What the voice is given for a piece of a line: the piece, spelt for the voices that keep
// to their own language (SpellCapitalRuns), erhua syllables of a reading written as espeak-ng
// reads them (PinyinForEspeak), without accents for flite (WithoutAccents).
std::u16string TextToSay(const LanguageVoice& voice, std::u16string_view piece);

// Sample rate of the synthesised speech and of the voice files.
inline constexpr uint32_t kSpeechRate = 22050;

// The languages espeak-ng switches to in its phoneme output (-x), which marks a switch as
// "(en)" and the way back as "(cmn)", other than `own`; in order of first switch.
std::vector<std::string> LanguageSwitches(std::string_view phonemes, std::string_view own);

class SpeechCache {
 public:
  // parallel: how many synthesiser processes run at once.
  SpeechCache(std::filesystem::path folder, int parallel);

  // Synthesises every text that is not in the cache yet. False with a message on failure.
  bool Prepare(const LanguageVoice& voice, const std::vector<std::u16string>& texts, std::string* error);

  // The speech of a prepared text, mono at kSpeechRate, without the silence the
  // synthesiser puts before and after it.
  bool Load(const LanguageVoice& voice, std::u16string_view text, std::vector<int16_t>* samples, std::string* error);

  // espeak-ng's phonemes (-x) for a prepared text; empty for flite's voices.
  std::string Phonemes(const LanguageVoice& voice, std::u16string_view text) const;

  int synthesised() const { return synthesised_; }

 private:
  std::filesystem::path PathOf(const LanguageVoice& voice, std::u16string_view text) const;

  std::filesystem::path folder_;
  int parallel_;
  int synthesised_ = 0;
};
