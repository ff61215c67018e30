/*
 * Checks a Chinese text against its tone-numbered reading by walking both token lists in step.
 * PieceCheck tokenizes both and drops their marks. Run then hands each text token to Han, Digits
 * or Latin, which consume reading tokens from the shared cursor next_ and collect messages in
 * faults_. Checking goes on past a fault, except that it stops when the reading runs out.
 * CheckSpokenForm first compares the structure of the text and spoken lines, and only then checks
 * each Chinese piece.
 */
#include "tools/kalimo-content/readings/reading_check.h"

#include <algorithm>

#include "platform/core/text.h"
#include "tools/kalimo-content/readings/han_readings.h"
#include "tools/kalimo-content/readings/pinyin.h"
#include "tools/kalimo-content/voices/spoken_text.h"

using platform::Utf16ToUtf8;

namespace {

constexpr char16_t kErhua = u'儿';

// One of the dictionary's readings of the character, or a tone change made by rule.
bool IsReadingOf(char16_t character, const Syllable& syllable) {
  // Tone changes are accepted even when the dictionary lacks them: 一 read yi2 passes on this rule
  // alone.
  const std::vector<std::string>& readings = HanReadings(character);
  const std::string plain = syllable.Plain();
  if (std::find(readings.begin(), readings.end(), plain) != readings.end()) return true;
  if (character == u'一' && syllable.base == "yi" && (syllable.tone == 2 || syllable.tone == 4)) return true;
  if (character == u'不' && syllable.base == "bu" && syllable.tone == 2) return true;
  // Any syllable may lose its tone in speech (谢谢 xie4xie5, 看看 kan4kan5).
  return syllable.tone == 5 && std::any_of(readings.begin(), readings.end(), [&](const std::string& r) {
           return r.substr(0, r.size() - 1) == syllable.base;
         });
}

// Joins with single blanks, for messages.
std::string Join(const std::vector<std::string>& syllables) {
  std::string out;
  for (const std::string& s : syllables) out += (out.empty() ? "" : " ") + s;
  return out;
}

// Numbers compared with 一 in any of its tones and 2 as er4 or liang3.
std::string NumberKey(std::string syllable) {
  // Every syllable whose letters begin with "yi" compares as "yi", so yi1, yi2 and yi4 match one
  // another; liang3 compares as er4.
  if (syllable.rfind("yi", 0) == 0) return "yi";
  if (syllable == "liang3") return "er4";
  return syllable;
}

// Used for one call of Run: the constructor fills text_ and reading_, and Run advances next_
// through reading_.
class PieceCheck {
 public:
  PieceCheck(std::u16string_view text, std::u16string_view reading) {
    for (TextToken& token : TokenizeChinese(text)) {
      // Punctuation in the text is dropped, so it needs nothing in the reading.
      if (token.kind != TextToken::kMark) text_.push_back(std::move(token));
    }
    for (ReadingToken& token : TokenizeReading(reading)) {
      // A mark whose text begins with "?" is reported; every other mark in the reading is dropped.
      if (token.kind == ReadingToken::kMark && token.text[0] == u'?') {
        Fault("\"" + Utf16ToUtf8(token.text.substr(1)) +
              "\" is neither syllables with their tones (1 to 5) nor a Latin word");
      } else if (token.kind != ReadingToken::kMark) {
        reading_.push_back(std::move(token));
      }
    }
  }

  std::vector<std::string> Run() {
    for (size_t i = 0; i < text_.size(); ++i) {
      const TextToken& token = text_[i];
      // Once the reading is used up, one fault is given and checking stops, so the rest of the
      // text adds no further messages.
      if (next_ >= reading_.size()) {
        Fault("no syllable for \"" + Utf16ToUtf8(token.text) + "\" and what follows");
        return faults_;
      }
      switch (token.kind) {
        // Han returns 1 when its erhua syllable also covered the following 儿 token, and that token
        // is then skipped.
        case TextToken::kHan: i += Han(token.text[0], i + 1 < text_.size() && text_[i + 1].text == u"儿"); break;
        case TextToken::kDigits: Digits(token.text); break;
        case TextToken::kLatin: Latin(token.text); break;
        case TextToken::kMark: break;
      }
    }
    // Leftover reading tokens are reported together as one message.
    if (next_ < reading_.size()) {
      std::string rest;
      for (size_t j = next_; j < reading_.size(); ++j)
        rest += (rest.empty() ? "" : " ") + Utf16ToUtf8(reading_[j].text);
      Fault("more syllables than characters: \"" + rest + "\" left over");
    }
    return faults_;
  }

 private:
  // Returns 1 when the erhua syllable took the 儿 after the character too.
  size_t Han(char16_t character, bool erhuaFollows) {
    // Exactly one reading token is consumed, whatever the outcome.
    const ReadingToken& token = reading_[next_++];
    const std::string shown = "\"" + Utf16ToUtf8(token.text) + "\" for " + Utf16ToUtf8(std::u16string(1, character));
    if (token.kind != ReadingToken::kSyllable) {
      Fault(shown + ": a character is read as a syllable with its tone");
      return 0;
    }
    Syllable syllable = token.syllable;
    if (!IsMandarinSyllable(syllable.base)) {
      Fault(shown + ": not a syllable of Mandarin");
      return 0;
    }
    // 儿 itself read "er2" is not erhua, since Erhua excludes the base "er".
    const bool erhua = syllable.Erhua() && character != kErhua;
    if (erhua) {
      if (!erhuaFollows) {
        Fault(shown + ": an erhua syllable stands for a character and the 儿 after it");
        return 0;
      }
      // The r is removed, so "zher4" for 这 is checked as zhe4. The 儿 is skipped even when that
      // check fails.
      syllable.base.pop_back();
    }
    if (!IsReadingOf(character, syllable)) {
      const std::vector<std::string>& readings = HanReadings(character);
      Fault(shown + ": not a reading of the character" +
            (readings.empty() ? std::string(" (the dictionary has none)")
                              : " (the dictionary gives " + Join(readings) + ")"));
    }
    return erhua ? 1 : 0;
  }

  void Digits(const std::u16string& digits) {
    size_t best = 0;
    // Keeps the longest candidate matching the reading from next_ onward; candidates that would
    // run past the end are skipped. For "60" read "liu4 shi2", the number reading matches with
    // length 2.
    for (const std::vector<std::string>& candidate : NumberReadings(digits)) {
      if (next_ + candidate.size() > reading_.size()) continue;
      bool same = true;
      for (size_t k = 0; k < candidate.size() && same; ++k) {
        const ReadingToken& token = reading_[next_ + k];
        same = token.kind == ReadingToken::kSyllable && NumberKey(token.syllable.Plain()) == NumberKey(candidate[k]);
      }
      if (same) best = std::max(best, candidate.size());
    }
    if (best == 0) {
      Fault("\"" + Utf16ToUtf8(reading_[next_].text) + "\" for " + Utf16ToUtf8(digits) +
            ": a number is read as Mandarin says it (" + Join(NumberReading(digits)) + ", or digit by digit)");
      // On no match, only one reading token is consumed, so the tokens that follow are checked
      // against the next text.
      ++next_;
      return;
    }
    next_ += best;
  }

  void Latin(const std::u16string& word) {
    const std::string letters = Utf16ToUtf8(platform::AsciiLower(word));
    if (reading_[next_].kind == ReadingToken::kLatin) {
      std::string spelt;
      // Latin tokens are joined until the spelling is as long as the word, and both sides are
      // lower-cased: "AB" read "A B" passes.
      while (next_ < reading_.size() && reading_[next_].kind == ReadingToken::kLatin && spelt.size() < letters.size())
        spelt += Utf16ToUtf8(platform::AsciiLower(reading_[next_++].text));
      if (spelt != letters)
        Fault("\"" + spelt + "\" for " + Utf16ToUtf8(word) + ": a Latin word is spelt with its own letters");
      return;
    }
    // Said as syllables: one word of them, each shaped as pinyin.
    do {
      if (!IsPinyinShaped(reading_[next_].syllable.base))
        Fault("\"" + Utf16ToUtf8(reading_[next_].text) + "\" for " + Utf16ToUtf8(word) +
              ": not shaped as a pinyin syllable");
      ++next_;
    } while (next_ < reading_.size() && reading_[next_].kind == ReadingToken::kSyllable && !reading_[next_].startsWord);
  }

  void Fault(std::string message) { faults_.push_back(std::move(message)); }

  std::vector<TextToken> text_;
  std::vector<ReadingToken> reading_;
  size_t next_ = 0;
  std::vector<std::string> faults_;
};

}  // namespace

std::vector<std::string> CheckChineseReading(std::u16string_view text, std::u16string_view reading) {
  // A fresh PieceCheck for each piece, so no cursor or faults carry over.
  return PieceCheck(text, reading).Run();
}

std::vector<std::string> CheckSpokenForm(std::u16string_view text, std::u16string_view spoken, bool chinese) {
  const SpokenLine textLine = ReadSpokenLine(text), spokenLine = ReadSpokenLine(spoken);
  // A nonempty structure difference is the only message returned, and the pieces are then not
  // checked.
  const std::string shape = ShapeDifference(textLine, spokenLine);
  if (!shape.empty()) return {shape};
  std::vector<std::string> faults;
  if (!chinese) return faults;
  auto check = [&](const std::vector<std::u16string>& textPieces, const std::vector<std::u16string>& spokenPieces) {
    // Pieces are paired by index, which rests on the structures being the same; gap pieces are
    // skipped, and each fault is prefixed with its piece.
    for (size_t i = 0; i < textPieces.size(); ++i) {
      if (IsGapPiece(textPieces[i])) continue;
      for (const std::string& fault : CheckChineseReading(textPieces[i], spokenPieces[i]))
        faults.push_back("\"" + Utf16ToUtf8(textPieces[i]) + "\": " + fault);
    }
  };
  check(textLine.before, spokenLine.before);
  for (size_t i = 0; i < textLine.alternatives.size(); ++i) check(textLine.alternatives[i], spokenLine.alternatives[i]);
  check(textLine.after, spokenLine.after);
  return faults;
}
