/*
 * Turns a line's text into the pieces a voice says. ReadSpokenLine removes the notes and decides
 * whether the line's gap cuts it. It then cuts out the first choice group and passes each part to
 * SpokenPieces. SpokenPieces splits a part by row, cleans each row with Clean and keeps only
 * pieces that hold a letter or digit. ShapeDifference compares two such lines piece by piece, so a
 * spoken form can be checked against its text. The remaining functions reshape a single piece for
 * one synthesiser.
 */
#include "tools/kalimo-content/voices/spoken_text.h"

#include <algorithm>

#include "device/content/document_access.h"
#include "platform/core/text.h"

namespace {

// ASCII is tested exactly. Any other character counts as a letter unless it falls in one of the
// ranges below: 'é' (U+00E9) and U+4E2D are letters, while '×' (U+00D7) and '—' (U+2014) are not.
bool IsLetterOrDigit(char16_t c) {
  // OR-ing 0x20 folds a capital to its small letter: 'A' (0x41) becomes 0x61 'a', so one range
  // test covers both cases.
  if (c < 0x80) return (c >= u'0' && c <= u'9') || ((c | 0x20) >= u'a' && (c | 0x20) <= u'z');
  if (c < 0xC0 || c == 0xD7 || c == 0xF7) return false;  // Latin-1 signs
  if (c >= 0x2000 && c <= 0x2BFF) return false;          // punctuation, symbols, arrows
  if (c >= 0x3000 && c <= 0x303F) return false;          // CJK punctuation
  // A character beyond U+FFFF arrives as two halves, and neither half counts as a letter by
  // itself.
  if (c >= 0xD800 && c <= 0xDFFF) return false;          // halves of surrogate pairs
  if (c >= 0xFE30 && c <= 0xFE4F) return false;          // CJK compatibility forms
  if (c >= 0xFF00 && c <= 0xFF0F) return false;          // fullwidth punctuation
  if ((c >= 0xFF1A && c <= 0xFF20) || (c >= 0xFF3B && c <= 0xFF40) || (c >= 0xFF5B && c <= 0xFF65)) return false;
  return true;
}

// The row without "...", "…" and runs of "_", blanks collapsed and trimmed.
std::u16string Clean(std::u16string_view row) {
  std::u16string out;
  for (size_t i = 0; i < row.size(); ++i) {
    const char16_t c = row[i];
    // Each '_' becomes a blank, and the second pass below merges a run of them. A "..." is taken
    // as one gap, while a single '.' is kept.
    const bool gap = c == u'_' || c == u'…' || row.substr(i, 3) == u"...";
    if (gap) {
      // Together with the loop's ++i, this skips the two dots after the first. In "a....b" the
      // first three dots become one blank and the fourth dot is kept, which gives "a .b".
      if (c == u'.') i += 2;
      out += u' ';
    } else {
      out += c;
    }
  }
  // Merges each run of blanks into one and drops leading blanks; Trim removes the one that may be
  // left at the end. For example, "Hi __ there" gives "Hi    there" and then "Hi there".
  std::u16string collapsed;
  for (char16_t c : out) {
    if (platform::IsSpace(c) && (collapsed.empty() || platform::IsSpace(collapsed.back()))) continue;
    collapsed += platform::IsSpace(c) ? u' ' : c;
  }
  return platform::Trim(collapsed);
}

// A piece of punctuation and blanks only, such as "?!", is not said.
bool Speakable(std::u16string_view text) { return std::any_of(text.begin(), text.end(), IsLetterOrDigit); }

}  // namespace

// Alternatives are not looked at: a line with a group is never silent, even when every alternative
// is empty.
bool SpokenLine::Silent() const { return before.empty() && after.empty() && !hasGroup; }

bool IsGapPiece(std::u16string_view piece) { return piece == kGapMarker; }

std::vector<std::u16string> SpokenPieces(std::u16string_view text, bool gapMarkers) {
  std::vector<std::u16string> pieces;
  auto add = [&](std::u16string_view part) {
    std::u16string piece = Clean(part);
    if (Speakable(piece)) pieces.push_back(std::move(piece));
  };
  size_t start = 0;
  // Uses <= so that the row after the last line break is also read. For CR LF, the LF opens an
  // empty row, which Clean leaves empty and add drops.
  while (start <= text.size()) {
    size_t end = text.find_first_of(u"\r\n", start);
    if (end == std::u16string_view::npos) end = text.size();
    std::u16string_view row = text.substr(start, end - start);
    if (gapMarkers) {
      // Each marker first adds the cleaned text before it, then the marker as it stands, without
      // going through Clean or Speakable. The search starts again in what is left of the row.
      for (size_t gap = row.find(kGapMarker); gap != std::u16string_view::npos; gap = row.find(kGapMarker)) {
        add(row.substr(0, gap));
        pieces.emplace_back(kGapMarker);
        row.remove_prefix(gap + kGapMarker.size());
      }
    }
    add(row);
    // Skips the single break character that ended the row.
    start = end + 1;
  }
  return pieces;
}

// Example: 'é' (U+00E9) is found at index 0x29 of kPlain and comes out as 'e'.
std::u16string WithoutAccents(std::u16string_view piece) {
  // The plain letter of each character from U+00C0 to U+00FF; '*' for those written otherwise.
  constexpr std::u16string_view kPlain = u"AAAAAA*CEEEEIIIIDNOOOOO*OUUUUY**aaaaaa*ceeeeiiiidnooooo*ouuuuy*y";
  static_assert(kPlain.size() == 0x40);
  std::u16string out;
  for (char16_t c : piece) {
    const char16_t plain = c >= 0xC0 && c <= 0xFF ? kPlain[c - 0xC0] : c;
    // A '*' in the table sends the character to the switch below. A literal '*' in the piece also
    // lands here, and the default case keeps it.
    if (plain != u'*') {
      out += plain;
      continue;
    }
    switch (c) {
      case u'\u00C6': out += u"AE"; break;
      case u'\u00E6': out += u"ae"; break;
      case u'\u00DE': out += u"Th"; break;
      case u'\u00FE': out += u"th"; break;
      case u'\u00DF': out += u"ss"; break;
      default: out += c;  // the signs of multiplication and division
    }
  }
  return out;
}

// Adds a blank after each capital that is followed by another capital, when the whole word of
// ASCII letters around it is capitals. "ABC" becomes "A B C". Digits end a word, so "USB2" becomes
// "U S B2".
std::u16string SpellCapitalRuns(std::u16string_view piece) {
  auto capital = [&](size_t i) { return i < piece.size() && piece[i] >= u'A' && piece[i] <= u'Z'; };
  auto letter = [&](size_t i) { return i < piece.size() && (piece[i] | 0x20) >= u'a' && (piece[i] | 0x20) <= u'z'; };
  std::u16string out;
  for (size_t i = 0; i < piece.size(); ++i) {
    out += piece[i];
    // A capital followed by a capital, in a word of capitals only ("WiFi" stays a word).
    if (!capital(i) || !capital(i + 1)) continue;
    // The word is searched afresh for each capital. Its bounds are ASCII letters only.
    size_t first = i, last = i;
    while (first > 0 && letter(first - 1)) --first;
    while (letter(last + 1)) ++last;
    bool allCapitals = true;
    for (size_t k = first; k <= last; ++k) allCapitals = allCapitals && capital(k);
    if (allCapitals) out += u' ';
  }
  return out;
}

// The text is copied because StripBraces and ExtractBracketList change it in place.
SpokenLine ReadSpokenLine(std::u16string_view lineText) {
  SpokenLine line;
  std::u16string text(lineText);
  StripBraces(text);
  // Only a gap with words after it changes the order; a line ending in its gap is said as
  // one stretch, and the follow-up line after it, as before.
  const size_t gap = text.find(kGapMarker);
  // The gap cuts the line only when the cleaned text after the first marker has a letter or digit.
  // Otherwise the marker is cleaned away like other dots, and the line is said as one stretch.
  const bool gapMarkers =
      gap != std::u16string::npos && Speakable(Clean(std::u16string_view(text).substr(gap + kGapMarker.size())));
  std::vector<std::u16string> alternatives;
  int position = 0;
  // position is where the group was cut out of text: before takes what precedes it and after takes
  // the rest.
  if (ExtractBracketList(text, alternatives, &position)) {
    line.hasGroup = true;
    line.before = SpokenPieces(std::u16string_view(text).substr(0, position), gapMarkers);
    // Alternatives are read without gap markers, so a marker inside an alternative does not cut
    // it.
    for (const std::u16string& alternative : alternatives) line.alternatives.push_back(SpokenPieces(alternative));
    line.after = SpokenPieces(std::u16string_view(text).substr(position), gapMarkers);
  } else {
    line.before = SpokenPieces(text, gapMarkers);
  }
  return line;
}

// A wide mark always ends a sentence. A narrow one ends it only before a blank or at the end, so
// "3.50" stays whole. "It costs 3.50. Thanks" gives "It costs 3.50." and "Thanks".
std::vector<std::u16string> SplitSentences(std::u16string_view piece) {
  std::vector<std::u16string> sentences;
  size_t start = 0;
  for (size_t i = 0; i < piece.size(); ++i) {
    const char16_t c = piece[i];
    const bool wide = c == u'。' || c == u'！' || c == u'？' || c == u'；';
    const bool narrow = (c == u'.' || c == u'!' || c == u'?' || c == u';') &&
                        (i + 1 == piece.size() || platform::IsSpace(piece[i + 1]));
    if (!wide && !narrow) continue;
    std::u16string sentence = platform::Trim(piece.substr(start, i + 1 - start));
    // A stretch with no letter or digit between two marks is dropped.
    if (Speakable(sentence)) sentences.push_back(std::move(sentence));
    start = i + 1;
  }
  std::u16string rest = platform::Trim(piece.substr(start));
  if (Speakable(rest)) sentences.push_back(std::move(rest));
  return sentences;
}

// Each list is compared by its shape alone, for example " piece ... piece". The wording of the
// pieces does not count.
std::string ShapeDifference(const SpokenLine& text, const SpokenLine& spoken) {
  auto describe = [](const std::vector<std::u16string>& pieces) {
    std::string shape;
    for (const std::u16string& piece : pieces) shape += IsGapPiece(piece) ? " ..." : " piece";
    return shape.empty() ? std::string(" nothing") : shape;
  };
  auto compare = [&](const char* where, const std::vector<std::u16string>& a, const std::vector<std::u16string>& b) {
    return describe(a) == describe(b)
               ? std::string()
               : std::string(where) + ": the text has" + describe(a) + ", the spoken form" + describe(b);
  };
  // A difference in the group ends the comparison; the pieces are then not compared.
  if (text.hasGroup != spoken.hasGroup || text.alternatives.size() != spoken.alternatives.size()) {
    return "the text has " + std::to_string(text.alternatives.size()) + " choice alternative(s), the spoken form " +
           std::to_string(spoken.alternatives.size());
  }
  std::string difference = compare("before the choice group", text.before, spoken.before);
  // Stops at the first alternative whose shape differs.
  for (size_t i = 0; i < text.alternatives.size() && difference.empty(); ++i)
    difference =
        compare(("alternative " + std::to_string(i + 1)).c_str(), text.alternatives[i], spoken.alternatives[i]);
  if (difference.empty()) difference = compare("after the choice group", text.after, spoken.after);
  // Without a group (on both sides, by the test above), the prefix up to the colon and its blank
  // is dropped. "before the choice group: the text has piece, ..." becomes "the text has piece,
  // ...".
  if (!text.hasGroup && difference.rfind("before", 0) == 0) difference.erase(0, difference.find(':') + 2);
  return difference;
}
