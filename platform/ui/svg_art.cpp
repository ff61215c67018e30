// Draws as the programs once drew their artwork when loading it, so that the pixels the
// build embeds are the ones they drew.
#include "platform/ui/svg_art.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstring>

#include "platform/ui/gdi_data.h"

namespace platform::ui {

namespace {

// Text in a picture takes what its SVG leaves open (hinting, antialiasing) from the
// application's font: the programs' system font, as when they drew their artwork themselves.
void EnsureGuiApplication() {
  if (QGuiApplication::instance()) return;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "svg-art";
  static char* argv[] = {name, nullptr};
  // Never deleted: at static destruction Qt's own storage the destructor needs is gone.
  new QGuiApplication(argc, argv);
  QGuiApplication::setFont(SystemFont());
}

}  // namespace

std::vector<uint32_t> RenderSvg(std::string_view svg, int width, int height, std::string* error) {
  EnsureGuiApplication();
  QSvgRenderer renderer(QByteArray(svg.data(), qsizetype(svg.size())));
  if (!renderer.isValid() || width <= 0 || height <= 0) {
    *error = renderer.isValid() ? "empty size" : "not a valid SVG picture";
    return {};
  }
  QImage img(width, height, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  renderer.render(&p, QRectF(0, 0, width, height));
  p.end();
  std::vector<uint32_t> pixels(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y) std::memcpy(&pixels[size_t(y) * size_t(width)], img.constScanLine(y), size_t(width) * 4);
  return pixels;
}

}  // namespace platform::ui
