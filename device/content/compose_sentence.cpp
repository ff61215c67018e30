/*
 * Builds a page stack's sentence and its sound references from the selected line of each level.
 * LineAttribute reads an attribute of the line's language element, PutChoice resolves a choice
 * group, and JoinPiece nests each level's piece into the gap left by the levels above.
 * ComposeLevels runs these steps from the top level down, and FillGap and FillReadingGap then put
 * an inserted text into the result.
 */
#include "device/content/compose_sentence.h"

#include <algorithm>
#include <vector>

#include "device/content/find_text.h"
#include "device/content/languages.h"
#include "platform/core/text.h"

namespace {

void CollapseBlanks(std::u16string& text) {
  // Only runs of blanks shrink to one blank, so "qu4  ji1" becomes "qu4 ji1".
  text.erase(std::unique(text.begin(), text.end(), [](char16_t a, char16_t b) { return a == u' ' && b == u' '; }),
             text.end());
}

// The named attribute of the element of the level's selected line in `language`.
std::u16string LineAttribute(int language, const PageLevel& level, std::u16string_view name) {
  return level.nodes.item(level.selected)
      .selectSingleNode(GetLanguageCode(language))
      .attributes()
      .getNamedItem(std::u16string(name))
      .nodeValue();
}

}  // namespace

bool PutChoice(std::u16string& text, int choice) {
  std::vector<std::u16string> alternatives;
  int position = 0;
  if (!ExtractBracketList(text, alternatives, &position)) return false;
  // When choice is past the last alternative, nothing is inserted, yet true is still returned.
  if (choice < 0) choice = 0;
  if (size_t(choice) < alternatives.size()) text.insert(size_t(position), alternatives[size_t(choice)]);
  return true;
}

void JoinPiece(std::u16string& sentence, std::u16string_view piece, bool blanks) {
  // "J'ai..." joined with "faim" and blanks gives "J'ai faim". "Hello" joined with "world" and
  // blanks gives "Hello world".
  const std::u16string_view blank = !sentence.empty() && blanks && piece != kGapMarker ? u" " : u"";
  if (FindText(sentence, kGapMarker) == std::u16string::npos) {
    sentence.append(blank).append(piece);
    return;
  }
  std::u16string joined(blank);
  joined += piece;
  platform::ReplaceAll(sentence, kGapMarker, joined);
}

std::u16string ComposeLevels(const PageStack& pages, int language, SentencePart part, bool blanks, bool* complete) {
  if (complete) *complete = true;
  std::u16string sentence;
  for (const PageLevel& level : pages) {
    std::u16string piece = GetTranslation(language, level);
    if (part == SentencePart::Reading) {
      StripBraces(piece);
      std::u16string reading = GetReading(language, level);
      // A text with nothing to read ("...", a number, a Latin word) stands for itself.
      if (reading.empty() && HasHanCharacter(piece) && complete) *complete = false;
      if (!reading.empty() || HasHanCharacter(piece)) piece = std::move(reading);
    }
    StripBraces(piece);
    // An empty piece is skipped, so a level that says nothing neither adds a blank nor fills a
    // gap.
    if (piece.empty()) continue;
    PutChoice(piece, level.choice);
    JoinPiece(sentence, piece, blanks);
  }
  // A reading's gap stands between words: "qu4 ..." filled with " ji1chang3" keeps one blank.
  if (part == SentencePart::Reading) CollapseBlanks(sentence);
  return sentence;
}

void SettleChoices(PageStack& pages, int language) {
  for (PageLevel& level : pages) {
    std::u16string text = GetTranslation(language, level);
    StripBraces(text);
    // A choice already made is kept, and a level without a group keeps its choice below 0.
    if (level.choice < 0 && PutChoice(text, 0)) level.choice = 0;
  }
}

void FillGap(std::u16string& sentence, std::u16string_view what) {
  // ReplaceAll reports how many gaps it filled; when it filled none, the inserted text replaces
  // the whole sentence.
  if (platform::ReplaceAll(sentence, kGapMarker, what) == 0) sentence = what;
  sentence = platform::TrimLeft(sentence);
}

void FillReadingGap(std::u16string& reading, std::u16string_view words) {
  // "qu4 ..." filled with "ji1chang3" becomes "qu4  ji1chang3" and then "qu4 ji1chang3". "... le"
  // filled with "ji1" becomes " ji1 le", and the left trim makes it "ji1 le".
  FillGap(reading, u" " + platform::Trim(words));
  CollapseBlanks(reading);
}

std::u16string GetReading(int language, const PageLevel& level) { return LineAttribute(language, level, u"lecture"); }

std::u16string GetSoundReference(int language, const PageLevel& level) {
  std::u16string son = LineAttribute(language, level, u"son");
  std::erase_if(son, platform::IsSpace);
  return son;
}

std::vector<std::u16string> SentenceSoundReferences(const PageStack& pages, int language,
                                                    const std::u16string& inserted) {
  // The text is composed without blanks only to look for a gap. When none is left, the insertion
  // has become the whole sentence and is played alone.
  if (!inserted.empty() &&
      ComposeLevels(pages, language, SentencePart::Text, false).find(kGapMarker) == std::u16string::npos)
    return {inserted};
  std::vector<std::u16string> values;
  for (const PageLevel& level : pages) {
    std::u16string son = GetSoundReference(language, level);
    PutChoice(son, level.choice);
    values.push_back(std::move(son));
  }
  if (!inserted.empty()) values.push_back(inserted);
  return values;
}

bool HasHanCharacter(std::u16string_view text) {
  for (char16_t c : text) {
    const bool unified = c >= 0x3400 && c <= 0x9FFF, compatibility = c >= 0xF900 && c <= 0xFAFF;
    const bool rarer = c >= 0xD840 && c <= 0xD87F;  // lead surrogates of planes 2 and 3
    if (unified || compatibility || rarer) return true;
  }
  return false;
}
