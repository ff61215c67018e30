// The sentence of a page stack: the selected line of every level, from the top page down,
// composed into one text in a language, as the traveller is about to say it.
#pragma once

#include <string>

#include "device/content/document_access.h"

// What of a line's language element goes into the sentence.
enum class SentencePart {
  Text,     // the element's text
  Reading,  // its spoken form (attribute lecture), tone-numbered for Chinese
};

// The part of each level's selected line in `language`, notes left out and the level's
// chosen alternative put in place of its choice group (a level that has a group and no
// choice yet takes its first alternative), put in place of every "..." of the sentence
// above it, or after it when there is none. With `blanks` the pieces are joined by a blank
// (not before a piece that is only "..."); Chinese text joins without. For the reading, a
// text without a Chinese character and without a reading ("...", a number) stands for
// itself, and `complete` (when given) tells whether every other text had its reading.
std::u16string ComposeLevels(PageStack& pages, int language, SentencePart part, bool blanks,
                             bool* complete = nullptr);

// Puts `what` (an amount, a date, a place) in place of every "..." of a composed sentence,
// or makes it the whole sentence when it has none; then trims the left.
void FillGap(std::u16string& sentence, std::u16string_view what);

// The spoken form of the element of the level's selected line in `language`; empty when
// the line, the element or the attribute is missing.
std::u16string GetReading(int language, const PageLevel& level);

// Whether the text holds a Chinese character (a text no Latin reading can stand for).
bool HasHanCharacter(std::u16string_view text);
