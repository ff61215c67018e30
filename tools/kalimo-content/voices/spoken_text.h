// What the voice says for a line: its text, without notes, gaps and dots, in the pieces that
// each get a stretch of their own in the voice file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// The pieces of a stretch of text: one per row of the text, with "...", "…" and runs of "_"
// left out; a row with no letter or digit is not said.
std::vector<std::u16string> SpokenPieces(std::u16string_view text);

// A piece cut after each sentence (after ".", "!", "?", ";" and the Chinese full stops,
// each followed by a blank or the end); the pieces keep their punctuation.
std::vector<std::u16string> SplitSentences(std::u16string_view piece);
