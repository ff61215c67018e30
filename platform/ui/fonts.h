// The handheld's fonts: the program loads the fonts of the image's fonts folder before
// any window is made, so that they serve their faces before the PC's fonts do.
#pragma once

#include <string>

namespace platform::ui {

// Loads every font file of a host folder; returns how many were loaded.
int LoadFontsFromFolder(const std::string& hostFolder);

}  // namespace platform::ui
