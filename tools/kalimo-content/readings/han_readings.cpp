/*
 * Keeps a map from a character to its readings, shared through the function-local statics Table
 * and Loaded. The first HanReadings call fills it from the built-in table. A LoadHanReadings call
 * made before that replaces the table for the rest of the run.
 */
#include "tools/kalimo-content/readings/han_readings.h"

#include <map>

#include "platform/core/text.h"

extern const char kHanReadingsTable[];  // han_table.cpp, generated from han-readings.txt

namespace {

std::map<char16_t, std::vector<std::string>>& Table() {
  static std::map<char16_t, std::vector<std::string>> table;
  return table;
}

bool& Loaded() {
  static bool loaded = false;
  return loaded;
}

}  // namespace

// Marks the table as loaded, so that a later HanReadings call does not load the built-in table
// over this one.
void LoadHanReadings(std::string_view table) {
  Table().clear();
  Loaded() = true;
  while (!table.empty()) {
    const size_t end = table.find('\n');
    std::string_view row = table.substr(0, end);
    table.remove_prefix(end == std::string_view::npos ? table.size() : end + 1);
    if (row.empty() || row[0] == '#') continue;
    const size_t blank = row.find(' ');
    const std::u16string character = platform::Utf8ToUtf16(row.substr(0, blank));
    // A row whose first field is not exactly one UTF-16 unit, a character outside the BMP for
    // example, or that has no blank, is skipped.
    if (character.size() != 1 || blank == std::string_view::npos) continue;
    std::vector<std::string>& readings = Table()[character[0]];
    // Readings are split at each blank and appended, so a second row for the same character adds
    // to the first.
    for (row.remove_prefix(blank + 1); !row.empty();) {
      const size_t next = row.find(' ');
      readings.emplace_back(row.substr(0, next));
      row.remove_prefix(next == std::string_view::npos ? row.size() : next + 1);
    }
  }
}

const std::vector<std::string>& HanReadings(char16_t character) {
  if (!Loaded()) LoadHanReadings(kHanReadingsTable);
  // Unknown characters get this one empty vector, so the returned reference stays valid.
  static const std::vector<std::string> none;
  const auto it = Table().find(character);
  return it == Table().end() ? none : it->second;
}
