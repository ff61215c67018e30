/*
 * Keeps starred lines in the settings, one text per favourite, under a setting named after the
 * destination. MakeFavourite records each level's selected line and choice, plus a LinesCheck
 * digest of their texts. EncodeFavourite and DecodeFavourite turn a favourite into text and back.
 * FavouritePages walks the categories again by those indexes and returns the stack only when the
 * digest still matches. ReadFavourites drops texts that fail to decode, and WriteFavourites
 * replaces the whole stored list.
 */
#include "device/screens/favourites.h"

#include <charconv>

#include "device/app/kalimo_app.h"
#include "device/app/settings.h"
#include "platform/core/text.h"

using platform::xml::DomNode;

namespace {

// Between the fields of a favourite's text: a character no content text holds.
constexpr char16_t kField = u'\x1F';
// Relative to an opener, this selects the lines of its page; FavouritePages applies it on each
// level.
constexpr char16_t kLines[] = u"page/locuteur/ligne";

// Each destination keeps its own list, under "Favoris:" followed by the destination key.
std::u16string SettingName() { return u"Favoris:" + theApp.m_strDestination; }

// Always gives at least one part. An empty text yields one empty part, and "a::b" split on ':'
// yields "a", an empty part and "b".
std::vector<std::u16string_view> Split(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string_view> parts;
  for (size_t start = 0;;) {
    const size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start));
    if (end == std::u16string_view::npos) return parts;
    start = end + 1;
  }
}

// A decimal number (with a sign) that is the whole text.
std::optional<long long> Number(std::u16string_view text, int base = 10) {
  const std::string ascii = platform::Utf16ToUtf8(text);
  long long value = 0;
  const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value, base);
  // An empty text, a value out of range, or characters left over all give nullopt. from_chars
  // accepts a leading minus but not a plus.
  if (ascii.empty() || error != std::errc() || end != ascii.data() + ascii.size()) return std::nullopt;
  return value;
}

}  // namespace

Favourite MakeFavourite(int category, const PageStack& pages) {
  Favourite favourite;
  favourite.category = category;
  // One pair per level, in order from the first level down.
  for (const PageLevel& level : pages) favourite.lines.emplace_back(level.selected, level.choice);
  favourite.check = LinesCheck(pages);
  return favourite;
}

// "category/line:choice/line:choice#check", then the three inserted texts, then the keys of
// the words that say it, joined by blanks, only when there are some: a favourite without
// them keeps the four fields every earlier version reads.
std::u16string EncodeFavourite(const Favourite& favourite) {
  std::u16string text = platform::ToText(favourite.category);
  for (const auto& [line, choice] : favourite.lines)
    text += u"/" + platform::ToText(line) + u":" + platform::ToText(choice);
  // Eight hex digits hold any 32-bit value, and the ninth zero ends the string. The digits are
  // lowercase without leading zeros, so 0x0000abcd is written "abcd".
  char hex[9] = {};
  std::to_chars(hex, hex + 8, favourite.check, 16);
  text += u"#" + platform::Utf8ToUtf16(hex);
  for (const std::u16string* inserted : {&favourite.inserted, &favourite.insertedSource, &favourite.insertedReading})
    text += kField + *inserted;
  if (favourite.insertedSpoken.empty()) return text;
  text += kField;
  // The first key follows the separator directly and later keys follow a blank, so keys a and b
  // give kField, "a b".
  for (const std::u16string& key : favourite.insertedSpoken) text += (text.back() == kField ? u"" : u" ") + key;
  return text;
}

std::optional<Favourite> DecodeFavourite(std::u16string_view text) {
  const std::vector<std::u16string_view> fields = Split(text, kField);
  // Four fields mean a favourite without spoken keys, and five mean one with them.
  if (fields.size() != 4 && fields.size() != 5) return std::nullopt;
  const size_t hash = fields[0].find(u'#');
  if (hash == std::u16string_view::npos) return std::nullopt;
  const std::optional<long long> check = Number(fields[0].substr(hash + 1), 16);
  const std::vector<std::u16string_view> path = Split(fields[0].substr(0, hash), u'/');
  const std::optional<long long> category = Number(path[0]);
  // Split always yields a part, so path[0] can be read before the size test. A favourite needs a
  // category and at least one line.
  if (!check || !category || path.size() < 2) return std::nullopt;
  Favourite favourite;
  favourite.category = int(*category);
  favourite.check = uint32_t(*check);
  for (size_t k = 1; k < path.size(); ++k) {
    const std::vector<std::u16string_view> pair = Split(path[k], u':');
    // Each level must be exactly "line:choice", and one malformed pair rejects the whole
    // favourite.
    const std::optional<long long> line = pair.size() == 2 ? Number(pair[0]) : std::nullopt;
    const std::optional<long long> choice = pair.size() == 2 ? Number(pair[1]) : std::nullopt;
    if (!line || !choice) return std::nullopt;
    favourite.lines.emplace_back(int(*line), int(*choice));
  }
  favourite.inserted = fields[1];
  favourite.insertedSource = fields[2];
  favourite.insertedReading = fields[3];
  if (fields.size() == 5)
    for (std::u16string_view key : Split(fields[4], u' '))
      if (!key.empty()) favourite.insertedSpoken.emplace_back(key);
  return favourite;
}

// FNV-1a over the texts of the language elements of each level's line.
uint32_t LinesCheck(const PageStack& pages) {
  // FNV-1a starts from its 32-bit offset basis. Each character is XORed in and then multiplied by
  // the prime, wrapping modulo 2^32.
  uint32_t digest = 2166136261u;
  for (const PageLevel& level : pages) {
    // Every child of the selected line except its follow-up page, meaning its texts in each
    // language.
    const platform::xml::DomNodeList elements = level.nodes.item(level.selected).selectNodes(u"*[not(self::page)]");
    for (long i = 0; i < elements.length(); ++i) {
      std::u16string text;
      GetElementText(elements.item(i), text);
      // A newline after each text keeps "ab" plus "c" from hashing like "a" plus "bc".
      for (char16_t c : text + u'\n') digest = (digest ^ c) * 16777619u;
    }
  }
  return digest;
}

std::optional<PageStack> FavouritePages(const Favourite& favourite, const platform::xml::DomNodeList& contexts) {
  DomNode opener = contexts.item(favourite.category);
  // Without a category or without any line there is no stack.
  if (!opener || favourite.lines.empty()) return std::nullopt;
  PageStack pages;
  for (const auto& [line, choice] : favourite.lines) {
    // Each level's lines lie under the line chosen on the level above, starting from the category
    // itself.
    const platform::xml::DomNodeList nodes = opener.selectNodes(kLines);
    opener = nodes.item(line);
    if (!opener) return std::nullopt;
    // The third field is true when the line's grandparent, the page element, carries a tri
    // attribute.
    pages.push_back({nodes, line, bool(opener.parentNode().parentNode().attributes().getNamedItem(u"tri")), choice});
  }
  // Indexes that still resolve but now point at other texts fail here.
  if (LinesCheck(pages) != favourite.check) return std::nullopt;
  return pages;
}

std::vector<Favourite> ReadFavourites() {
  std::vector<Favourite> favourites;
  // Texts that do not decode are left out, and the order of the others is kept.
  for (const std::u16string& text : ReadSettingList(SettingName()))
    if (std::optional<Favourite> favourite = DecodeFavourite(text)) favourites.push_back(std::move(*favourite));
  return favourites;
}

bool WriteFavourites(const std::vector<Favourite>& favourites) {
  std::vector<std::u16string> texts;
  texts.reserve(favourites.size());
  for (const Favourite& favourite : favourites) texts.push_back(EncodeFavourite(favourite));
  // The whole stored list is replaced, and the result is that of the settings write.
  return WriteSettingList(SettingName(), texts);
}
