// Drawing: fonts by face and cell height, text measuring, frames, pattern brushes with
// their origin, image lists with a mask colour.
#include "platform/ui/gdi.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/gdi_data.h"
#include "platform/ui/resources.h"

using namespace platform::ui;

namespace {

TEST(Fonts, FacesMapToTheFontsThatServeThemAndHeightsAreCellHeights) {
  struct Case {
    const char16_t* face;
    int height;
    const char16_t* family;
  } cases[] = {
      {u"Tahoma", 14, u"Tahoma"},          {u"Tahoma", 32, u"Tahoma"},       {u"Arial", 24, u"Liberation Sans"},
      {u"MS Song", 14, u"AR PL UMing CN"}, {u"No Such Face", 14, u"Tahoma"},
  };
  for (const Case& c : cases) {
    CFont font;
    ASSERT_TRUE(font.CreateFont(c.height, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, c.face));
    EXPECT_EQ(font.ResolvedFamily(), c.family);
    CDC dc;
    dc.SelectObject(&font);
    EXPECT_NEAR(dc.GetTextHeight(), c.height, 1) << "face " << c.height;
    LOGFONT lf;
    ASSERT_TRUE(font.GetLogFont(&lf));
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
  }
}

// The cell-to-em ratio is probed once per face, weight and italic and kept: every height
// still gets the pixel size that a fresh probe of its own font gives.
TEST(Fonts, KeptCellRatiosGiveTheSizesOfAFreshProbe) {
  for (const char16_t* face : {u"Tahoma", u"Arial", u"MS Song"})
    for (int weight : {FW_NORMAL, FW_BOLD})
      for (BYTE italic : {0, 1})
        for (int height : {9, 13, 14, 17, 24, 32}) {
          LOGFONT lf;
          lf.lfHeight = height;
          lf.lfWeight = weight;
          lf.lfItalic = italic;
          lf.lfFaceName = face;
          QFont font;
          ASSERT_TRUE(ResolveFont(lf, &font, nullptr));
          QFont probe = font;
          probe.setPixelSize(200);
          EXPECT_EQ(font.pixelSize(), std::lround(height * 200 / QFontMetricsF(probe).height()))
              << "face " << QString::fromStdU16String(face).toStdString() << " weight " << weight << " italic "
              << int(italic) << " height " << height;
        }
}

TEST(Text, CalcRectMeasuresOneLineOrWrappedLines) {
  CFont font;
  font.CreateFont(14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, u"Tahoma");
  CDC dc;
  dc.SelectObject(&font);
  const std::u16string text = u"Le train pour Pékin part à quelle heure ?";
  CRect one(10, 20, 10, 20);
  int h = dc.DrawText(text, &one, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(one.left, 10);
  EXPECT_EQ(one.Width(), dc.GetTextExtent(text).cx);
  EXPECT_EQ(h, dc.GetTextHeight());
  CRect wrapped(0, 0, 80, 0);
  int rows = dc.DrawText(text, &wrapped, DT_WORDBREAK | DT_CALCRECT) / dc.GetTextHeight();
  EXPECT_GE(rows, 3);
  EXPECT_LE(wrapped.Width(), 80);
  // A mnemonic "&" takes no room unless DT_NOPREFIX keeps it.
  CRect prefix(0, 0, 0, 0), noPrefix(0, 0, 0, 0);
  dc.DrawText(u"A&B", &prefix, DT_SINGLELINE | DT_CALCRECT);
  dc.DrawText(u"A&B", &noPrefix, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  EXPECT_LT(prefix.Width(), noPrefix.Width());
}

// A drawn text answers its height whether its background is filled or left; characters
// measured one by one have the widths they have alone.
TEST(Text, DrawnHeightInBothBackgroundModesAndCharacterWidths) {
  CFont font;
  font.CreateFont(14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, u"Tahoma");
  CBitmap target;
  CDC dc;
  ASSERT_TRUE(dc.CreateBitmapDC(&target, 120, 80));
  dc.SelectObject(&font);
  const std::u16string text = u"Le train pour Pékin part à quelle heure ?";
  for (int mode : {OPAQUE, TRANSPARENT}) {
    dc.SetBkMode(mode);
    const CRect box(0, 0, 120, 80);
    EXPECT_EQ(dc.DrawText(text, box, DT_WORDBREAK), dc.DrawText(text, box, DT_WORDBREAK | DT_CALCRECT)) << mode;
    EXPECT_EQ(dc.DrawText(u"Pékin", CRect(0, 0, 120, 80), DT_SINGLELINE), dc.GetTextHeight()) << mode;
  }
  int widths[3] = {};
  ASSERT_TRUE(dc.GetCharWidth(u'i', u'k', widths));
  for (int k = 0; k < 3; ++k) EXPECT_EQ(widths[k], dc.GetTextExtent(std::u16string(1, char16_t(u'i' + k))).cx) << k;
  EXPECT_LT(widths[0], dc.GetTextExtent(u"W").cx);
  EXPECT_FALSE(dc.GetCharWidth(u'k', u'i', widths));
}

TEST(Drawing, FramesEdgesAndPatternBrushesFollowTheirOrigin) {
  CBitmap target;
  CDC dc;
  ASSERT_TRUE(dc.CreateBitmapDC(&target, 20, 20));
  dc.Draw3dRect(CRect(0, 0, 10, 10), RGB(255, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(target.GetPixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(target.GetPixel(0, 8), RGB(255, 0, 0));
  EXPECT_EQ(target.GetPixel(9, 9), RGB(0, 0, 255));
  EXPECT_EQ(target.GetPixel(9, 0), RGB(0, 0, 255));
  EXPECT_EQ(target.GetPixel(5, 5), RGB(255, 255, 255));

  // A 2 × 1 pattern: black then white. Moving the origin by one pixel swaps them.
  CBitmap pattern;
  {
    CDC p;
    p.CreateBitmapDC(&pattern, 2, 1);
    p.SetPixel(0, 0, RGB(0, 0, 0));
  }
  CBrush brush;
  ASSERT_TRUE(brush.CreatePatternBrush(&pattern));
  dc.FillRect(CRect(10, 10, 14, 11), &brush);
  EXPECT_EQ(target.GetPixel(10, 10), RGB(0, 0, 0));
  EXPECT_EQ(target.GetPixel(11, 10), RGB(255, 255, 255));
  dc.SetBrushOrg(1, 0);
  dc.FillRect(CRect(10, 12, 14, 13), &brush);
  EXPECT_EQ(target.GetPixel(10, 12), RGB(255, 255, 255));
  EXPECT_EQ(target.GetPixel(11, 12), RGB(0, 0, 0));
}

TEST(ImageLists, TheMaskColourIsTransparentAndImagesAreCutByWidth) {
  // Two 4-pixel images: a red square in the first, on a grey mask colour.
  static const std::vector<uint32_t> kPixels = [] {
    std::vector<uint32_t> pixels(8 * 4, 0xffc0c0c0);
    for (int y = 0; y < 4; ++y) std::fill_n(pixels.begin() + y * 8, 4, 0xffff0000);
    return pixels;
  }();
  RegisterBitmap(9901, {8, 4, kPixels.data()});
  CImageList list;
  ASSERT_TRUE(list.Create(9901, 4, 0, RGB(192, 192, 192)));
  EXPECT_EQ(list.GetImageCount(), 2);
  EXPECT_EQ(list.GetImageSize(), CSize(4, 4));
  CBitmap target;
  CDC dc;
  dc.CreateBitmapDC(&target, 8, 4);
  dc.FillSolidRect(CRect(0, 0, 8, 4), RGB(0, 128, 0));
  list.Draw(&dc, 0, CPoint(0, 0), ILD_TRANSPARENT);
  list.Draw(&dc, 1, CPoint(4, 0), ILD_TRANSPARENT);
  EXPECT_EQ(target.GetPixel(1, 1), RGB(255, 0, 0));
  EXPECT_EQ(target.GetPixel(5, 1), RGB(0, 128, 0));  // the grey image left the green showing
  EXPECT_FALSE(list.Draw(&dc, 2, CPoint(0, 0), ILD_TRANSPARENT));
  CBitmap missing;
  EXPECT_FALSE(missing.LoadBitmap(9999));
}

}  // namespace
