#include "device/content/compose_sentence.h"

#include <vector>

#include "device/content/languages.h"
#include "platform/core/text.h"

namespace {

constexpr char16_t kGap[] = u"...";

}  // namespace

std::u16string GetReading(int language, const PageLevel& level) {
  return level.nodes.item(level.selected)
      .selectSingleNode(GetLanguageCode(language))
      .attributes()
      .getNamedItem(u"lecture")
      .nodeValue();
}

std::u16string ComposeLevels(PageStack& pages, int language, SentencePart part, bool blanks, bool* complete) {
  if (complete) *complete = true;
  std::u16string sentence;
  for (PageLevel& level : pages) {
    std::u16string piece = GetTranslation(language, level);
    if (part == SentencePart::Reading) {
      StripBraces(piece);
      std::u16string reading = GetReading(language, level);
      // A text with nothing to read ("...", a number, a Latin word) stands for itself.
      if (reading.empty() && HasHanCharacter(piece) && complete) *complete = false;
      if (!reading.empty() || HasHanCharacter(piece)) piece = std::move(reading);
    }
    StripBraces(piece);
    if (piece.empty()) continue;
    std::vector<std::u16string> alternatives;
    int position = 0;
    if (ExtractBracketList(piece, alternatives, &position)) {
      if (level.choice < 0) level.choice = 0;
      if (size_t(level.choice) < alternatives.size()) piece.insert(size_t(position), alternatives[size_t(level.choice)]);
    }
    if (!sentence.empty() && blanks && piece != kGap) piece.insert(0, u" ");
    if (platform::ReplaceAll(sentence, kGap, piece) == 0) sentence += piece;
  }
  // A reading's gap stands between words: "qu4 ..." filled with " ji1chang3" keeps one blank.
  if (part == SentencePart::Reading)
    for (size_t at; (at = sentence.find(u"  ")) != std::u16string::npos;) sentence.erase(at, 1);
  return sentence;
}

void FillGap(std::u16string& sentence, std::u16string_view what) {
  if (platform::ReplaceAll(sentence, kGap, what) == 0) sentence = what;
  sentence = platform::TrimLeft(sentence);
}

bool HasHanCharacter(std::u16string_view text) {
  for (char16_t c : text) {
    const bool unified = c >= 0x3400 && c <= 0x9FFF, compatibility = c >= 0xF900 && c <= 0xFAFF;
    const bool rarer = c >= 0xD840 && c <= 0xD87F;  // lead surrogates of planes 2 and 3
    if (unified || compatibility || rarer) return true;
  }
  return false;
}
