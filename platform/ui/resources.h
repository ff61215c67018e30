// The program's bitmap and icon resources: pictures drawn at build time at the pixel sizes
// the program loads them at, registered under resource ids.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/ui/wintypes.h"

namespace platform::ui {

inline constexpr COLORREF kNoKeyColour = 0xFFFFFFFFu;

// A picture drawn at build time: width × height premultiplied ARGB pixels (0xAARRGGBB), row
// after row, in memory that lives as long as the program.
struct ArtImage {
  int width = 0;
  int height = 0;
  const uint32_t* pixels = nullptr;
};

// A picture of the artwork under the name of its source, with its drawings (one size each).
struct ArtPicture {
  const char* name;
  std::span<const ArtImage> drawings;
};

// A bitmap. Where the picture leaves the canvas empty the bitmap holds `keyColour` (the
// colour an image list later treats as transparent), so edges stay smooth over any background.
void RegisterBitmap(UINT id, const ArtImage& image, COLORREF keyColour = kNoKeyColour);
// An icon, drawn at a few sizes: loaded at another size, the nearest larger drawing is scaled.
void RegisterIcon(UINT id, std::span<const ArtImage> drawings);
bool HasResource(UINT id);

// String resources: a text under an id (string ids are a space of their own).
void RegisterString(UINT id, std::u16string_view text);
// False when the id has no string.
bool LoadString(UINT id, std::u16string* text);

}  // namespace platform::ui
