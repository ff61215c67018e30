// Feeds arbitrary son values (UTF-8) to what reads them: the checks' plain parser, the
// player's time reading, and the content engine's list splitting, and holds them to one
// another: every piece the checks take for a stretch is one the player can read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "device/audio/son_time.h"
#include "device/content/document_access.h"
#include "platform/core/text.h"
#include "tools/kalimo-content/voices/son_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string value = platform::Utf8ToUtf16(std::string(reinterpret_cast<const char*>(data), size));
  std::erase_if(value, platform::IsSpace);

  std::vector<std::u16string> entries;
  int position = 0;
  ExtractBracketList(value, entries, &position);
  std::vector<std::u16string_view> pieces = SplitSonPieces(value);
  for (const std::u16string& entry : entries) {
    const std::vector<std::u16string_view> more = SplitSonPieces(entry);
    pieces.insert(pieces.end(), more.begin(), more.end());
  }
  for (const std::u16string_view piece : pieces) {
    SoundStretch stretch;
    const bool parsed = ParseTimeRange(piece, &stretch);
    if (IsStretchText(piece) && !parsed) std::abort();
    if (parsed && (stretch.startMs < 0 || stretch.lengthMs < 0 || stretch.lengthMs > kLongestStretchMs)) std::abort();
    if (ShowSonPiece(piece).size() > 4 * kLongestShownPiece + 3) std::abort();
  }

  std::vector<std::u16string> handheldPieces;
  SplitSemicolonList(value, handheldPieces);
  return 0;
}
