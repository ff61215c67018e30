#include "device/audio/sentence_stretches.h"

#include "device/content/document_access.h"

std::vector<SoundStretch> SentenceStretches(const std::vector<std::u16string>& sonValues) {
  std::vector<SoundStretch> stretches;
  std::vector<std::u16string> pieces;
  for (const std::u16string& son : sonValues) {
    // The list comes last piece first.
    SplitSemicolonList(son, pieces);
    for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
      SoundStretch stretch;
      if (ParseTimeRange(*piece, &stretch) && stretch.lengthMs > 0) stretches.push_back(stretch);
    }
  }
  return stretches;
}
