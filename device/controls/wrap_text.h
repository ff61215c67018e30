// Breaking a text into display rows that fit a window's width.
#pragma once

#include <string>

#include "platform/ui/window.h"

// Breaks `text` (in place) into rows separated by single line feeds that fit the client
// width of `window` with its font; returns the number of rows. A run of "_" is not split.
int WrapTextToWidth(platform::ui::CWnd* window, std::u16string& text);
