/*
 * Flattens the son values of nested levels into one play list. AppendLevel walks a level's pieces
 * in written order and recurses into the next level at each gap marker, so a level with two
 * markers plays the deeper levels twice. For example, 0:01-0:02;...;0:03-0:04 over a deeper
 * 0:05-0:06 plays 1-2 s, then 5-6 s, then 3-4 s.
 */
#include "device/audio/sentence_stretches.h"

#include <algorithm>

#include "device/content/compose_sentence.h"
#include "device/content/document_access.h"

namespace {

// The stretches of level `level` and of every level below it.
void AppendLevel(const std::vector<std::u16string>& sonValues, size_t level, std::vector<SoundStretch>* out) {
  if (level >= sonValues.size()) return;
  std::vector<std::u16string> pieces;
  SplitSemicolonList(sonValues[level], pieces, kMostSonPieces);  // last piece first
  std::reverse(pieces.begin(), pieces.end());
  bool deeperPlayed = false;
  for (const std::u16string& piece : pieces) {
    SoundStretch stretch;
    if (piece == kGapMarker) {
      AppendLevel(sonValues, level + 1, out);
      deeperPlayed = true;
    } else if (ParseTimeRange(piece, &stretch) && stretch.lengthMs > 0) {
      out->push_back(stretch);
    }
  }
  if (!deeperPlayed) AppendLevel(sonValues, level + 1, out);
}

}  // namespace

std::vector<SoundStretch> SentenceStretches(const std::vector<std::u16string>& sonValues) {
  std::vector<SoundStretch> stretches;
  AppendLevel(sonValues, 0, &stretches);
  return stretches;
}
