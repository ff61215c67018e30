/*
 * Parses son pieces with helpers that move a position forward through the text. SkipDigits and
 * SkipTime step over one time. IsStretchText needs two times joined by "-" that together cover the
 * whole piece. SplitSonPieces returns views into the list, so the pieces are valid only while the
 * list's text is.
 */
#include "tools/kalimo-content/voices/son_check.h"

#include "platform/core/text.h"

namespace {

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

// Skips one or more digits at text[*at]; false when there is none.
bool SkipDigits(std::u16string_view text, size_t* at) {
  // *at moves past any digits found; the result is true only if at least one was consumed.
  const size_t start = *at;
  while (*at < text.size() && IsDigit(text[*at])) ++*at;
  return *at > start;
}

// Skips digits[:digits[.digits]] at text[*at].
bool SkipTime(std::u16string_view text, size_t* at) {
  if (!SkipDigits(text, at)) return false;
  // A number of minutes alone is already a whole time, such as "5".
  if (*at == text.size() || text[*at] != u':') return true;
  ++*at;
  // After ":" digits are required: "1:" or "1:.5" is not a time.
  if (!SkipDigits(text, at)) return false;
  if (*at == text.size() || text[*at] != u'.') return true;
  ++*at;
  return SkipDigits(text, at);
}

}  // namespace

bool IsStretchText(std::u16string_view piece) {
  size_t at = 0;
  // Example: "1:02.500-1:03" passes, and so does "3-4"; "1:02-" fails because no time follows, and
  // "1-2x" fails because text is left over.
  if (!SkipTime(piece, &at) || at == piece.size() || piece[at] != u'-') return false;
  ++at;
  return SkipTime(piece, &at) && at == piece.size();
}

std::vector<std::u16string_view> SplitSonPieces(std::u16string_view list) {
  std::vector<std::u16string_view> pieces;
  size_t start = 0;
  // `<=` lets a list that ends without ";" yield its last piece; after it, start is list.size() +
  // 1 and the loop ends.
  while (start <= list.size()) {
    size_t end = list.find(u';', start);
    if (end == std::u16string_view::npos) end = list.size();
    const std::u16string_view piece = list.substr(start, end - start);
    if (!piece.empty()) pieces.push_back(piece);
    start = end + 1;
  }
  return pieces;
}

std::string ShowSonPiece(std::u16string_view piece) {
  // The length counts UTF-16 code units, not characters as shown.
  if (piece.size() <= kLongestShownPiece) return platform::Utf16ToUtf8(piece);
  return platform::Utf16ToUtf8(piece.substr(0, kLongestShownPiece)) + "...";
}
