// The window's magnification: whole factors only, the display's size deciding when nothing
// was chosen, a factor chosen with --zoom remembered for the next runs.
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/kalimo_run.h"

namespace {

// The width and height of a PNG file, from its header chunk.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
  const std::string bytes = ReadHost(file);
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto at = [&](size_t i) {
    return int(uint8_t(bytes[i])) << 24 | int(uint8_t(bytes[i + 1])) << 16 | int(uint8_t(bytes[i + 2])) << 8 |
           int(uint8_t(bytes[i + 3]));
  };
  return {at(16), at(20)};
}

class ZoomTest : public testing::Test {
 protected:
  void SetUp() override {
    image_.PutBeijing();
    image_.PutSettingInt(u"afficherdemarrage", 0);
  }

  // The screenshot of a run with this display height (0: the test platform's own display),
  // and the user's settings in `config`; the program's arguments after the image's.
  std::pair<int, int> ShotSize(const std::string& config, int displayHeight,
                               const std::vector<std::string>& args = {}) {
    const std::filesystem::path folder = image_.path().parent_path();
    std::string platform = "offscreen";
    if (displayHeight) {
      const std::filesystem::path screens = folder / "screens.json";
      std::ofstream(screens) << R"({"screens": [{"name": "display", "x": 0, "y": 0, "width": )"
                             << displayHeight * 16 / 9 << R"(, "height": )" << displayHeight
                             << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
      platform += ":configfile=" + screens.string();
    }
    const std::filesystem::path shot = folder / ("shot-" + std::to_string(++runs_) + ".png");
    const KalimoRun run =
        RunDriven("env QT_QPA_PLATFORM=" + Quote(platform) + " XDG_CONFIG_HOME=" + Quote((folder / config).string()) +
                      " " + Quote(KALIMO_PROGRAM),
                  image_.path(), "screenshot " + shot.string() + "\nquit\n", args);
    EXPECT_EQ(run.status, 0) << run.errors;
    return PngSize(shot);
  }

  TestImage image_;
  int runs_ = 0;
};

TEST_F(ZoomTest, TheDisplaysHeightDecidesWhenNothingWasChosen) {
  struct Case {
    int displayHeight, zoom;
  } cases[] = {{768, 1}, {1080, 2}, {1440, 3}, {2160, 5}};
  for (const Case& c : cases)
    EXPECT_EQ(ShotSize("config-" + std::to_string(c.displayHeight), c.displayHeight),
              std::make_pair(240 * c.zoom, 320 * c.zoom))
        << c.displayHeight;
}

// The window system starts at the factor that fitted last time: a display changed since
// is still fitted, on the first run after the change.
TEST_F(ZoomTest, TheFactorFollowsTheDisplayFromRunToRun) {
  struct Run {
    int displayHeight, zoom;
  } runs[] = {{1440, 3}, {768, 1}, {2160, 5}, {2160, 5}, {1080, 2}};
  for (const Run& r : runs)
    EXPECT_EQ(ShotSize("config", r.displayHeight), std::make_pair(240 * r.zoom, 320 * r.zoom)) << r.displayHeight;
}

TEST_F(ZoomTest, AChosenFactorIsRememberedUntilAnotherIsChosen) {
  EXPECT_EQ(ShotSize("config", 1440, {"--zoom", "2"}), std::make_pair(480, 640));
  EXPECT_EQ(ShotSize("config", 1440), std::make_pair(480, 640));
  EXPECT_EQ(ShotSize("config", 768, {"--zoom", "1"}), std::make_pair(240, 320));
  EXPECT_EQ(ShotSize("config", 2160), std::make_pair(240, 320));
}

}  // namespace
