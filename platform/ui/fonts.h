// The handheld's fonts: the program registers the fonts of the image's fonts folder before
// any window is made, so that they serve their faces before the PC's fonts do.
#pragma once

#include <string>

namespace platform::ui {

// Registers the font files of a host folder; returns how many it holds. A file that serves
// one of the mapped faces (tahoma, arial, mssong) is loaded when a font of that face is
// first used; any other file at once, since its family may be asked for by name.
int LoadFontsFromFolder(const std::string& hostFolder);

}  // namespace platform::ui
