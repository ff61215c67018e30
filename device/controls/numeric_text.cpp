/*
 * Classifies a trimmed text as numeric in one scan: an optional sign sets the kind, then digits,
 * spaces and one point.
 */
#include "device/controls/numeric_text.h"

#include <string>

#include "platform/core/text.h"

int NumericTextKind(std::u16string_view text) {
  const std::u16string t = platform::Trim(text);
  if (t.empty()) return 0;
  size_t i = 0;
  int kind = 1;
  if (t[0] == u'+' || t[0] == u'-') {
    kind = 2;
    i = 1;
  }
  bool point = false;
  for (; i < t.size(); ++i) {
    const char16_t c = t[i];
    if (c == u'.' || c == u',') {
      if (point) return 0;
      point = true;
    } else if (c != u' ' && (c < u'0' || c > u'9')) {
      return 0;
    }
  }
  // For example "-3,5" gives 12 and " 42 " gives 1.
  return point ? kind + 10 : kind;
}
