// Building a version resource at compile time (the generated source of each program
// places one in its executable's ".kalimo_version" section). Layout, little-endian:
// "KVRS", total size (u32), the 52-byte fixed part, the count of strings (u32), then per
// string: name length and value length in characters (u16 each, both with their
// terminating zero), the name, the value.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/ui/version_resource.h"

namespace platform::ui::version_data {

struct StringValue {
  std::u16string_view name;  // full path, e.g. u"\\StringFileInfo\\040c04b0\\ProductName"
  std::u16string_view value;
};

template <size_t Count>
constexpr size_t ResourceSize(const std::array<StringValue, Count>& strings) {
  size_t n = 4 + 4 + sizeof(VS_FIXEDFILEINFO) + 4;
  for (const StringValue& s : strings) n += 4 + 2 * (s.name.size() + 1) + 2 * (s.value.size() + 1);
  return n;
}

template <size_t Size, size_t Count>
constexpr std::array<uint8_t, Size> BuildResource(const VS_FIXEDFILEINFO& fixed,
                                                  const std::array<StringValue, Count>& strings) {
  std::array<uint8_t, Size> out{};
  size_t at = 0;
  auto put8 = [&](uint8_t b) { out[at++] = b; };
  auto put16 = [&](uint32_t v) {
    put8(uint8_t(v));
    put8(uint8_t(v >> 8));
  };
  auto put32 = [&](uint32_t v) {
    put16(v & 0xFFFF);
    put16(v >> 16);
  };
  put8('K'), put8('V'), put8('R'), put8('S');
  put32(uint32_t(Size));
  for (uint32_t v : {fixed.dwSignature, fixed.dwStrucVersion, fixed.dwFileVersionMS, fixed.dwFileVersionLS,
                     fixed.dwProductVersionMS, fixed.dwProductVersionLS, fixed.dwFileFlagsMask, fixed.dwFileFlags,
                     fixed.dwFileOS, fixed.dwFileType, fixed.dwFileSubtype, fixed.dwFileDateMS, fixed.dwFileDateLS})
    put32(v);
  put32(uint32_t(Count));
  for (const StringValue& s : strings) {
    put16(uint32_t(s.name.size() + 1));
    put16(uint32_t(s.value.size() + 1));
    for (char16_t c : s.name) put16(c);
    put16(0);
    for (char16_t c : s.value) put16(c);
    put16(0);
  }
  return out;
}

}  // namespace platform::ui::version_data
