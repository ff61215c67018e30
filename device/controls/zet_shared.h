// What every screen and every control of the kit shares: the four fonts (Latin and Chinese,
// normal and bold) and the tiled background.
#pragma once

#include "platform/ui/gdi.h"

// The kit's selection colour: the selected line of a list, the keyboard's place on a screen.
inline constexpr platform::ui::COLORREF kSelectionColour = platform::ui::RGB(7, 152, 219);

extern platform::ui::CFont g_fontNormal;
extern platform::ui::CFont g_fontNormalChinese;
extern platform::ui::CFont g_fontBold;
extern platform::ui::CFont g_fontBoldChinese;
extern platform::ui::CBrush g_brushBackground;

// Creates each shared font whose handle is still empty; a failure shows the font's message
// and the others are still made.
void CreateSharedFonts();
// The normal or bold font of the traveller's language (the Chinese one for Chinese).
platform::ui::CFont* NormalFontOfOrigin();
platform::ui::CFont* BoldFontOfOrigin();
// Makes the background brush from bitmap 149 when it does not exist yet.
void CreateBackgroundBrush();
// Fills a rectangle of any device context with the application background, lined up with
// the background of the window's screen.
void FillBackground(platform::ui::CDC* dc, const platform::ui::CRect& rect);
