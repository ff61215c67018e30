// The sentence of a page stack: the selected line of every level, from the top page down,
// composed into one text in a language, as the traveller is about to say it, and the sound
// references that say it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "device/content/document_access.h"

// A line's gap: in its text, where the follow-up line or an inserted text goes; in its son
// value, the piece where the deeper levels are played. It has no "-", so a player that
// knows only stretches skips it.
inline constexpr std::u16string_view kGapMarker = u"...";

// What of a line's language element goes into the sentence.
enum class SentencePart {
  Text,     // the element's text
  Reading,  // its spoken form (attribute lecture), tone-numbered for Chinese
};

// Puts alternative `choice` of the text's first choice group "[a, b]" in the group's place
// (the first when `choice` is below 0; none when there is no such alternative). False, text
// unchanged, when the text has no group.
bool PutChoice(std::u16string& text, int choice);

// Joins one level's piece to the sentence so far: in place of every "..." of it, or after it
// when it has none. With `blanks` (every language but Chinese) a blank goes before the
// piece, unless the sentence is empty or the piece is only "...".
void JoinPiece(std::u16string& sentence, std::u16string_view piece, bool blanks);

// The part of each level's selected line in `language`, notes left out and the level's
// chosen alternative put in place of its choice group (a level that has a group and no
// choice yet takes its first alternative), joined by JoinPiece. For the reading, a text
// without a Chinese character and without a reading ("...", a number) stands for itself,
// and `complete` (when given) tells whether every other text had its reading.
std::u16string ComposeLevels(const PageStack& pages, int language, SentencePart part, bool blanks,
                             bool* complete = nullptr);

// Every level that has a choice group in `language` and no choice yet takes its first
// alternative, the one the sentence shows.
void SettleChoices(PageStack& pages, int language);

// Puts `what` (an amount, a date, a place) in place of every "..." of a composed sentence,
// or makes it the whole sentence when it has none; then trims the left.
void FillGap(std::u16string& sentence, std::u16string_view what);
// Puts words into a reading's gap as words of their own: a blank before them, never two.
void FillReadingGap(std::u16string& reading, std::u16string_view words);

// The spoken form of the element of the level's selected line in `language`; empty when
// the line, the element or the attribute is missing.
std::u16string GetReading(int language, const PageLevel& level);

// The son value of the element of the level's selected line in `language`, without blanks;
// empty when the line, the element or the attribute is missing.
std::u16string GetSoundReference(int language, const PageLevel& level);

// The son values of the levels, the top level first, each with the level's chosen
// alternative in place of its choice group (as ComposeLevels chooses it): what the player
// plays for the sentence. `inserted`, the son value of what was put into the sentence's gap
// (FillGap), is played where the text shows it: as one more level, at the last gap left,
// when the composed text has one; alone when it has none (the text became the insertion).
std::vector<std::u16string> SentenceSoundReferences(const PageStack& pages, int language,
                                                    const std::u16string& inserted = {});

// Whether the text holds a Chinese character (a text no Latin reading can stand for).
bool HasHanCharacter(std::u16string_view text);
