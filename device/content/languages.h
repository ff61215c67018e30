// Language identifiers (also the commands of the origin-language toolbar), their codes and
// the commands of the destination-language toolbar.
#pragma once

#include <array>
#include <string>
#include <string_view>

enum : int {
  ID_LANG_FR = 32771,
  ID_LANG_US = 32772,
  ID_LANG_IT = 32773,
  ID_LANG_RESERVED = 32774,
  ID_LANG_SP = 32775,
  ID_LANG_CN = 32776,
};

enum : int {
  ID_DEST_FR = 32788,
  ID_DEST_SP = 32789,
  ID_DEST_RESERVED = 32790,
  ID_DEST_IT = 32791,
  ID_DEST_US = 32792,
  ID_DEST_CN = 32793,
};

// The languages that have a code, in toolbar order.
inline constexpr std::array<int, 5> kCodedLanguages = {ID_LANG_FR, ID_LANG_US, ID_LANG_IT, ID_LANG_SP, ID_LANG_CN};

// "FR", "US", "IT", "SP" or "CN"; empty for any other value.
std::u16string GetLanguageCode(int language);
// The language of a code ("FR", ...); 0 for any other text.
int LanguageFromCode(std::u16string_view code);

// Between language ids and destination commands; any other value maps to itself.
int LanguageToDestinationCommand(int language);
int DestinationCommandToLanguage(int command);
