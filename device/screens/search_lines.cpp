#include "device/screens/search_lines.h"

#include <algorithm>

#include "device/content/compose_sentence.h"
#include "device/content/document_access.h"
#include "device/content/find_text.h"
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
    const bool implied = std::any_of(words.begin(), words.end(), [&](const std::u16string& kept) {
      return kept.find(piece) != std::u16string::npos;
    });
    if (!implied) words.push_back(std::move(piece));
  }
  return words;
}

bool HoldsEveryWord(std::u16string_view folded, const std::vector<std::u16string>& words) {
  return std::all_of(words.begin(), words.end(),
                     [&](const std::u16string& word) { return FindText(folded, word) != std::u16string_view::npos; });
}

namespace {

// Composes the sentences of found lines. Every line of a page is reached through the same
// levels above it: their part of the sentence is composed once for the page of the last
// line composed, not again for each of its lines.
class SentenceComposer {
 public:
  explicit SentenceComposer(int language) : language_(language), code_(GetLanguageCode(language)) {}

  // The sentence of the line of `element` (a language element), as FindLines passes it on;
  // `line` is the element's text with its notes removed, as the search read it, and is used
  // up. False for a line outside the categories' pages (the address book).
  bool Compose(const DomNode& element, std::u16string& line, std::u16string& sentence) {
    const DomNode lineNode = element.parentNode();
    const DomNode side = lineNode.parentNode();
    if (!known_ || !(side == side_)) {
      known_ = true;
      side_ = side;
      inCategory_ = ComposeLevelsAbove(lineNode, above_);
    }
    if (!inCategory_) return false;
    sentence = above_;
    AddLevel(line, sentence);
    platform::TrimInPlace(sentence);
    return true;
  }

 private:
  // The sentence of the lines that opened the pages above `line`, from the category's top
  // page down; false when `line` is not on a category's page.
  bool ComposeLevelsAbove(DomNode line, std::u16string& text) {
    std::vector<DomNode> openers;
    for (;;) {
      const DomNode opener = PageOpenerOf(line);
      if (!opener) return false;
      if (opener.nodeName() == u"contexte") break;
      openers.push_back(opener);
      line = opener;
    }
    text.clear();
    for (auto opener = openers.rbegin(); opener != openers.rend(); ++opener) {
      GetElementText(opener->selectSingleNode(code_), piece_);
      StripBraces(piece_);
      AddLevel(piece_, text);
    }
    return true;
  }

  // A level's line text, notes removed, joined to the sentence so far; `piece` is used up.
  void AddLevel(std::u16string& piece, std::u16string& text) {
    static constexpr std::u16string_view kMarker = u"(*)";
    if (FindText(piece, kMarker) != std::u16string::npos) {
      // The marker goes with the blank that set it apart.
      platform::ReplaceAll(piece, kMarker, u"");
      platform::TrimInPlace(piece);
    }
    if (!piece.empty()) JoinPiece(text, piece, language_ != ID_LANG_CN);
  }

  const int language_;
  const std::u16string code_;
  bool known_ = false;  // whether above_ holds the levels above the lines of side_
  DomNode side_;
  bool inCategory_ = false;
  std::u16string above_, piece_;
};

}  // namespace

std::u16string SpellOutChoices(std::u16string sentence) {
  // Written out into a new text as the groups are met; most sentences have none.
  std::vector<std::u16string_view> alternatives;
  std::u16string out;
  size_t done = 0, open = 0, close = 0;  // the sentence before `done` is written out
  while (FindBracketList(sentence, done, alternatives, &open, &close)) {
    if (done == 0) out.reserve(sentence.size());
    out.append(sentence, done, open - done);
    for (size_t k = 0; k < alternatives.size(); ++k) {
      if (k > 0) out += u'/';
      out += alternatives[k];
    }
    done = close + 1;
  }
  if (done == 0) return sentence;
  return out.append(sentence, done);
}

SearchFailure FindLines(const DomDocument& document, int language, const std::vector<std::u16string>& words,
                        const std::function<void(const std::u16string&, long)>& found) {
  const platform::xml::DomNodeList elements = document.getElementsByTagName(GetLanguageCode(language));
  if (!elements) return SearchFailure::NoElements;
  const long count = elements.length();
  SentenceComposer composer(language);
  std::u16string line, folded, sentence;
  for (long i = 0; i < count; ++i) {
    const DomNode element = elements.item(i);
    if (!element) return SearchFailure::NoElement;
    // Read from the document and rid of its notes once: compared folded, then composed.
    GetElementText(element, line);
    StripBraces(line);
    folded = line;
    FoldText(folded);
    if (HoldsEveryWord(folded, words) && composer.Compose(element, line, sentence)) found(sentence, i);
  }
  return SearchFailure::None;
}

DomNode FoundElement(const DomDocument& document, int language, long index) {
  return document.getElementsByTagName(GetLanguageCode(language)).item(index);
}
