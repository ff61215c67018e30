/*
 * Keeps the readings switch as an integer setting that is 1 until written, creates the reading
 * font once in a function-local static, and measures how tall a wrapped text stands in a control.
 */
#include "device/screens/reading_text.h"

#include "device/app/settings.h"
#include "device/controls/wrap_text.h"
#include "platform/core/message_box.h"

using namespace platform::ui;

namespace {

constexpr char16_t kReadingsSetting[] = u"afficherlecture";
// Tahoma and Liberation Sans lack the caron vowels (ǎ ǐ ǒ ǔ ǚ); DejaVu Sans has them all.
constexpr int kReadingHeight = 14;

}  // namespace

bool ReadingsShown() { return ReadSettingInt(kReadingsSetting, 1) != 0; }

void SetReadingsShown(bool shown) { WriteSettingInt(kReadingsSetting, shown ? 1 : 0); }

CFont* ReadingFont() {
  static CFont font;
  // A failed creation leaves the font null, so every later call tries again and shows the box
  // again.
  if (font.IsNull() &&
      !font.CreateFont(kReadingHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"DejaVu Sans"))
    platform::MessageBox(u"Font creation impossible (reason 7)", u"", platform::MB_OK);
  return &font;
}

int FitTextToControl(CWnd* control, std::u16string& text, bool chinese) {
  // Empty text takes no height and is not measured.
  if (text.empty()) return 0;
  if (chinese) WrapTextToWidth(control, text);
  CRect r;
  control->GetClientRect(&r);
  // With the rectangle collapsed to no height, DT_CALCRECT grows its bottom to the rows the text
  // needs at the control's client width.
  r.bottom = r.top;
  CClientDC dc(control);
  CFont* old = dc.SelectObject(control->GetFont());
  dc.DrawText(text, &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  dc.SelectObject(old);
  return r.Height();
}
