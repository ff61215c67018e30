// What the voice says for a line: its text, without notes, gaps and dots, in the pieces that
// each get a stretch of their own in the voice file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "device/content/compose_sentence.h"

// A line whose text has words after its gap "..." is said in two stretches around it: its
// pieces hold kGapMarker there, where the follow-up line is played.
struct SpokenLine {
  std::vector<std::u16string> before;  // the whole line when it has no choice group
  bool hasGroup = false;
  std::vector<std::vector<std::u16string>> alternatives;  // one entry per alternative of the group
  std::vector<std::u16string> after;
  bool Silent() const;  // nothing at all to say
};

// The line text as GetElementText gives it (line breaks as CR LF): notes removed, then the
// first choice group cut out as the conversation page does.
SpokenLine ReadSpokenLine(std::u16string_view lineText);

// Empty when a spoken form (a reading) is cut into the same pieces as its text: as many
// pieces before and after the choice group, the same number of alternatives with as many
// pieces each, the gaps in the same places; else what differs.
std::string ShapeDifference(const SpokenLine& text, const SpokenLine& spoken);

// The pieces of a stretch of text: one per row of the text, with "...", "…" and runs of "_"
// left out; a row with no letter or digit is not said. With gapMarkers, each "..." also
// cuts its row, and kGapMarker stands in its place.
std::vector<std::u16string> SpokenPieces(std::u16string_view text, bool gapMarkers = false);

// True for the pieces that stand for the line's gap.
bool IsGapPiece(std::u16string_view piece);

// What the Chinese voice is given for a piece: runs of two or more Latin capitals are spelt
// letter by letter ("AB" as "A B"), since the voice reads a single letter by its Mandarin
// name but a run of them with English rules.
std::u16string SpellCapitalRuns(std::u16string_view piece);

// What flite is given for a piece: Latin letters without their accents ("sautéed" as
// "sauteed"); its English letter rules misread an accented letter ("sautéed" as "saw-ted").
std::u16string WithoutAccents(std::u16string_view piece);

// A piece cut after each sentence (after ".", "!", "?", ";" and the Chinese full stops,
// each followed by a blank or the end); the pieces keep their punctuation.
std::vector<std::u16string> SplitSentences(std::u16string_view piece);
