/*
 * Turns manifest rows into InstallEntry items, measures their sources on the PC, and sets the
 * final device paths. The calls run in order: ParseManifest, then MeasureSources, then
 * DefaultOptions and NeededMemory for the options page, then PrepareSelection. Option n is the
 * n-th optional row in manifest order, counted the same way by MeasureSources, NeededMemory and
 * PrepareSelection. ShippedManifestRows supplies a built-in manifest for runs without resources.
 */
#include "installer/manifest.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "installer/setup_text.h"
#include "platform/core/default_handheld.h"
#include "platform/core/text.h"

namespace {

// The text up to the first comma; `rest` gets what follows it (empty without a comma).
std::u16string FirstField(const std::u16string& text, std::u16string* rest) {
  // Only the first comma splits. For "kalimo.exe, 0, %CE1%" the result is "kalimo.exe" with rest "
  // 0, %CE1%", and the second call splits that into " 0" and " %CE1%".
  size_t comma = text.find(u',');
  if (comma == std::u16string::npos) {
    rest->clear();
    return text;
  }
  *rest = text.substr(comma + 1);
  return text.substr(0, comma);
}

// Leading blanks are trimmed, then an optional sign and the leading digits are read, and trailing
// text is ignored. For example " 2" gives 2, and a field with no digits gives 0, which is
// kKindAlways.
int32_t ParseKind(const std::u16string& text) {
  std::u16string t = platform::TrimLeft(text);
  int64_t value = 0;
  size_t i = 0;
  bool negative = i < t.size() && t[i] == u'-';
  if (negative || (i < t.size() && t[i] == u'+')) ++i;
  for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9' && value < 0x7FFFFFFF; ++i) value = value * 10 + (t[i] - u'0');
  return int32_t(negative ? -value : value);
}

}  // namespace

void ParseManifest(const StringLoader& loadString, const std::u16string& sourceFolder,
                   std::vector<InstallEntry>* entries) {
  std::u16string row;
  // Rows are read from id 143 upward, stopping at the "$" row or at the first id that has no
  // string.
  for (unsigned id = kFirstManifestString; loadString(id, &row) && row != u"$"; ++id) {
    std::u16string rest, folder;
    std::u16string source = FirstField(row, &rest);
    std::u16string kind = FirstField(rest, &folder);
    source = platform::Trim(source);
    // Only the last backslash component names the target. For example, source
    // "beijing\FRBeijing.mp3" with folder "\Kalimo\Beijing" gives target
    // "\Kalimo\Beijing\FRBeijing.mp3" and source sourceFolder + "beijing/FRBeijing.mp3".
    size_t slash = source.rfind(u'\\');
    std::u16string name = slash == std::u16string::npos ? source : source.substr(slash + 1);
    InstallEntry entry;
    entry.m_strTarget = platform::Trim(folder) + u"\\" + name;
    entry.m_nKind = ParseKind(kind);
    // The row's folders are separated by backslashes; on the PC's side they are the host's.
    std::replace(source.begin(), source.end(), u'\\', u'/');
    entry.m_strSource = sourceFolder + source;
    entries->push_back(std::move(entry));
  }
}

std::u16string ExpandDeviceMacros(const std::u16string& path, const DeviceFolders& folders) {
  // A path without '%' is returned as is, so ".xyz" becomes ".lnk" only in paths that contain a
  // macro.
  if (path.find(u'%') == std::u16string::npos) return path;
  std::u16string out(path);
  platform::ReplaceAll(out, u"%CE0%", folders.m_strProgramFiles);
  platform::ReplaceAll(out, kProgramsMenuMacro, folders.m_strProgramsMenu);
  platform::ReplaceAll(out, u".xyz", u".lnk");
  platform::ReplaceAll(out, u"%CE15%", folders.m_strFonts);
  return out;
}

std::u16string SourceFolderFrom(const std::u16string& switchValue, const std::u16string& ownExecutable) {
  // A host path: a backslash is a character of a name like any other.
  if (!switchValue.empty()) return switchValue.back() == u'/' ? switchValue : switchValue + u"/";
  const std::filesystem::path program(platform::Utf16ToUtf8(ownExecutable));
  // Appending an empty element gives the payload folder its trailing separator.
  return platform::Utf8ToUtf16((platform::PackagedPayload(program) / "").string());
}

SourceSizes MeasureSources(std::vector<InstallEntry>* entries, const SourceProblemReport& onProblem) {
  SourceSizes sizes;
  for (InstallEntry& e : *entries) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path host = platform::Utf16ToUtf8(e.m_strSource);
    // The entry itself, not what a link leads to: the transfer copies no link.
    const fs::file_type type = fs::symlink_status(host, ec).type();
    const bool present = type == fs::file_type::regular;
    const bool absent = type == fs::file_type::not_found || type == fs::file_type::none;
    // A size that cannot be read counts 0 bytes.
    uintmax_t length = present ? fs::file_size(host, ec) : 0;
    e.m_dwSize = present && !ec ? uint64_t(length) : 0;
    // A missing optional or voice row is not reported; it counts 0 bytes, and DefaultOptions then
    // does not tick it.
    if (onProblem && !present && !absent)
      onProblem(e.m_strSource, MSG_NOT_REGULAR_FILE);
    else if (onProblem && absent && e.m_nKind == kKindAlways)
      onProblem(e.m_strSource, MSG_IS_MISSING);
    if (e.m_nKind == kKindOptional || e.m_nKind == kKindVoice) {
      // Rows beyond the slots cannot be offered on the page; they stay unselected.
      if (sizes.optionalCount < kOptionSlots) sizes.optional[sizes.optionalCount] = e.m_dwSize;
      // The count keeps growing past kOptionSlots, so it can exceed the array.
      ++sizes.optionalCount;
    } else {
      sizes.base += e.m_dwSize;
    }
  }
  return sizes;
}

// Option 0, the font, always goes to main memory. Options 1 to 5 count only for store 0, and
// options 6 to 9 never count. Example: base 10 MB, font 5 MB and option 5 at 3 MB, all checked:
// store 0 needs 18 MB and store 1 needs 15 MB.
uint64_t NeededMemory(const SourceSizes& sizes, const std::array<bool, kOptionSlots>& checked, int store) {
  uint64_t needed = sizes.base;
  if (checked[0]) needed += sizes.optional[0];
  if (store == 0)
    for (size_t n = 1; n < 6; ++n)
      if (checked[n]) needed += sizes.optional[n];
  return needed;
}

DefaultChoice DefaultOptions(const SourceSizes& sizes, uint64_t freeMemory, size_t storageCards) {
  DefaultChoice choice;
  // A zero size means the file is absent or unreadable, so the option is not offered. The font is
  // tried before the voice, so the font wins memory first. Example: 12 MB free, base 8 MB, font 3
  // MB gives 11 MB, which fits; a 2 MB voice makes 13 MB, so with a card it moves to store 1 and
  // stays checked, and without a card it is unchecked.
  auto offer = [&](size_t option) {
    if (sizes.optional[option] == 0) return;
    choice.checked[option] = true;
    if (NeededMemory(sizes, choice.checked, 0) <= freeMemory) return;
    if (option != kFontOption && storageCards > 0)
      choice.store = 1;
    else
      choice.checked[option] = false;
  };
  offer(kFontOption);
  offer(kDestinationVoiceOption);
  return choice;
}

void PrepareSelection(std::vector<InstallEntry>* entries, const std::array<bool, kOptionSlots>& checked,
                      const std::u16string& storePrefix, const DeviceFolders& folders) {
  // `n` numbers the rows of kind above 0 in manifest order. Rows past the slots stay unselected.
  size_t n = 0;
  for (InstallEntry& e : *entries) {
    e.m_bSelected = true;
    if (e.m_nKind > 0) {
      e.m_bSelected = n < kOptionSlots && checked[n];
      ++n;
    }
    // Only voice rows get the store prefix, which is added before the macros are expanded.
    e.m_strDevicePath =
        ExpandDeviceMacros(e.m_nKind == kKindVoice ? storePrefix + e.m_strTarget : e.m_strTarget, folders);
  }
}

std::u16string FormatMegabytes(uint64_t bytes, int language) {
  char number[64];
  // 1048576 bytes make a megabyte, so 3145728 bytes give "3.0 " followed by the unit.
  std::snprintf(number, sizeof number, "%0.1f ", double(bytes) / 1048576.0);
  return platform::Utf8ToUtf16(number) + SetupText(MSG_UNIT_MB, language);
}

const std::vector<std::u16string>& ShippedManifestRows() {
  // Built once on the first call and kept for the rest of the run.
  static const std::vector<std::u16string> rows = [] {
    std::vector<std::u16string> r = {u"kalimo.exe, 0, %CE1%", u"vocabulaire.inc, 0, \\Kalimo",
                                     u"mssong.ttf, 1, %CE15%"};
    for (const char16_t* name :
         {u"Beijing.klm",       u"Ambassades.inc",    u"Destinations.inc",  u"Tourisme.inc",      u"Hotels.inc",
          u"Hotels1.inc",       u"Hotels2.inc",       u"Hotels3.inc",       u"Restaurants.inc",   u"Restaurants1.inc",
          u"Restaurants2.inc",  u"Restaurants3.inc",  u"Restaurants4.inc",  u"Restaurants5.inc",  u"Restaurants6.inc",
          u"Restaurants7.inc",  u"Restaurants8.inc",  u"Restaurants9.inc",  u"Restaurants10.inc", u"Restaurants11.inc",
          u"Restaurants12.inc", u"Restaurants13.inc", u"Restaurants14.inc", u"Restaurants15.inc", u"Restaurants16.inc",
          u"Restaurants17.inc", u"Restaurants18.inc", u"Restaurants19.inc", u"Restaurants21.inc", u"Restaurants22.inc",
          u"Restaurants24.inc", u"sites.inc",         u"galeries.inc",      u"magasins.inc",      u"musees.inc",
          u"parcs.inc",         u"Nombres.inc"})
      r.push_back(std::u16string(u"beijing\\") + name + u", 0, \\Kalimo\\Beijing");
    // The five voices become options 1 to 5 after the font's option 0, and CN comes last, at index
    // 5.
    for (const char16_t* code : {u"FR", u"US", u"IT", u"SP", u"CN"})
      r.push_back(std::u16string(u"beijing\\") + code + u"Beijing.mp3, 2, \\Kalimo\\Beijing");
    r.push_back(u"$");
    return r;
  }();
  return rows;
}

bool LoadShippedManifestString(unsigned id, std::u16string* text) {
  const auto& rows = ShippedManifestRows();
  // Ids below 143 or past the "$" row return false. The subtraction runs only after the lower
  // bound has been checked.
  if (id < kFirstManifestString || id - kFirstManifestString >= rows.size()) return false;
  *text = rows[id - kFirstManifestString];
  return true;
}
