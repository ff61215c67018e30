// Reading the content document: the text of lines, the position of nodes, the page stack
// of a found line, and the text conventions of line texts.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/dom.h"

// One level of a conversation page's stack of pages.
struct PageLevel {
  platform::xml::DomNodeList nodes;  // the level's ligne elements, in document order
  int selected = 0;                  // index in nodes of the selected line
  bool sorted = false;               // the level lists its lines in text order
  int choice = -1;                   // the chosen alternative of the selected line; -1 = none
};

// The page stack: front = the category's top page, back = the current level.
using PageStack = std::deque<PageLevel>;

// The text of the language element of the level's selected line (GetElementText); empty
// when the line or the element is missing.
std::u16string GetTranslation(int language, const PageLevel& level);

// The text with each backslash-n pair of the content turned into a line break (CR LF).
std::u16string ExpandLineBreaks(std::u16string_view text);

// The element's first direct text child, trimmed, each backslash-n turned into CR LF.
// False with an empty text when the element has no text child.
bool GetElementText(const platform::xml::DomNode& element, std::u16string& text);

// The number of nodes of any kind before the node among its parent's children.
int GetSiblingIndex(const platform::xml::DomNode& node);

// The number of contexte elements directly before this one with nothing between them.
int GetContextIndex(const platform::xml::DomNode& contexte);

// The element that opens the page holding `line` (a ligne element): the line above it on a
// follow-up page, or its category's contexte. Empty when the line lies on no category's
// page (the address book, a broken tree).
platform::xml::DomNode PageOpenerOf(const platform::xml::DomNode& line);

// Fills pages from the category's top page down to the page holding the line whose
// language element is given, and the category's index. False, with pages and index
// unchanged, when the element does not lie in a category's pages.
bool LocateLine(const platform::xml::DomNode& languageElement, PageStack& pages, int* categoryIndex);

// Removes the notes "{...}" with their braces, then trims the text.
void StripBraces(std::u16string& text);

// The first choice group "[a, b, c]" of the text at or after `from`: the indices of its "["
// and "]" and its trimmed, non-empty alternatives, as views into the text. False when there
// is no such group or it is empty.
bool FindBracketList(std::u16string_view text, size_t from, std::vector<std::u16string_view>& alternatives,
                     size_t* open, size_t* close);

// Cuts the first "[a, b, c]" group out of the text: its trimmed, non-empty alternatives
// into the list and the index of its "[" into position. False, text unchanged, when there
// is no such group or it is empty.
bool ExtractBracketList(std::u16string& text, std::vector<std::u16string>& alternatives, int* position);

// The trimmed, non-empty pieces between ";", last piece first; only the first `most`
// pieces are taken. Always true.
bool SplitSemicolonList(std::u16string_view text, std::vector<std::u16string>& list, size_t most = SIZE_MAX);
