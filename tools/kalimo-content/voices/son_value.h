// Writing son attributes: the stretches of a line in the voice file of its language.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct VoiceStretch {
  int64_t startMs = 0;
  int64_t endMs = 0;
  bool gap = false;  // not a stretch: the line's gap, written as the gap marker
};

// m:ss.mmm, minutes unbounded.
std::u16string FormatSonTime(int64_t ms);

// The son value of a line: its stretches before the choice group, then the group as
// "[a,b,...]" (an alternative of several stretches joins them with ";"), then the stretches
// after it, all separated by ";". A gap is written as the gap marker among them.
struct SonStretches {
  std::vector<VoiceStretch> before;
  bool hasGroup = false;
  std::vector<std::vector<VoiceStretch>> alternatives;
  std::vector<VoiceStretch> after;
};
std::u16string FormatSonValue(const SonStretches& stretches);

// The pieces of a son value (blanks removed) in the order written, each entry of its choice
// group in its place: the stretches of every alternative and the gap markers.
std::vector<std::u16string> SonPiecesInOrder(std::u16string value);
