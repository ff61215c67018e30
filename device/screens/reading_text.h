// What the screens that show readings share: whether the traveller wants them, the font
// that draws pinyin's tone marks, and the height of a text laid into a control.
#pragma once

#include <string>

#include "platform/ui/gdi.h"
#include "platform/ui/window.h"

// Whether readings (pinyin) are shown under Chinese texts: the traveller's setting, on
// until switched off.
bool ReadingsShown();
void SetReadingsShown(bool shown);

// The font of readings (Latin letters with every tone mark), made when first asked for.
platform::ui::CFont* ReadingFont();

// The text broken into the control's rows (Chinese at any character, other text where the
// control breaks it, at blanks) and the height those rows take with the control's font.
int FitTextToControl(platform::ui::CWnd* control, std::u16string& text, bool chinese);
