#include "device/content/tone_marks.h"

#include <array>

namespace {

constexpr std::u16string_view kVowels = u"aeiouüAEIOUÜ";

// The vowel with each tone's mark, tones 1 to 4, in the order of kVowels.
constexpr std::array<std::u16string_view, 12> kMarked = {
    u"āáǎà", u"ēéěè", u"īíǐì", u"ōóǒò", u"ūúǔù", u"ǖǘǚǜ", u"ĀÁǍÀ", u"ĒÉĚÈ", u"ĪÍǏÌ", u"ŌÓǑÒ", u"ŪÚǓÙ", u"ǕǗǙǛ",
};

// Chinese punctuation kept in a reading for the voice's phrasing, and what a Latin text
// writes for it.
constexpr std::u16string_view kChinesePunctuation = u"。，、；：！？（）", kLatinPunctuation = u".,,;:!?()";

bool IsLatinLetter(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'ü' || c == u'Ü';
}

bool IsToneDigit(char16_t c) { return c >= u'1' && c <= u'5'; }

char16_t Lower(char16_t c) {
  if (c >= u'A' && c <= u'Z') return char16_t(c - u'A' + u'a');
  return c == u'Ü' ? u'ü' : c;
}

// The index in `syllable` of the vowel that carries the tone; npos when it has no vowel.
size_t ToneVowel(std::u16string_view syllable) {
  size_t last = std::u16string_view::npos;
  for (size_t i = 0; i < syllable.size(); ++i) {
    const char16_t c = Lower(syllable[i]);
    if (c == u'a' || c == u'e') return i;
    if (c == u'o' && i + 1 < syllable.size() && Lower(syllable[i + 1]) == u'u') return i;
    if (kVowels.find(c) != std::u16string_view::npos) last = i;
  }
  return last;
}

void AppendSyllable(std::u16string& out, std::u16string syllable, int tone) {
  for (char16_t& c : syllable) {
    if (c == u'v') c = u'ü';
    if (c == u'V') c = u'Ü';
  }
  const size_t at = ToneVowel(syllable);
  out += syllable;
  // Without a vowel (the interjection m2) the tone has nowhere to go: its digit stays.
  if (at == std::u16string::npos)
    out += char16_t(u'0' + tone);
  else if (tone <= 4)
    out[out.size() - syllable.size() + at] = kMarked[kVowels.find(syllable[at])][size_t(tone - 1)];
}

}  // namespace

std::u16string ToneMarks(std::u16string_view numbered) {
  std::u16string out;
  out.reserve(numbered.size());
  size_t start = 0;  // where the letters not yet closed by a digit begin
  for (size_t i = 0; i < numbered.size(); ++i) {
    const char16_t c = numbered[i];
    if (IsLatinLetter(c)) continue;
    const bool tone = IsToneDigit(c) && i > start;
    if (tone) {
      // Syllables written together ("di4tie3") each end at their own digit. Within such a
      // run, a capital opens the next word of a name (Bei3jing1Shi4: Běijīng Shì), and a
      // syllable opening with a, e or o takes an apostrophe (Tian1an1men2: Tiān'ānmén).
      const std::u16string_view syllable = numbered.substr(start, i - start);
      if (start > 0 && IsToneDigit(numbered[start - 1])) {
        if (syllable[0] != Lower(syllable[0]))
          out += u' ';
        else if (std::u16string_view(u"aeo").find(syllable[0]) != std::u16string_view::npos)
          out += u'\'';
      }
      AppendSyllable(out, std::u16string(syllable), c - u'0');
    } else {
      out.append(numbered.substr(start, i - start));
      const size_t punctuation = kChinesePunctuation.find(c);
      if (punctuation == std::u16string_view::npos) {
        out += c;
      } else {
        out += kLatinPunctuation[punctuation];
        // Chinese puts no blank after its punctuation; Latin text does, before a word.
        const bool word = i + 1 < numbered.size() && IsLatinLetter(numbered[i + 1]);
        if (word && kLatinPunctuation[punctuation] != u'(') out += u' ';
      }
    }
    start = i + 1;
  }
  out.append(numbered.substr(start));
  return out;
}
