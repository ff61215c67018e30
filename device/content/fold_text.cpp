#include "device/content/fold_text.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/unicode/latin_letters.h"

namespace {

// What one character folds to: one character, or the two or three of a ligature; size 0
// while not yet looked up.
struct Folded {
  std::array<char16_t, 3> text{};
  uint8_t size = 0;
  std::u16string_view view() const { return {text.data(), size}; }
};

// Plain ASCII folds to itself with its small letters capitalised.
constexpr char16_t AsciiCapital(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; }

// The Latin letters lie in Basic Latin to Latin Extended-B and in Latin Extended Additional;
// one table over each answers every character at once. Plain ASCII is filled at once; a
// letter beyond it is spelled by ICU when first met (a text holds few of them, and ICU takes
// a moment per letter).
class FoldTable {
 public:
  FoldTable() {
    for (char16_t c = 0; c < 0x80; ++c) low_[c] = {{AsciiCapital(c)}, 1};
  }
  const Folded& Of(char16_t c) {
    if (c < low_.size()) return Known(low_[c], c);
    if (c >= kAdditional && size_t(c - kAdditional) < additional_.size()) return Known(additional_[c - kAdditional], c);
    other_ = {{c}, 1};
    return other_;
  }

 private:
  static constexpr char16_t kAdditional = 0x1E00;
  static const Folded& Known(Folded& f, char16_t c) {
    if (f.size != 0) return f;
    const std::u16string plain = platform::PlainLatinCapitals(c);
    f = {{c}, 1};
    if (plain.empty() || plain.size() > f.text.size()) return f;
    f.size = uint8_t(plain.size());
    for (size_t k = 0; k < plain.size(); ++k) f.text[k] = plain[k];
    return f;
  }
  std::array<Folded, 0x250> low_;
  std::array<Folded, 0x100> additional_;
  Folded other_;
};

FoldTable& Table() {
  static FoldTable table;
  return table;
}

constexpr size_t kBlock = 16;

// Whether the kBlock characters at `chars` are all ASCII, the most of a Latin text; if so
// their small letters become capitals. Without a branch per character, for vector code.
bool CapitaliseAsciiBlock(char16_t* chars) {
  char16_t all = 0;
  for (size_t k = 0; k < kBlock; ++k) all |= chars[k];
  if (all >= 0x80) return false;
  for (size_t k = 0; k < kBlock; ++k) chars[k] = AsciiCapital(chars[k]);
  return true;
}

// Folds `c` in place; false, `c` unchanged, when it folds to more than one character.
bool FoldInPlace(FoldTable& table, char16_t& c) {
  if (c < 0x80) {
    c = AsciiCapital(c);
    return true;
  }
  const Folded& f = table.Of(c);
  if (f.size != 1) return false;
  c = f.text[0];
  return true;
}

}  // namespace

void FoldText(std::u16string& text) {
  FoldTable& table = Table();
  // In place while every character folds to one, a block at a time where the block is ASCII;
  // from the first ligature on, into a copy.
  size_t i = 0;
  for (bool inPlace = true; inPlace && i < text.size();) {
    if (i + kBlock <= text.size() && CapitaliseAsciiBlock(text.data() + i)) {
      i += kBlock;
      continue;
    }
    for (const size_t end = std::min(i + kBlock, text.size()); i < end; ++i)
      if (!(inPlace = FoldInPlace(table, text[i]))) break;
  }
  if (i == text.size()) return;
  std::u16string out(text, 0, i);
  out.reserve(text.size() + 8);
  for (; i < text.size(); ++i) out += table.Of(text[i]).view();
  text = std::move(out);
}
