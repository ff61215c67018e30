// The program's bitmap and icon resources: SVG sources registered under resource ids and
// rendered at their exact pixel sizes when loaded.
#pragma once

#include <string>
#include <string_view>

#include "platform/ui/wintypes.h"

namespace platform::ui {

inline constexpr COLORREF kNoKeyColour = 0xFFFFFFFFu;

// A bitmap of width × height pixels. Where the picture leaves the canvas empty the bitmap
// holds `keyColour` (the colour an image list later treats as transparent), so edges stay
// smooth over any background.
void RegisterSvgBitmap(UINT id, std::string_view svg, int width, int height, COLORREF keyColour = kNoKeyColour);
// An icon, drawn at whatever size it is loaded (16 × 16, 32 × 32 ...).
void RegisterSvgIcon(UINT id, std::string_view svg);
bool HasResource(UINT id);

// String resources: a text under an id (string ids are a space of their own).
void RegisterString(UINT id, std::u16string_view text);
// False when the id has no string.
bool LoadString(UINT id, std::u16string* text);

}  // namespace platform::ui
