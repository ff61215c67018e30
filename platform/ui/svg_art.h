// Drawing of SVG pictures at exact pixel sizes with Qt Svg: the build tool that draws the
// programs' artwork uses it, the programs themselves load the pictures already drawn.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

// `svg` drawn antialiased over a transparent width × height canvas: premultiplied ARGB
// pixels (0xAARRGGBB), row after row. Empty, with `error` set, when the SVG cannot be read.
// Starts an offscreen QGuiApplication when none runs (text needs the font database).
std::vector<uint32_t> RenderSvg(std::string_view svg, int width, int height, std::string* error);

}  // namespace platform::ui
