// Breaking a text into display rows that fit a window's width.
#pragma once

#include <string>

#include "platform/ui/window.h"

// Breaks `text` (in place) into rows separated by single line feeds that fit the client
// width of `window` with its font; returns the number of rows. Rows end after a blank
// rather than inside a word (a word wider than the row is cut), Chinese closing punctuation
// never starts a row, and a run of "_" is not split.
int WrapTextToWidth(platform::ui::CWnd* window, std::u16string& text);
