// The screen's default magnification: the largest whole factor that keeps the window within
// three quarters of the display's height.
#include "platform/ui/zoom.h"

#include <gtest/gtest.h>

namespace {

TEST(Zoom, TheLargestWholeFactorWithinThreeQuartersOfTheDisplay) {
  struct Case {
    int height, zoom;
  } cases[] = {
      {0, 1},    {600, 1},  {768, 1},  {853, 1},  {854, 2},  {1080, 2},   {1279, 2},
      {1280, 3}, {1440, 3}, {1600, 3}, {2160, 5}, {4320, 8}, {100000, 8},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::ui::ZoomForDisplayHeight(c.height), c.zoom) << c.height;
}

}  // namespace
