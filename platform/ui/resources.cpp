// Rendering of the SVG resources with Qt Svg at exact pixel sizes.
#include "platform/ui/resources.h"

#include <QPainter>
#include <QSvgRenderer>
#include <map>
#include <string>

#include "platform/ui/resources_internal.h"

namespace platform::ui {

namespace {

struct Resource {
  std::string svg;
  int width = 0;
  int height = 0;
  COLORREF key = kNoKeyColour;
  bool icon = false;
};

// Bitmaps and icons have ids of their own (bitmap 129 and icon 129 are two resources).
std::map<std::pair<bool, UINT>, Resource>& Registry() {
  static std::map<std::pair<bool, UINT>, Resource> registry;
  return registry;
}

const Resource* Find(UINT id, bool icon) {
  auto it = Registry().find({icon, id});
  return it == Registry().end() ? nullptr : &it->second;
}

QImage Render(const Resource& res, int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  QSvgRenderer renderer(QByteArray(res.svg.data(), qsizetype(res.svg.size())));
  if (!renderer.isValid()) return {};
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  renderer.render(&p, QRectF(0, 0, w, h));
  p.end();
  if (res.key != kNoKeyColour) {
    QRgb key = qRgb(GetRValue(res.key), GetGValue(res.key), GetBValue(res.key));
    for (int y = 0; y < h; ++y) {
      auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
      for (int x = 0; x < w; ++x)
        if (qAlpha(line[x]) == 0) line[x] = key;
    }
  }
  return img;
}

}  // namespace

void RegisterSvgBitmap(UINT id, std::string_view svg, int width, int height, COLORREF keyColour) {
  Registry()[{false, id}] = Resource{std::string(svg), width, height, keyColour, false};
}

void RegisterSvgIcon(UINT id, std::string_view svg) {
  Registry()[{true, id}] = Resource{std::string(svg), 0, 0, kNoKeyColour, true};
}

bool HasResource(UINT id) { return Find(id, false) || Find(id, true); }

namespace {
std::map<UINT, std::u16string>& Strings() {
  static std::map<UINT, std::u16string> strings;
  return strings;
}
}  // namespace

void RegisterString(UINT id, std::u16string_view text) { Strings()[id] = std::u16string(text); }

bool LoadString(UINT id, std::u16string* text) {
  auto it = Strings().find(id);
  if (it == Strings().end()) return false;
  *text = it->second;
  return true;
}

bool LoadBitmapImage(UINT id, QImage* image) {
  const Resource* res = Find(id, false);
  if (!res) return false;
  *image = Render(*res, res->width, res->height);
  return !image->isNull();
}

bool LoadIconImage(UINT id, int cx, int cy, QImage* image) {
  const Resource* res = Find(id, true);
  if (!res) res = Find(id, false);
  if (!res || cx <= 0 || cy <= 0) return false;
  *image = Render(*res, cx, cy);
  return !image->isNull();
}

}  // namespace platform::ui
