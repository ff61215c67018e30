/*
 * Parses son times and ranges. LeadingNumber reads digits with saturation, ParseTime combines the
 * minute, second and millisecond fields, and ParseTimeRange splits a piece at its first dash and
 * zeroes lengths the player refuses.
 */
#include "device/audio/son_time.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

constexpr int64_t kMaxMs = std::numeric_limits<int32_t>::max();

// The decimal digits at the start of text, saturating well above any time.
int64_t LeadingNumber(std::u16string_view text) {
  int64_t value = 0;
  for (char16_t c : text) {
    if (c < u'0' || c > u'9') break;
    // Capping at kMaxMs + 1 keeps value * 10 far inside 64 bits for any number of digits, while
    // still exceeding every valid total.
    value = std::min<int64_t>(value * 10 + (c - u'0'), kMaxMs + 1);
  }
  return value;
}

}  // namespace

int32_t ParseTime(std::u16string_view time) {
  int64_t minutes = LeadingNumber(time);
  int64_t seconds = 0;
  int64_t milliseconds = 0;
  if (size_t colon = time.find(u':'); colon != std::u16string_view::npos) {
    std::u16string_view rest = time.substr(colon + 1);
    seconds = LeadingNumber(rest);
    // The dot is looked for only after the colon. So 1:02.5 gives 62005 ms, but 1.5 counts as 1
    // minute, which is 60000 ms.
    if (size_t dot = rest.find(u'.'); dot != std::u16string_view::npos)
      milliseconds = LeadingNumber(rest.substr(dot + 1));
  }
  return static_cast<int32_t>(std::min(minutes * 60000 + seconds * 1000 + milliseconds, kMaxMs));
}

bool ParseTimeRange(std::u16string_view piece, SoundStretch* stretch) {
  std::u16string text(piece);
  std::erase_if(text, [](char16_t c) { return c == u'[' || c == u']'; });
  size_t dash = text.find(u'-');
  if (dash == std::u16string::npos) return false;
  int32_t start = ParseTime(std::u16string_view(text).substr(0, dash));
  int32_t end = ParseTime(std::u16string_view(text).substr(dash + 1));
  int64_t length = int64_t{end} - start;
  stretch->startMs = start;
  // [0:01-0:03] gives start 1000 and length 2000. 0:05-0:03 keeps start 5000 with length 0 and
  // still returns true.
  stretch->lengthMs = (length < 0 || length > kLongestStretchMs) ? 0 : static_cast<int32_t>(length);
  return true;
}
