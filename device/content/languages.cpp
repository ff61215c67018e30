/*
 * One table pairs each language id with its code and its destination command. Each lookup scans
 * the rows in order and returns the other column of the first matching row; otherwise it returns
 * an empty code, 0, or the value itself.
 */
#include "device/content/languages.h"

namespace {

struct LanguageRow {
  int language;
  const char16_t* code;
  int destination;
};

constexpr LanguageRow kLanguageRows[] = {
    {ID_LANG_FR, u"FR", ID_DEST_FR},           {ID_LANG_US, u"US", ID_DEST_US}, {ID_LANG_IT, u"IT", ID_DEST_IT},
    {ID_LANG_RESERVED, u"", ID_DEST_RESERVED}, {ID_LANG_SP, u"SP", ID_DEST_SP}, {ID_LANG_CN, u"CN", ID_DEST_CN},
};

}  // namespace

std::u16string GetLanguageCode(int language) {
  for (const LanguageRow& row : kLanguageRows) {
    if (row.language == language) return row.code;
  }
  return {};
}

int LanguageFromCode(std::u16string_view code) {
  for (const LanguageRow& row : kLanguageRows) {
    // The emptiness test keeps an empty code from matching the reserved row, whose code is also
    // empty, so empty text gives 0.
    if (!code.empty() && code == row.code) return row.language;
  }
  return 0;
}

int LanguageToDestinationCommand(int language) {
  for (const LanguageRow& row : kLanguageRows) {
    if (row.language == language) return row.destination;
  }
  return language;
}

int DestinationCommandToLanguage(int command) {
  for (const LanguageRow& row : kLanguageRows) {
    if (row.destination == command) return row.language;
  }
  return command;
}
