// The stretches of a sentence composed across page levels, in the order they are heard.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "device/audio/son_time.h"
#include "device/content/compose_sentence.h"

// A son value has at most this many pieces (stretches and gap markers, every alternative of
// its choice group counted); the player takes no piece beyond it, so a hostile value cannot
// hold it for long. Real lines have a few dozen at most.
inline constexpr size_t kMostSonPieces = 64;

// sonValues: the son values of the levels, the top level first, each with its chosen
// alternative put in place of its choice group and its blanks removed (an empty value: the
// level says nothing). Each level's stretches (of its first kMostSonPieces pieces) are
// played in the order written; the deeper levels' stretches come at the level's gap
// markers, or after its own stretches when it has none. Stretches of length 0 (a range the
// player refuses) are left out.
std::vector<SoundStretch> SentenceStretches(const std::vector<std::u16string>& sonValues);
