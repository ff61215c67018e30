// Times of the son attribute: a stretch of a voice file written start-end, each time as
// minutes[:seconds[.milliseconds]].
#pragma once

#include <cstdint>
#include <string_view>

struct SoundStretch {
  int32_t startMs = 0;
  int32_t lengthMs = 0;  // 0: not to be played
};

// Milliseconds of minutes[:seconds[.milliseconds]]; the digits after the dot are a whole
// number of milliseconds (.5 is 5 ms). Missing numbers count 0; the result is at most
// INT32_MAX.
int32_t ParseTime(std::u16string_view time);

// The longest stretch the player plays.
constexpr int32_t kLongestStretchMs = 10000;

// Reads start-end (square brackets ignored). False when there is no "-". A length below 0
// or above 10 000 ms becomes 0.
bool ParseTimeRange(std::u16string_view piece, SoundStretch* stretch);
