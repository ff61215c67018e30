// Finding phrasebook lines by words: the words of a search text, the one pass over the
// lines of a language, and the sentence that leads to a found line through its pages.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/dom.h"

// The words of a folded search text: the pieces between white space, "," and ";". Empty
// pieces, repeated words and words that another word contains are left out (they find
// nothing more); the longest word comes first, as it finds fewest lines.
std::vector<std::u16string> SplitSearchWords(std::u16string_view folded);

// Whether every word occurs in the folded text.
bool HoldsEveryWord(std::u16string_view folded, const std::vector<std::u16string>& words);

// The sentence with each choice group "[a, b]" written out as "a/b": a found line is read,
// not answered, so the results list shows its alternatives as text, with no choice control.
std::u16string SpellOutChoices(std::u16string sentence);

enum class SearchFailure {
  None,
  NoElements,  // the document's elements of the language could not be listed
  NoElement,   // an element of the list could not be taken; the lines before it were found
};

// One pass over the document's elements of `language`, in document order. Each line whose
// text as shown (GetElementText, notes removed, folded) holds every word and lies in a
// category is passed to `found` with its composed sentence and its element's index in the
// pass. The sentence is the line texts of the levels from the category's top page down,
// notes and "(*)" removed, joined as the conversation page joins them (JoinPiece; blanks
// except in Chinese).
SearchFailure FindLines(const platform::xml::DomDocument& document, int language,
                        const std::vector<std::u16string>& words,
                        const std::function<void(const std::u16string& sentence, long index)>& found);

// The element at `index` of the same pass; empty when there is none.
platform::xml::DomNode FoundElement(const platform::xml::DomDocument& document, int language, long index);
