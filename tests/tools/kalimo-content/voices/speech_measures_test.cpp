// The measures the voice build and its check rely on: espeak-ng's language switches, the
// loudness of speech and its normalisation, and the word errors of what a recogniser heard.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/kalimo-content/voices/loudness.h"
#include "tools/kalimo-content/voices/speech_synthesis.h"
#include "tools/kalimo-content/voices/voice_quality.h"

namespace {

using Strings = std::vector<std::string>;

TEST(LanguageSwitches, FindsEveryOtherLanguageEspeakSwitchesTo) {
  struct Case {
    const char* phonemes;
    Strings switches;
  } cases[] = {
      {"n'i35n_| X'Au214_|", {}},                             // 您好, as Mandarin
      {"(en)nI55nt'u:55_| h,eI55@55Tr'i:55(cmn)_|", {"en"}},  // 您好, pinyin read as English
      {"w'o21_| (en)a11b(cmn)_| (en)aI(cmn) (fr)x(cmn)", {"en", "fr"}},
      {"ts.'o-51_| (cmn)'@r35_|", {}},
      {"a(1)b", {}},  // not a language name
  };
  for (const Case& c : cases) EXPECT_EQ(LanguageSwitches(c.phonemes, "cmn"), c.switches) << c.phonemes;
}

std::vector<int16_t> Tone(double amplitude, size_t samples, size_t period = 50) {
  std::vector<int16_t> out(samples);
  for (size_t i = 0; i < samples; ++i) out[i] = static_cast<int16_t>(amplitude * std::sin(2 * M_PI * i / period));
  return out;
}

TEST(Loudness, SpeechIsMeasuredWithoutItsSilences) {
  // A sine of amplitude A has the power A²/2: 3 dB below a square of the same peak.
  const std::vector<int16_t> tone = Tone(3277, 22050);  // -20 dB peak, -23 dB power
  EXPECT_NEAR(SpeechLoudnessDb(tone, 22050), -23.0, 0.1);
  std::vector<int16_t> padded(22050, 0);
  padded.insert(padded.end(), tone.begin(), tone.end());
  padded.resize(padded.size() + 44100, 0);
  EXPECT_NEAR(SpeechLoudnessDb(padded, 22050), -23.0, 0.1);
  EXPECT_NEAR(PeakDb(tone), -20.0, 0.1);
  EXPECT_TRUE(std::isinf(SpeechLoudnessDb(std::vector<int16_t>(1000, 0), 22050)));
}

TEST(Loudness, NormalisedSpeechReachesTheTargetWithPeaksKeptBelowTheCeiling) {
  struct Case {
    const char* name;
    std::vector<int16_t> speech;
  } cases[] = {
      {"quiet", Tone(500, 22050)},
      {"loud", Tone(30000, 22050)},
      {"quiet with clicks", Tone(800, 22050)},
  };
  for (size_t i = 1000; i < 22050; i += 4000) cases[2].speech[i] = 32767;  // a click every 180 ms
  for (Case& c : cases) {
    NormaliseSpeech(&c.speech, 22050, -22.0, -4.0);
    EXPECT_NEAR(SpeechLoudnessDb(c.speech, 22050), -22.0, 0.5) << c.name;
    EXPECT_LE(PeakDb(c.speech), -4.0 + 0.01) << c.name;
  }
}

TEST(WordErrors, CountsSubstitutionsInsertionsAndDeletions) {
  EXPECT_EQ(ReferenceWords("Could you call this number, for me?"),
            (Strings{"could", "you", "call", "this", "number", "for", "me"}));
  EXPECT_EQ(
      ReferenceWords("I'll take 2. The 798 Art District, 'quoted'"),
      (Strings{"i'll", "take", "two", "the", "seven", "hundred", "ninety", "eight", "art", "district", "quoted"}));
  EXPECT_EQ(ReferenceWords("9am to 1200"), (Strings{"nine", "am", "to", "one", "thousand", "two", "hundred"}));
  const Strings said = {"could", "you", "call", "this", "number"};
  EXPECT_EQ(WordErrors(said, said), 0u);
  EXPECT_EQ(WordErrors(said, {"would", "you", "call", "this", "number"}), 1u);
  EXPECT_EQ(WordErrors(said, {"could", "you", "call", "number"}), 1u);
  EXPECT_EQ(WordErrors(said, {"could", "you", "all", "call", "this", "number", "uh"}), 2u);
  EXPECT_EQ(WordErrors(said, {}), 5u);
}

// Spellings of the same word are made one on both sides, and nothing more.
TEST(WordErrors, SpellingsOfTheSameWordAreNotErrors) {
  EXPECT_EQ(ReferenceWords("OK, sautéed Wi-Fi at 9 a.m. d. ok's"),
            (Strings{"okay", "sauteed", "wi", "fi", "at", "nine", "a", "m", "d", "ok's"}));
  struct Case {
    Strings said, heard;
    size_t errors;
  };
  const Case cases[] = {
      {{"fasten", "your", "seat", "belt"}, {"fasten", "your", "seatbelt"}, 0},
      {{"a", "stomachache"}, {"the", "stomach", "ache"}, 1},
      {{"all", "together"}, {"altogether"}, 2},  // not the same letters: two errors
      {{"seat", "belt"}, {"belt", "seat"}, 2},
      {{"postcard"}, {"post", "card", "card"}, 1},
  };
  for (const Case& c : cases) EXPECT_EQ(WordErrors(c.said, c.heard), c.errors) << c.said.front();
}

}  // namespace
