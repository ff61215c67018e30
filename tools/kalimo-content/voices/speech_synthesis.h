// Speech of the pieces of text, synthesised by espeak-ng and kept in a cache folder: one
// WAV file per voice and text, so that a later build only synthesises what changed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// The voice of each language code.
struct LanguageVoice {
  const char16_t* code;  // "FR", "US", "IT", "SP", "CN"
  const char* espeakVoice;
};
const std::vector<LanguageVoice>& LanguageVoices();

// Sample rate of espeak-ng's output and of the voice files.
inline constexpr uint32_t kSpeechRate = 22050;

class SpeechCache {
 public:
  // parallel: how many espeak-ng processes run at once.
  SpeechCache(std::filesystem::path folder, int parallel);

  // Synthesises every text that is not in the cache yet. False with a message on failure.
  bool Prepare(const std::string& voice, const std::vector<std::u16string>& texts, std::string* error);

  // The speech of a prepared text, mono at kSpeechRate, without the silence espeak-ng puts
  // before and after it.
  bool Load(const std::string& voice, std::u16string_view text, std::vector<int16_t>* samples, std::string* error);

  int synthesised() const { return synthesised_; }

 private:
  std::filesystem::path PathOf(const std::string& voice, std::u16string_view text) const;

  std::filesystem::path folder_;
  int parallel_;
  int synthesised_ = 0;
};
