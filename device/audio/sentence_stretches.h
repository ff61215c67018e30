// The stretches of a voice file that say a composed sentence.
#pragma once

#include <string>
#include <vector>

#include "device/audio/son_time.h"

// `sonValues` are the son values of the sentence's page levels, top level first, each with
// its chosen alternative already put in place of its choice group and without blanks.
// Returns the stretches to play, in playing order: the top level's first, each level's in
// the order written. Pieces that are not a stretch (no "-") and stretches of length 0 (an
// end before its start, longer than the player plays) are left out.
std::vector<SoundStretch> SentenceStretches(const std::vector<std::u16string>& sonValues);
