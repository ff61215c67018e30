// Pictures registered as drawn at build time, loaded as bitmaps and icons.
#include <gtest/gtest.h>

#include <QImage>
#include <vector>

#include "platform/ui/gdi.h"
#include "platform/ui/resources.h"
#include "platform/ui/resources_internal.h"

namespace {

using namespace platform::ui;

// The second pixel is all zero, so the loaded bitmap shows the key colour given at registration
// there, green in this case, while the opaque pixel keeps its red.
TEST(Resources, BitmapsTakeTheKeyColourWhereEmptyAndAreLoadedOnce) {
  static const uint32_t kRedThenEmpty[] = {0xffff0000, 0x00000000};
  RegisterBitmap(9903, {2, 1, kRedThenEmpty}, RGB(0, 255, 0));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.LoadBitmap(9903));
  EXPECT_EQ(bitmap.GetSize(), CSize(2, 1));
  EXPECT_EQ(bitmap.GetPixel(0, 0), RGB(255, 0, 0));
  EXPECT_EQ(bitmap.GetPixel(1, 0), RGB(0, 255, 0));
  // A second load hands out the same pixels, not a new copy.
  QImage first, second;
  ASSERT_TRUE(LoadBitmapImage(9903, &first));
  ASSERT_TRUE(LoadBitmapImage(9903, &second));
  EXPECT_EQ(first.constBits(), second.constBits());
  // Nothing is registered under 9905, so loading it fails instead of giving an empty bitmap.
  EXPECT_FALSE(CBitmap().LoadBitmap(9905));
}

TEST(Resources, IconsComeAtTheirDrawnSizesOrScaledFromTheNearestLarger) {
  static const std::vector<uint32_t> kRed16(16 * 16, 0xffff0000), kBlue32(32 * 32, 0xff0000ff);
  const ArtImage drawings[] = {{16, 16, kRed16.data()}, {32, 32, kBlue32.data()}};
  RegisterIcon(9904, drawings);
  // Sizes 16 and 32 are drawn. 24 and 8 are scaled from the nearest larger drawing, 32 blue and 16
  // red. 48 has none larger, so it comes from the 32.
  const struct {
    int size;
    COLORREF colour;
  } cases[] = {{16, RGB(255, 0, 0)}, {32, RGB(0, 0, 255)}, {24, RGB(0, 0, 255)}, {8, RGB(255, 0, 0)},
               {48, RGB(0, 0, 255)}};
  for (const auto& c : cases) {
    HICON icon = LoadIconResource(9904, c.size, c.size);
    ASSERT_NE(icon, nullptr) << c.size;
    EXPECT_EQ(GetIconSize(icon), CSize(c.size, c.size));
    CBitmap target;
    CDC dc;
    // The 64 by 64 white canvas is larger than every case, so the pixel at (size, size), just past
    // the icon's corner, must stay white.
    dc.CreateBitmapDC(&target, 64, 64);
    dc.FillSolidRect(CRect(0, 0, 64, 64), RGB(255, 255, 255));
    dc.DrawIcon(0, 0, icon);
    EXPECT_EQ(target.GetPixel(c.size / 2, c.size / 2), c.colour) << c.size;
    EXPECT_EQ(target.GetPixel(c.size, c.size), RGB(255, 255, 255)) << c.size;
  }
  EXPECT_EQ(LoadIconResource(9905, 16, 16), nullptr);
}

}  // namespace
