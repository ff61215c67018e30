#include "device/content/fold_text.h"

#include <array>
#include <string_view>

namespace {

constexpr std::u16string_view kFoldFrom = u"a\u00e0\u00e2bc\u00e7de\u00e9\u00e8\u00ea\u00ebfghi\u00ee\u00efjklmno\u00f4\u00f6pqrstu\u00f9\u00fb\u00fcvwxyz";
constexpr std::u16string_view kFoldTo = u"AAABCCDEEEEEFGHIIIJKLMNOOOPQRSTUUUUVWXYZ";
static_assert(kFoldFrom.size() == 40 && kFoldTo.size() == 40);

// Every folded letter is below 0x100: a table of that range answers each character at once.
const std::array<char16_t, 0x100>& FoldTable() {
  static const std::array<char16_t, 0x100> table = [] {
    std::array<char16_t, 0x100> t{};
    for (size_t c = 0; c < t.size(); ++c) t[c] = static_cast<char16_t>(c);
    for (size_t i = 0; i < kFoldFrom.size(); ++i) t[kFoldFrom[i]] = kFoldTo[i];
    return t;
  }();
  return table;
}

}  // namespace

void FoldText(std::u16string& text) {
  const auto& table = FoldTable();
  for (char16_t& c : text) {
    if (c < table.size()) c = table[c];
  }
}
