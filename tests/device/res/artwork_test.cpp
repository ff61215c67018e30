// The artwork drawn at build time is, pixel for pixel, what the programs drew from the SVG
// sources when they loaded a picture: Qt Svg over a transparent canvas of the size loaded.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <filesystem>
#include <set>
#include <span>
#include <string>

#include "device/res/device_art.h"
#include "installer/setup_art.h"

namespace {

using platform::ui::ArtImage;
using platform::ui::ArtPicture;

QImage DrawSvg(const std::filesystem::path& svg, int width, int height) {
  QSvgRenderer renderer(QString::fromStdString(svg.string()));
  if (!renderer.isValid()) return {};
  QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  renderer.render(&p, QRectF(0, 0, width, height));
  return img;
}

QImage Embedded(const ArtImage& art) {
  return QImage(reinterpret_cast<const uchar*>(art.pixels), art.width, art.height, art.width * 4,
                QImage::Format_ARGB32_Premultiplied);
}

struct ArtFolder {
  const char* folder;
  std::span<const ArtPicture> pictures;
};

TEST(Artwork, EveryPictureIsTheSvgDrawnAtEachSizeLoaded) {
  int compared = 0;
  for (const ArtFolder& art : {ArtFolder{KALIMO_DEVICE_ART, kDeviceArt}, ArtFolder{KALIMO_SETUP_ART, kSetupArt}}) {
    std::set<std::string> listed;
    for (const ArtPicture& picture : art.pictures) {
      listed.insert(std::string(picture.name) + ".svg");
      for (const ArtImage& drawing : picture.drawings) {
        QImage want = DrawSvg(std::filesystem::path(art.folder) / (std::string(picture.name) + ".svg"), drawing.width,
                              drawing.height);
        ASSERT_FALSE(want.isNull()) << picture.name;
        EXPECT_TRUE(Embedded(drawing) == want) << picture.name << " at " << drawing.width << " × " << drawing.height;
        ++compared;
      }
    }
    // No source is left out of the list (a picture the program would not find).
    for (const auto& entry : std::filesystem::directory_iterator(art.folder)) {
      if (entry.path().extension() == ".svg") {
        EXPECT_TRUE(listed.count(entry.path().filename().string())) << entry.path();
      }
    }
  }
  // 12 bitmaps and 7 icons at two sizes for the handheld program, 2 bitmaps and an icon at two for the installer.
  EXPECT_EQ(compared, 12 + 7 * 2 + 2 + 2);
}

}  // namespace
