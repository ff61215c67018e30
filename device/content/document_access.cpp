/*
 * Reads the content document's DOM and the conventions of its line texts: an element's trimmed
 * text, a node's place among its siblings, the chain of pages above a line, and backslash-n
 * breaks, "{...}" notes, "[a, b]" choice groups and ";" lists. LocateLine climbs from a line
 * through PageOpenerOf until it meets a contexte, building one PageLevel per page. FindBracketList
 * returns views into the text it is given; ExtractBracketList copies them before it erases the
 * group.
 */
#include "device/content/document_access.h"

#include <algorithm>

#include "device/content/find_text.h"
#include "device/content/languages.h"
#include "platform/core/text.h"

using platform::xml::DomNode;

namespace {

constexpr char16_t kContexte[] = u"contexte";
constexpr char16_t kLigne[] = u"ligne";

}  // namespace

std::u16string GetTranslation(int language, const PageLevel& level) {
  std::u16string text;
  const std::u16string code = GetLanguageCode(language);
  // An empty code is an unknown language, and the text is then left empty.
  if (!code.empty()) GetElementText(level.nodes.item(level.selected).selectSingleNode(code), text);
  return text;
}

std::u16string ExpandLineBreaks(std::u16string_view text) {
  std::u16string lines;
  lines.reserve(text.size());
  for (size_t k = 0; k < text.size(); ++k) {
    // "a\nb" with a literal backslash becomes "a", CR LF, "b"; a backslash at the very end, or
    // before anything but "n", is copied as it is.
    if (text[k] == u'\\' && k + 1 < text.size() && text[k + 1] == u'n') {
      lines += u"\r\n";
      ++k;
    } else {
      lines += text[k];
    }
  }
  return lines;
}

bool GetElementText(const DomNode& element, std::u16string& text) {
  text.clear();
  // Only the first text child is read; the loop returns right after it, even when its trimmed text
  // is empty.
  for (DomNode child = element.firstChild(); child; child = child.nextSibling()) {
    if (child.nodeType() != platform::xml::NODE_TEXT) continue;
    child.nodeValue(text);
    platform::TrimInPlace(text);
    // The search spares the copy ExpandLineBreaks makes for the many lines without a break.
    if (FindText(text, u"\\n") != std::u16string::npos) text = ExpandLineBreaks(text);
    return true;
  }
  return false;
}

int GetSiblingIndex(const DomNode& node) {
  int index = 0;
  // Text, comment and element siblings all count.
  for (DomNode n = node.previousSibling(); n; n = n.previousSibling()) ++index;
  return index;
}

int GetContextIndex(const DomNode& contexte) {
  int index = 0;
  // The count stops at the first sibling that is not a contexte.
  for (DomNode n = contexte.previousSibling(); n && n.nodeName() == kContexte; n = n.previousSibling()) ++index;
  return index;
}

DomNode PageOpenerOf(const DomNode& line) {
  // line -> side (locuteur or interlocuteur) -> page -> the element that opens the page.
  DomNode opener = line.parentNode().parentNode().parentNode();
  std::u16string name = opener.nodeName();
  // One element between a line and its follow-up page is tolerated.
  if (name != kLigne && name != kContexte) {
    opener = opener.parentNode();
    name = opener.nodeName();
  }
  // Anything else is not a category's page (the address book, a broken tree).
  return name == kLigne || name == kContexte ? opener : DomNode();
}

bool LocateLine(const DomNode& languageElement, PageStack& pages, int* categoryIndex) {
  PageStack found;
  DomNode line = languageElement.parentNode();
  for (;;) {
    // Any parent other than locuteur is taken as the interlocuteur side.
    const bool travellerSide = line.parentNode().nodeName() == u"locuteur";
    const DomNode opener = PageOpenerOf(line);
    if (!opener) return false;
    // Levels are put in front as the climb goes up, so found runs from the top page to the page
    // holding the first line.
    found.push_front({opener.selectNodes(travellerSide ? u"page/locuteur/ligne" : u"page/interlocuteur/ligne"),
                      GetSiblingIndex(line), false, -1});
    if (opener.nodeName() == kContexte) {
      // Pushing the deepest level first, each to the front, places found before the levels already
      // in pages, keeping its order; on false, pages is never touched.
      for (auto level = found.rbegin(); level != found.rend(); ++level) pages.push_front(std::move(*level));
      *categoryIndex = GetContextIndex(opener);
      return true;
    }
    // On a follow-up page the opener is a ligne, so the climb goes on from it.
    line = opener;
  }
}

// In place: the search strips every line it reads. A line without a note (most lines) is
// scanned once, for its first "{".
void StripBraces(std::u16string& text) {
  // Blanks before a note go with it: in "a {x} b" the cut runs from index 1 to the "}", leaving "a
  // b".
  const auto spaceBefore = [&](size_t end) {
    while (end > 0 && platform::IsSpace(text[end - 1])) --end;
    return end;
  };
  // Nothing before the first "{" changes: each search goes on where the last one cut.
  for (size_t open = FindChar(text, u'{'); open != std::u16string::npos; open = FindChar(text, u'{', open)) {
    const size_t close = FindChar(text, u'}', open);
    // An unclosed "{" ends the stripping and stays in the text.
    if (close == std::u16string::npos) break;
    if (close + 1 < text.size()) {
      open = spaceBefore(open);
      text.erase(open, close + 1 - open);
    } else {
      // A note that ends the text is cut at its "{"; the blanks before it are left to the trim
      // below.
      text.resize(open);
    }
  }
  platform::TrimInPlace(text);
}

bool FindBracketList(std::u16string_view text, size_t from, std::vector<std::u16string_view>& alternatives,
                     size_t* open, size_t* close) {
  alternatives.clear();
  *open = FindChar(text, u'[', from);
  if (*open == std::u16string_view::npos) return false;
  *close = FindChar(text, u']', *open);
  // "[]" counts as no group; open and close are still written.
  if (*close == std::u16string_view::npos || *close == *open + 1) return false;
  // The inside is short: one pass over it, a piece at each comma.
  const std::u16string_view inside = text.substr(*open + 1, *close - *open - 1);
  alternatives.reserve(size_t(std::count(inside.begin(), inside.end(), u',')) + 1);
  // k equal to the size closes the last piece; "[a, , b]" gives "a" and "b".
  for (size_t start = 0, k = 0; k <= inside.size(); ++k) {
    if (k < inside.size() && inside[k] != u',') continue;
    std::u16string_view piece = inside.substr(start, k - start);
    while (!piece.empty() && platform::IsSpace(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && platform::IsSpace(piece.back())) piece.remove_suffix(1);
    if (!piece.empty()) alternatives.push_back(piece);
    start = k + 1;
  }
  return true;
}

bool ExtractBracketList(std::u16string& text, std::vector<std::u16string>& alternatives, int* position) {
  std::vector<std::u16string_view> found;
  size_t open = 0, close = 0;
  alternatives.clear();
  if (!FindBracketList(text, 0, found, &open, &close)) return false;
  alternatives.assign(found.begin(), found.end());
  *position = static_cast<int>(open);
  // After the erase, position indexes what followed the "]".
  text.erase(open, close - open + 1);
  return true;
}

bool SplitSemicolonList(std::u16string_view text, std::vector<std::u16string>& list, size_t most) {
  list.clear();
  // Only non-empty pieces count toward most: "a;b;c" with most 2 yields "b", "a".
  while (list.size() < most) {
    const size_t semicolon = text.find(u';');
    std::u16string piece = platform::Trim(text.substr(0, semicolon));
    if (!piece.empty()) list.push_back(std::move(piece));
    if (semicolon == std::u16string_view::npos) break;
    text.remove_prefix(semicolon + 1);
  }
  // Last piece first, as callers expect; reversed once rather than inserted at the front.
  std::reverse(list.begin(), list.end());
  return true;
}
