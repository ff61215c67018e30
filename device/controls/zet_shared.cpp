/*
 * Holds the program-wide fonts and tiled background brush, and picks the font that matches the
 * traveller's language. CreateSharedFonts and CreateBackgroundBrush skip any object whose handle
 * already exists, so a second call creates nothing new. FillBackground uses the button-face system
 * colour until CreateBackgroundBrush has made the pattern brush.
 */
#include "device/controls/zet_shared.h"

#include "device/app/app_labels.h"
#include "device/res/resource_ids.h"
#include "platform/core/message_box.h"

using namespace platform::ui;

CFont g_fontNormal;
CFont g_fontNormalChinese;
CFont g_fontBold;
CFont g_fontBoldChinese;
CBrush g_brushBackground;

namespace {

// One row of the font table: the global to fill, its face, weight and character set, and the
// message shown if creation fails.
struct SharedFont {
  CFont* font;
  const char16_t* face;
  int weight;
  BYTE charSet;
  const char16_t* failure;
};

}  // namespace

void CreateSharedFonts() {
  const SharedFont fonts[] = {
      {&g_fontNormalChinese, u"MS Song", 0, CHINESEBIG5_CHARSET, u"Font creation impossible (reason 3)"},
      {&g_fontNormal, u"Tahoma", FW_NORMAL, DEFAULT_CHARSET, u"Font creation impossible (reason 4)"},
      {&g_fontBoldChinese, u"MS Song", FW_BOLD, CHINESEBIG5_CHARSET, u"Font creation impossible (reason 5)"},
      {&g_fontBold, u"Tahoma", FW_BOLD, DEFAULT_CHARSET, u"Font creation impossible (reason 6)"},
  };
  for (const SharedFont& f : fonts) {
    // Skips fonts that already have a handle.
    if (!f.font->IsNull()) continue;
    if (!f.font->CreateFont(14, 0, 0, 0, f.weight, 0, 0, 0, f.charSet, 0, 0, 0, 0, f.face))
      platform::MessageBox(f.failure, u"", platform::MB_OK);
  }
}

// Only ID_LANG_CN selects the MS Song fonts. Every other language gets Tahoma.
CFont* NormalFontOfOrigin() { return g_nOrigin == ID_LANG_CN ? &g_fontNormalChinese : &g_fontNormal; }
CFont* BoldFontOfOrigin() { return g_nOrigin == ID_LANG_CN ? &g_fontBoldChinese : &g_fontBold; }

void CreateBackgroundBrush() {
  if (!g_brushBackground.IsNull()) return;
  CBitmap bitmap;
  // The brush keeps its own copy of the picture; the bitmap goes at once.
  if (bitmap.LoadBitmap(IDB_BACKGROUND)) g_brushBackground.CreatePatternBrush(&bitmap);
}

void FillBackground(CDC* dc, const CRect& rect) {
  if (g_brushBackground.IsNull()) {
    dc->FillRect(rect, CBrush::GetSysColorBrush(COLOR_BTNFACE));
    return;
  }
  // Moves the brush origin back by the dc's offset inside its top-level window. This makes the
  // tiled pattern in a child control line up with the pattern around it.
  CPoint origin = dc->GetOriginInTopLevel();
  CPoint old = dc->SetBrushOrg(-origin.x, -origin.y);
  dc->FillRect(rect, &g_brushBackground);
  // Restores the previous origin so later brushes on this dc are not shifted.
  dc->SetBrushOrg(old.x, old.y);
}
