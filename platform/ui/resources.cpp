// The registered pictures handed out as images: the drawing of the size asked for (or the
// nearest larger one, scaled), with the key colour filled in, kept once loaded.
#include "platform/ui/resources.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/resources_internal.h"

namespace platform::ui {

namespace {

struct Resource {
  std::vector<ArtImage> drawings;
  COLORREF key = kNoKeyColour;
  // The images handed out, by size: a second load of the same size shares the first's pixels.
  std::map<std::pair<int, int>, QImage> loaded;
};

// Bitmaps and icons have ids of their own (bitmap 129 and icon 129 are two resources).
std::map<std::pair<bool, UINT>, Resource>& Registry() {
  static std::map<std::pair<bool, UINT>, Resource> registry;
  return registry;
}

Resource* Find(UINT id, bool icon) {
  auto it = Registry().find({icon, id});
  return it == Registry().end() ? nullptr : &it->second;
}

// The smallest drawing that covers w × h (the one of that size, if there is one), else the largest.
const ArtImage& NearestDrawing(const std::vector<ArtImage>& drawings, int w, int h) {
  auto area = [](const ArtImage& d) { return qint64(d.width) * d.height; };
  const ArtImage* best = nullptr;
  for (const ArtImage& d : drawings)
    if (d.width >= w && d.height >= h && (!best || area(d) < area(*best))) best = &d;
  if (best) return *best;
  return *std::max_element(drawings.begin(), drawings.end(),
                           [&](const ArtImage& a, const ArtImage& b) { return area(a) < area(b); });
}

QImage Prepare(const Resource& res, int w, int h) {
  const ArtImage& art = NearestDrawing(res.drawings, w, h);
  // Wraps the embedded pixels without copying them; writing to the image copies them first.
  QImage img(reinterpret_cast<const uchar*>(art.pixels), art.width, art.height, art.width * 4,
             QImage::Format_ARGB32_Premultiplied);
  if (art.width != w || art.height != h) img = img.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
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

bool Load(Resource* res, int w, int h, QImage* image) {
  if (!res || res->drawings.empty() || w <= 0 || h <= 0) return false;
  auto [it, fresh] = res->loaded.try_emplace({w, h});
  if (fresh) it->second = Prepare(*res, w, h);
  *image = it->second;
  return true;
}

}  // namespace

void RegisterBitmap(UINT id, const ArtImage& image, COLORREF keyColour) {
  Registry()[{false, id}] = Resource{{image}, keyColour, {}};
}

void RegisterIcon(UINT id, std::span<const ArtImage> drawings) {
  Registry()[{true, id}] = Resource{{drawings.begin(), drawings.end()}, kNoKeyColour, {}};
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
  Resource* res = Find(id, false);
  return res && !res->drawings.empty() && Load(res, res->drawings.front().width, res->drawings.front().height, image);
}

bool LoadIconImage(UINT id, int cx, int cy, QImage* image) {
  Resource* res = Find(id, true);
  return Load(res ? res : Find(id, false), cx, cy, image);
}

}  // namespace platform::ui
