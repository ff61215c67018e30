// Reading son values for the checks and the play command. Son values come from content, so
// they are read by a plain parser in one pass: no backtracking, no copy of the whole value
// per piece.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// True when the piece is start-end with each time written digits[:digits[.digits]] and
// nothing else around or between them.
bool IsStretchText(std::u16string_view piece);

// The non-empty pieces of a list separated by ";", in the order written (blanks are
// expected to be removed already).
std::vector<std::u16string_view> SplitSonPieces(std::u16string_view list);

// A piece as a message shows it: whole up to kLongestShownPiece characters, else its
// start followed by "...".
inline constexpr size_t kLongestShownPiece = 60;
std::string ShowSonPiece(std::u16string_view piece);
