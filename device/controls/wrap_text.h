// Breaking a text into display rows that fit a window's width.
#pragma once

#include <string>

#include "platform/ui/window.h"

// The width rows may take in `window`: its client width, less 2 pixels and the scroll bar
// in the kit's scrolling list.
int WrapWidth(platform::ui::CWnd* window);

// Breaks `text` (in place) into rows separated by single line feeds that fit the client
// width of `window` with its font; returns the number of rows. Rows end after a blank
// rather than inside a word (a word wider than the row is cut), Chinese closing punctuation
// never starts a row, and a run of "_" is not split.
int WrapTextToWidth(platform::ui::CWnd* window, std::u16string& text);
