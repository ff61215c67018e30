#include "device/screens/search_lines.h"

#include <algorithm>

#include "device/content/document_access.h"
#include "device/content/fold_text.h"
#include "device/content/languages.h"
#include "platform/core/text.h"

using platform::xml::DomDocument;
using platform::xml::DomNode;

namespace {

bool IsSeparator(char16_t c) { return c == u',' || c == u';' || platform::IsSpace(c); }

}  // namespace

std::vector<std::u16string> SplitSearchWords(std::u16string_view folded) {
  std::vector<std::u16string> pieces;
  for (size_t at = 0; at < folded.size();) {
    if (IsSeparator(folded[at])) {
      ++at;
      continue;
    }
    const size_t start = at;
    while (at < folded.size() && !IsSeparator(folded[at])) ++at;
    pieces.emplace_back(folded.substr(start, at - start));
  }
  // Longest first, so that a word is only compared with the longer words kept before it.
  std::stable_sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  std::vector<std::u16string> words;
  for (std::u16string& piece : pieces) {
    const bool implied = std::any_of(words.begin(), words.end(),
                                     [&](const std::u16string& kept) { return kept.find(piece) != std::u16string::npos; });
    if (!implied) words.push_back(std::move(piece));
  }
  return words;
}

bool HoldsEveryWord(std::u16string_view folded, const std::vector<std::u16string>& words) {
  return std::all_of(words.begin(), words.end(),
                     [&](const std::u16string& word) { return folded.find(word) != std::u16string_view::npos; });
}

bool BuildResultText(const DomNode& element, int language, std::u16string& text) {
  static constexpr std::u16string_view kLigne = u"ligne", kContexte = u"contexte";
  const std::u16string code = GetLanguageCode(language);
  // The language elements of the line and of each line above it that opened its page.
  std::vector<DomNode> levels{element};
  for (DomNode line = element.parentNode();;) {
    // line -> side (locuteur or interlocuteur) -> page -> the element that opens the page.
    DomNode opener = line.parentNode().parentNode().parentNode();
    std::u16string name = opener.nodeName();
    // One element between a line and its follow-up page is tolerated, as when a found line
    // is opened on its page.
    if (name != kLigne && name != kContexte) {
      opener = opener.parentNode();
      name = opener.nodeName();
    }
    if (name == kContexte) break;
    // The address book, the document's root or a broken tree: not a phrasebook line.
    if (name != kLigne) return false;
    levels.push_back(opener.selectSingleNode(code));
    line = opener;
  }
  text.clear();
  for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
    std::u16string piece;
    GetElementText(*level, piece);
    // The marker goes with the blank that set it apart.
    platform::ReplaceAll(piece, u"(*)", u"");
    piece = platform::Trim(piece);
    if (piece.empty()) continue;
    if (!text.empty() && language != ID_LANG_CN) piece.insert(0, 1, u' ');
    if (text.find(u"...") != std::u16string::npos) platform::ReplaceAll(text, u"...", piece);
    else text += piece;
  }
  return true;
}

SearchFailure FindLines(const DomDocument& document, int language, const std::vector<std::u16string>& words,
                        const std::function<void(const std::u16string&, long)>& found) {
  const platform::xml::DomNodeList elements = document.getElementsByTagName(GetLanguageCode(language));
  if (!elements) return SearchFailure::NoElements;
  const long count = elements.length();
  std::u16string text;
  for (long i = 0; i < count; ++i) {
    const DomNode element = elements.item(i);
    if (!element) return SearchFailure::NoElement;
    element.text(text);
    StripBraces(text);
    FoldText(text);
    if (!HoldsEveryWord(text, words) || !BuildResultText(element, language, text)) continue;
    StripBraces(text);
    found(text, i);
  }
  return SearchFailure::None;
}

DomNode FoundElement(const DomDocument& document, int language, long index) {
  return document.getElementsByTagName(GetLanguageCode(language)).item(index);
}
