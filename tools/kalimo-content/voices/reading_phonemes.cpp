#include "tools/kalimo-content/voices/reading_phonemes.h"

#include <cctype>

namespace {

// espeak-ng's phonemes without stress marks and pauses: the sounds, each syllable's tone
// contour (digits) after its vowel.
std::string Sounds(std::string_view phonemes) {
  std::string out;
  for (char c : phonemes) {
    if (c == '\'' || c == ',' || c == '_' || c == '|' || std::isspace(static_cast<unsigned char>(c))) continue;
    out += c;
  }
  return out;
}

std::string WithoutContours(std::string_view sounds) {
  std::string out;
  for (char c : sounds) {
    if (!std::isdigit(static_cast<unsigned char>(c))) out += c;
  }
  return out;
}

// The contours espeak-ng gives each tone of Mandarin: the third is 214 alone, 21 before
// another syllable and 35 before another third; a neutral syllable is low or level.
bool ContourFits(int tone, int nextTone, std::string_view contour) {
  switch (tone) {
    case 1: return contour == "55";
    case 2: return contour == "35";
    case 3: return contour == "214" || contour == "21" || (nextTone == 3 && contour == "35");
    case 4: return contour == "51" || contour == "53";
    case 5: return contour.size() == 2 && contour[0] == contour[1];
    default: return true;  // a Latin letter
  }
}

}  // namespace

std::vector<Syllable> ReadingSyllables(std::u16string_view piece) {
  std::vector<Syllable> syllables;
  for (const ReadingToken& token : TokenizeReading(piece)) {
    if (token.kind == ReadingToken::kSyllable) syllables.push_back(token.syllable);
    // A Latin letter is said by its name: compared by its sounds alone, with no tone.
    if (token.kind == ReadingToken::kLatin) {
      for (char16_t c : token.text) syllables.push_back({std::string(1, static_cast<char>(c)), 0});
    }
  }
  return syllables;
}

std::string SyllableProbe(const Syllable& syllable) {
  if (syllable.tone == 0) return syllable.base;
  const std::string& base = syllable.base;
  return syllable.Erhua() ? base.substr(0, base.size() - 1) + std::to_string(syllable.tone) + "r" : syllable.Plain();
}

std::string CompareReadingPhonemes(const std::vector<Syllable>& syllables, std::string_view phonemes,
                                   const std::map<std::string, std::string>& alone) {
  const std::string said = Sounds(phonemes);
  size_t at = 0;
  for (size_t i = 0; i < syllables.size(); ++i) {
    const Syllable& syllable = syllables[i];
    const auto known = alone.find(syllable.Plain());
    if (known == alone.end()) return syllable.Plain() + ": its phonemes alone are not known";
    const std::string sounds = WithoutContours(Sounds(known->second));
    // Match the syllable's sounds; its contour is the first run of digits on the way (an
    // erhua syllable has a second one, after its r).
    size_t k = 0, end = at;
    std::string contour;
    bool contourEnded = false;
    auto digit = [&](size_t p) { return std::isdigit(static_cast<unsigned char>(said[p])) != 0; };
    for (; end < said.size() && (k < sounds.size() || digit(end)); ++end) {
      if (digit(end)) {
        if (!contourEnded) contour += said[end];
        continue;
      }
      contourEnded = !contour.empty();
      if (said[end] != sounds[k]) break;
      ++k;
    }
    if (k < sounds.size()) {
      return syllable.Plain() + ": said as \"" + said.substr(at, end - at + 1) + "\", not \"" + sounds + "\"";
    }
    const int nextTone = i + 1 < syllables.size() ? syllables[i + 1].tone : 0;
    if (!ContourFits(syllable.tone, nextTone, contour)) {
      return syllable.Plain() + ": said with the contour " + (contour.empty() ? "(none)" : contour) + ", not a tone " +
             std::to_string(syllable.tone);
    }
    at = end;
  }
  if (at < said.size() && !WithoutContours(said.substr(at)).empty())
    return "more sounds than syllables: \"" + said.substr(at) + "\"";
  return {};
}
