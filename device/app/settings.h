// The program's settings: named values under one registry key of the current user.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char16_t kSettingsKey[] = u"Software\\Orvane\\Kalimo\\Settings";

// The longest text value that reads back, in characters.
inline constexpr size_t kLongestSettingText = 32;

// The text value, cut at its first zero and at trailing blanks; defaultValue when the key
// or value is absent, not text, empty, blank, or longer than
// kLongestSettingText characters.
std::u16string ReadSettingString(std::u16string_view name, std::u16string_view defaultValue);
// Creates the key when needed; false, after a message, when it can be neither opened nor
// created, or when the value cannot be set (the old value stays).
bool WriteSettingString(std::u16string_view name, std::u16string_view value);

// The 4-byte value; defaultValue when the key or value is absent or the value is -1.
int ReadSettingInt(std::u16string_view name, int defaultValue);
bool WriteSettingInt(std::u16string_view name, int value);

// A list of texts of any length (REG_MULTI_SZ); empty when the key or value is absent or
// is not a list. Empty texts cannot be stored (one would end the list) and are left out.
std::vector<std::u16string> ReadSettingList(std::u16string_view name);
bool WriteSettingList(std::u16string_view name, const std::vector<std::u16string>& values);
