/*
 * Turns the stretches of a line into son attribute text and a son value back into pieces.
 * FormatSonValue joins the stretches before the choice group, the group in brackets and the
 * stretches after it, all with ";". Each stretch is written as two FormatSonTime values around
 * "-", or as the gap marker. SonPiecesInOrder goes the other way: it splices the bracket list's
 * entries into the ";" list before splitting it.
 */
#include "tools/kalimo-content/voices/son_value.h"

#include <algorithm>
#include <cstdio>

#include "device/content/compose_sentence.h"
#include "device/content/document_access.h"

namespace {

std::u16string Join(const std::vector<VoiceStretch>& stretches) {
  std::u16string out;
  for (const VoiceStretch& s : stretches) {
    if (!out.empty()) out += u';';
    out += s.gap ? std::u16string(kGapMarker) : FormatSonTime(s.startMs) + u"-" + FormatSonTime(s.endMs);
  }
  return out;
}

void Append(std::u16string& value, const std::u16string& part) {
  // Skipping empty parts keeps a value from starting with ";" or holding ";;" when `before` or
  // `after` is empty.
  if (part.empty()) return;
  if (!value.empty()) value += u';';
  value += part;
}

}  // namespace

std::u16string FormatSonTime(int64_t ms) {
  // Negative times are written as 0:00.000.
  if (ms < 0) ms = 0;
  char text[40];
  // Example: 83456 ms gives "1:23.456"; 3600000 ms gives "60:00.000", since minutes never roll
  // over into hours.
  std::snprintf(text, sizeof text, "%lld:%02lld.%03lld", static_cast<long long>(ms / 60000),
                static_cast<long long>(ms / 1000 % 60), static_cast<long long>(ms % 1000));
  // The text is ASCII, so each char is widened to one char16_t.
  return std::u16string(text, text + std::char_traits<char>::length(text));
}

std::u16string FormatSonValue(const SonStretches& stretches) {
  std::u16string value = Join(stretches.before);
  if (stretches.hasGroup) {
    std::u16string group = u"[";
    for (size_t i = 0; i < stretches.alternatives.size(); ++i) {
      if (i > 0) group += u',';
      group += Join(stretches.alternatives[i]);
    }
    Append(value, group + u"]");
  }
  Append(value, Join(stretches.after));
  return value;
}

std::vector<std::u16string> SonPiecesInOrder(std::u16string value) {
  std::vector<std::u16string> entries;
  int position = 0;
  if (ExtractBracketList(value, entries, &position)) {
    std::u16string joined;
    // Each entry gets its own ";" so that the splice below puts it between separators.
    for (const std::u16string& entry : entries) joined += entry + u";";
    value =
        value.substr(0, static_cast<size_t>(position)) + u";" + joined + value.substr(static_cast<size_t>(position));
  }
  std::vector<std::u16string> pieces;
  SplitSemicolonList(value, pieces);
  // The split pieces are reversed, so they come out in the opposite order to the one
  // SplitSemicolonList gives.
  std::reverse(pieces.begin(), pieces.end());
  return pieces;
}
