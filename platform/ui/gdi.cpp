// Drawing objects and device contexts over QPainter.
#include "platform/ui/gdi.h"

#include <QFontMetrics>
#include <QPixmap>
#include <map>

#include "platform/ui/gdi_data.h"
#include "platform/ui/qt_convert.h"
#include "platform/ui/resources_internal.h"
#include "platform/ui/window_record.h"

namespace platform::ui {

// The handheld's colour scheme; any other index is black.
constexpr struct {
  // The COLOR_ value that GetSysColor compares against; each index appears once in the table.
  int index;
  COLORREF color;
} kSysColors[] = {
    {COLOR_ACTIVECAPTION, RGB(0, 85, 170)},
    {COLOR_CAPTIONTEXT, RGB(255, 255, 255)},
    {COLOR_WINDOW, RGB(255, 255, 255)},
    {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
    {COLOR_WINDOWFRAME, RGB(0, 0, 0)},
    {COLOR_HIGHLIGHT, RGB(0, 102, 204)},
    {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
    {COLOR_BTNFACE, RGB(214, 211, 206)},
    {COLOR_BTNSHADOW, RGB(128, 128, 128)},
    {COLOR_GRAYTEXT, RGB(128, 128, 128)},
    {COLOR_BTNTEXT, RGB(0, 0, 0)},
    {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
    {COLOR_SCROLLBAR, RGB(214, 211, 206)},
    {COLOR_BACKGROUND, RGB(0, 85, 170)},
};

// Scans the table in order and returns the first match. For example, COLOR_BTNFACE (15) gives
// RGB(214, 211, 206), while an index missing from the table, such as 3, falls through to black.
COLORREF GetSysColor(int index) {
  for (const auto& entry : kSysColors)
    if (entry.index == index) return entry.color;
  return RGB(0, 0, 0);
}

// ---- objects ----

BOOL CBitmap::LoadBitmap(UINT resourceId) {
  // On a failed load the object keeps whatever it held before. On success it gets a new shared
  // data object, so copies of the old handle keep the old picture.
  QImage img;
  if (!LoadBitmapImage(resourceId, &img)) return FALSE;
  auto d = std::make_shared<GdiObjectData>();
  d->kind = GdiObjectData::Kind::Bitmap;
  d->image = std::move(img);
  m_data = std::move(d);
  return TRUE;
}

// An empty bitmap reports 0 × 0.
CSize CBitmap::GetSize() const { return m_data ? CSize(m_data->image.width(), m_data->image.height()) : CSize(); }

COLORREF CBitmap::GetPixel(int x, int y) const {
  // QImage::valid does the bounds check, so a pixel outside the image gives 0, the same value as a
  // black pixel inside it.
  if (!m_data || !m_data->image.valid(x, y)) return 0;
  return FromQColor(m_data->image.pixelColor(x, y));
}

// Replaces the handle rather than changing the shared data, so other objects holding the old
// handle keep the old colour.
BOOL CBrush::CreateSolidBrush(COLORREF colour) {
  auto d = std::make_shared<GdiObjectData>();
  d->kind = GdiObjectData::Kind::Brush;
  d->brush = QBrush(ToQColor(colour));
  m_data = std::move(d);
  return TRUE;
}

BOOL CBrush::CreatePatternBrush(const CBitmap* bitmap) {
  // A null or empty bitmap leaves the brush as it was.
  if (!bitmap || bitmap->IsNull()) return FALSE;
  auto d = std::make_shared<GdiObjectData>();
  d->kind = GdiObjectData::Kind::Brush;
  // The brush keeps its own copy of the picture.
  d->brush = QBrush(bitmap->m_data->image.copy());
  m_data = std::move(d);
  return TRUE;
}

// Each stock brush is made on first request and kept in this map for the life of the process.
// std::map nodes never move, so the returned pointer stays valid. Any index not listed here
// (NULL_BRUSH, HOLLOW_BRUSH, or an unknown 3) gets a null brush, which FillRect, FrameRect and
// Rectangle skip.
CBrush* CBrush::GetStockBrush(int index) {
  static std::map<int, CBrush> stock;
  auto it = stock.find(index);
  if (it != stock.end()) return &it->second;
  CBrush& b = stock[index];
  switch (index) {
    case WHITE_BRUSH: b.CreateSolidBrush(RGB(255, 255, 255)); break;
    case LTGRAY_BRUSH: b.CreateSolidBrush(RGB(192, 192, 192)); break;
    case GRAY_BRUSH: b.CreateSolidBrush(RGB(128, 128, 128)); break;
    case BLACK_BRUSH: b.CreateSolidBrush(RGB(0, 0, 0)); break;
    default: {
      auto d = std::make_shared<GdiObjectData>();
      d->kind = GdiObjectData::Kind::Brush;
      d->nullBrush = true;
      b.m_data = std::move(d);
    }
  }
  return &b;
}

// Cached in the same way as the stock brushes. Because GetSysColor falls back to black, an unknown
// index yields a black solid brush rather than a null one.
CBrush* CBrush::GetSysColorBrush(int index) {
  static std::map<int, CBrush> brushes;
  auto it = brushes.find(index);
  if (it != brushes.end()) return &it->second;
  CBrush& b = brushes[index];
  b.CreateSolidBrush(GetSysColor(index));
  return &b;
}

// PS_NULL gives Qt::NoPen, which Rectangle checks to draw a fill without an outline. A width of 0
// or less becomes 1, and any style other than dash or dot draws solid.
BOOL CPen::CreatePen(int style, int width, COLORREF colour) {
  auto d = std::make_shared<GdiObjectData>();
  d->kind = GdiObjectData::Kind::Pen;
  if (style == PS_NULL) {
    d->pen = QPen(Qt::NoPen);
  } else {
    d->pen = QPen(ToQColor(colour), std::max(width, 1));
    d->pen.setStyle(style == PS_DASH ? Qt::DashLine : style == PS_DOT ? Qt::DotLine : Qt::SolidLine);
    d->pen.setJoinStyle(Qt::MiterJoin);
    d->pen.setCapStyle(Qt::SquareCap);
  }
  m_data = std::move(d);
  return TRUE;
}

// ---- icons ----

HICON LoadIconResource(UINT resourceId, int cx, int cy) {
  // Keyed on id and size, so one icon asked for at two sizes makes two entries. Failed loads are
  // not cached and are tried again on the next call. Returned pointers are owned by this map and
  // stay valid until the process ends.
  static std::map<std::tuple<UINT, int, int>, std::unique_ptr<IconData>> cache;
  auto key = std::make_tuple(resourceId, cx, cy);
  auto it = cache.find(key);
  if (it != cache.end()) return it->second.get();
  QImage img;
  if (!LoadIconImage(resourceId, cx, cy, &img)) return nullptr;
  auto icon = std::make_unique<IconData>();
  icon->image = std::move(img);
  return (cache[key] = std::move(icon)).get();
}

// A null handle measures 0 × 0.
CSize GetIconSize(HICON icon) { return icon ? CSize(icon->image.width(), icon->image.height()) : CSize(); }

// ---- image lists ----

struct ImageListData {
  // Every image is cx wide; cy caps its height. The index that Draw and ExtractIcon take is a
  // position in this vector, in the order of addition.
  int cx = 0;
  int cy = 0;
  std::vector<QImage> images;
};

CImageList::CImageList() = default;
CImageList::~CImageList() = default;

// The flags, initial and grow arguments are ignored. Creating again drops every image added
// before.
BOOL CImageList::Create(int cx, int cy, UINT, int, int) {
  if (cx <= 0 || cy <= 0) return FALSE;
  m_data = std::make_unique<ImageListData>();
  m_data->cx = cx;
  m_data->cy = cy;
  return TRUE;
}

// The height comes from the bitmap and only the width from cx, so a 64 × 16 strip with cx 16
// becomes four 16 × 16 images.
BOOL CImageList::Create(UINT bitmapId, int cx, int, COLORREF mask) {
  CBitmap bmp;
  if (!bmp.LoadBitmap(bitmapId)) return FALSE;
  if (!Create(cx, bmp.GetSize().cy, ILC_MASK, 0, 0)) return FALSE;
  return Add(&bmp, mask) >= 0;
}

// Pixels exactly equal to the mask colour, opaque, become fully transparent (0). The picture is
// then cut left to right into cx-wide cells, and leftover columns narrower than cx are dropped: a
// width of 50 with cx 16 gives 3 images and loses 2 columns. Returns the index of the first new
// image, or -1 when the bitmap is narrower than cx.
int CImageList::Add(const CBitmap* bitmap, COLORREF mask) {
  if (!m_data || !bitmap || bitmap->IsNull()) return -1;
  QImage src = bitmap->m_data->image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QRgb key = qRgb(GetRValue(mask), GetGValue(mask), GetBValue(mask));
  for (int y = 0; y < src.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(src.scanLine(y));
    for (int x = 0; x < src.width(); ++x)
      if (line[x] == key) line[x] = 0;
  }
  int first = int(m_data->images.size());
  for (int x = 0; x + m_data->cx <= src.width(); x += m_data->cx)
    m_data->images.push_back(src.copy(x, 0, m_data->cx, std::min(m_data->cy, src.height())));
  return int(m_data->images.size()) > first ? first : -1;
}

// A list never created, or deleted, reports zero images and a 0 × 0 size.
int CImageList::GetImageCount() const { return m_data ? int(m_data->images.size()) : 0; }
CSize CImageList::GetImageSize() const { return m_data ? CSize(m_data->cx, m_data->cy) : CSize(); }
void CImageList::DeleteImageList() { m_data.reset(); }

// The style argument is ignored. The image is drawn with its alpha, so masked pixels leave the
// surface showing through.
BOOL CImageList::Draw(CDC* dc, int index, CPoint at, UINT) const {
  if (!m_data || index < 0 || index >= int(m_data->images.size()) || !dc) return FALSE;
  if (QPainter* p = PainterOf(*dc)) p->drawImage(QPoint(at.x, at.y), m_data->images[size_t(index)]);
  return TRUE;
}

// Each call adds a new icon, even for the same index, so two calls give two different handles. The
// icon holds its own QImage, so it remains drawable after the list is deleted.
HICON CImageList::ExtractIcon(int index) const {
  static std::vector<std::unique_ptr<IconData>> extracted;
  if (!m_data || index < 0 || index >= int(m_data->images.size())) return nullptr;
  auto icon = std::make_unique<IconData>();
  icon->image = m_data->images[size_t(index)];
  extracted.push_back(std::move(icon));
  return extracted.back().get();
}

// ---- device contexts ----

struct DcState {
  // A QPointer becomes null once the widget is destroyed, and Painter then falls back to the
  // scratch image.
  QPointer<QWidget> target;
  // Opened on the target lazily, on the first drawing call.
  std::unique_ptr<QPainter> painter;
  // Set by EndPainting, so later drawing goes to the scratch image instead of opening a new
  // painter on the widget.
  bool ended = false;
  // A 1 × 1 image that takes the drawing of measuring contexts and of finished paints, so callers
  // always get a painter.
  QImage scratch{1, 1, QImage::Format_ARGB32_Premultiplied};
  // Each painter is declared after the surface it paints on and is therefore destroyed before it:
  // scratchPainter before scratch, bitmapPainter before bitmap.
  std::unique_ptr<QPainter> scratchPainter;
  // Selected objects are not owned; they must outlive their selection. Null means the default: the
  // system font, a black 1-pixel pen, or the white stock brush.
  CFont* font = nullptr;
  CPen* pen = nullptr;
  CBrush* brush = nullptr;
  // Text colour, background colour and background mode are used only by DrawText (and so by
  // TextOut).
  COLORREF text = RGB(0, 0, 0);
  COLORREF bk = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  // Applied to the painter on every PainterOf call, so pattern brushes tile from it.
  CPoint brushOrg;
  // The current position that MoveTo sets and LineTo draws from and advances.
  CPoint pos;

  // Set by a CPaintDC made during its window's paint. Only the painter (and the origin lookup) is
  // borrowed; font, pen, brush and colours stay this context's own.
  DcState* shared = nullptr;
  std::shared_ptr<GdiObjectData> bitmap;  // a bitmap context's picture
  // Open for the whole life of the context; it takes priority over any widget target.
  std::unique_ptr<QPainter> bitmapPainter;

  // Picks a painter in order: the shared paint's, the bitmap's, the target's while it is active,
  // and otherwise the scratch image. A target painter that fails to begin, for instance outside a
  // paint event, also sends drawing to scratch.
  QPainter* Painter() {
    if (shared) return shared->Painter();
    if (bitmapPainter) return bitmapPainter.get();
    if (target && !ended) {
      if (!painter) painter = std::make_unique<QPainter>(target.data());
      if (painter->isActive()) return painter.get();
    }
    if (!scratchPainter) scratchPainter = std::make_unique<QPainter>(&scratch);
    return scratchPainter.get();
  }
  // FontOf may resolve a font still waiting for its file at this point.
  QFont Font() const { return font && font->m_data ? FontOf(*font->m_data) : SystemFont(); }
  QPen Pen() const { return pen && pen->m_data ? pen->m_data->pen : QPen(Qt::black, 1); }
  const CBrush* Brush() const { return brush ? brush : CBrush::GetStockBrush(WHITE_BRUSH); }
};

// Reapplies this context's brush origin each time, even on a shared painter, since another context
// may have changed it.
QPainter* PainterOf(CDC& dc) {
  QPainter* p = dc.State()->Painter();
  p->setBrushOrigin(dc.State()->brushOrg.x, dc.State()->brushOrg.y);
  return p;
}

// Marks the context ended before closing, so later drawing cannot reopen a painter on the widget.
// Only this context's own painter is closed; a shared one is left alone.
void EndPainting(CDC& dc) {
  DcState* s = dc.State();
  s->ended = true;
  if (s->painter && s->painter->isActive()) s->painter->end();
}

// No painter is opened here; the first drawing call opens one.
std::unique_ptr<CDC> MakePaintDC(QWidget* target) {
  auto dc = std::make_unique<CDC>();
  dc->State()->target = target;
  return dc;
}

CDC::CDC() : m_state(std::make_unique<DcState>()) {}

// Gives `bitmap` a new white cx × cy image and keeps a shared reference to it. The picture
// therefore outlives a DeleteObject on the bitmap while the context exists. A null bitmap or a
// non-positive size fails and leaves the bitmap untouched.
BOOL CDC::CreateBitmapDC(CBitmap* bitmap, int cx, int cy) {
  if (!bitmap || cx <= 0 || cy <= 0) return FALSE;
  auto d = std::make_shared<GdiObjectData>();
  d->kind = GdiObjectData::Kind::Bitmap;
  d->image = QImage(cx, cy, QImage::Format_ARGB32_Premultiplied);
  d->image.fill(Qt::white);
  bitmap->m_data = d;
  m_state->bitmap = d;
  m_state->bitmapPainter = std::make_unique<QPainter>(&d->image);
  return TRUE;
}
CDC::~CDC() = default;

// When the window is not live or not in its paint, the context stays a measuring one and draws
// into scratch.
CPaintDC::CPaintDC(CWnd* wnd) {
  HWND w = wnd ? wnd->m_hWnd : nullptr;
  // Inside the window's paint: draw with the painter of the paint in progress.
  if (IsLive(w) && w->paintDC) m_state->shared = w->paintDC->State();
}

CPaintDC::~CPaintDC() = default;

// The window is not used: the context measures with its own selected font and draws into the
// scratch image.
CClientDC::CClientDC(CWnd*) {}

// Climbs the window records' parent chain to the root and maps this widget's origin into the
// root's widget. For example, a child at (10, 20) in its top-level window gives (10, 20). With no
// handle for the widget, top stays the widget itself and the result is (0, 0).
CPoint CDC::GetOriginInTopLevel() const {
  const DcState* s = m_state->shared ? m_state->shared : m_state.get();
  QWidget* w = s->target;
  if (!w) return {};
  QWidget* top = w;
  HWND h = HandleOf(w);
  while (h && h->parent) h = h->parent;
  if (h && h->widget) top = h->widget;
  QPoint o = w->mapTo(top, QPoint(0, 0));
  return CPoint(o.x(), o.y());
}

// Returns the previous selection so the caller can restore it.
CFont* CDC::SelectObject(CFont* font) {
  CFont* old = m_state->font;
  m_state->font = font;
  return old;
}
CPen* CDC::SelectObject(CPen* pen) {
  CPen* old = m_state->pen;
  m_state->pen = pen;
  return old;
}
CBrush* CDC::SelectObject(CBrush* brush) {
  CBrush* old = m_state->brush;
  m_state->brush = brush;
  return old;
}
// Always changes the brush: an index that is not a stock brush selects the null brush.
CGdiObject* CDC::SelectStockObject(int index) {
  CBrush* old = m_state->brush;
  m_state->brush = CBrush::GetStockBrush(index);
  return old;
}
CFont* CDC::GetCurrentFont() const { return m_state->font; }

// std::exchange returns the old value, matching the Set functions' convention.
COLORREF CDC::SetTextColor(COLORREF c) { return std::exchange(m_state->text, c); }
COLORREF CDC::GetTextColor() const { return m_state->text; }
COLORREF CDC::SetBkColor(COLORREF c) { return std::exchange(m_state->bk, c); }
COLORREF CDC::GetBkColor() const { return m_state->bk; }
int CDC::SetBkMode(int mode) { return std::exchange(m_state->bkMode, mode); }
int CDC::GetBkMode() const { return m_state->bkMode; }
CPoint CDC::SetBrushOrg(int x, int y) { return std::exchange(m_state->brushOrg, CPoint(x, y)); }
CPoint CDC::GetBrushOrg() const { return m_state->brushOrg; }

// A null brush or an empty rectangle draws nothing; a pattern brush tiles from the brush origin.
void CDC::FillRect(const CRect& r, const CBrush* brush) {
  if (!brush || !brush->m_data || brush->m_data->nullBrush || r.IsRectEmpty()) return;
  PainterOf(*this)->fillRect(ToQRect(r), brush->m_data->brush);
}

void CDC::FillSolidRect(const CRect& r, COLORREF c) {
  if (r.IsRectEmpty()) return;
  PainterOf(*this)->fillRect(ToQRect(r), ToQColor(c));
}

// A one-pixel frame inside r. For (0, 0, 10, 5), the rows are y 0 and 4 and the columns are x 0
// and 9.
void CDC::FrameRect(const CRect& r, const CBrush* brush) {
  if (!brush || !brush->m_data || brush->m_data->nullBrush || r.IsRectEmpty()) return;
  QPainter* p = PainterOf(*this);
  const QBrush& b = brush->m_data->brush;
  p->fillRect(QRect(r.left, r.top, r.Width(), 1), b);
  p->fillRect(QRect(r.left, r.bottom - 1, r.Width(), 1), b);
  p->fillRect(QRect(r.left, r.top, 1, r.Height()), b);
  p->fillRect(QRect(r.right - 1, r.top, 1, r.Height()), b);
}

// The top line stops one pixel short and the bottom-right lines are drawn last, so both far
// corners get the bottomRight colour. For (0, 0, 10, 10), the top spans x 0–8 and the right spans
// y 0–9 at x 9.
void CDC::Draw3dRect(const CRect& r, COLORREF topLeft, COLORREF bottomRight) {
  int x = r.left, y = r.top, cx = r.Width(), cy = r.Height();
  FillSolidRect(CRect(x, y, x + cx - 1, y + 1), topLeft);
  FillSolidRect(CRect(x, y, x + 1, y + cy - 1), topLeft);
  FillSolidRect(CRect(x + cx - 1, y, x + cx, y + cy), bottomRight);
  FillSolidRect(CRect(x, y + cy - 1, x + cx, y + cy), bottomRight);
}

// Each band draws the chosen sides and then shrinks r by 1, even with no side flags, so r ends as
// the interior. EDGE_SUNKEN with BF_RECT on (0, 0, 20, 20) draws two bands and leaves (2, 2, 18,
// 18). BF_FLAT draws one shadow band and ignores `edge`. A raised bit wins over a sunken bit of
// the same band.
BOOL CDC::DrawEdge(CRect* r, UINT edge, UINT flags) {
  const COLORREF light = RGB(223, 223, 223), white = RGB(255, 255, 255), shadow = RGB(128, 128, 128),
                 dark = RGB(64, 64, 64);
  auto side = [&](COLORREF tl, COLORREF br) {
    if (flags & BF_TOP) FillSolidRect(CRect(r->left, r->top, r->right, r->top + 1), tl);
    if (flags & BF_LEFT) FillSolidRect(CRect(r->left, r->top, r->left + 1, r->bottom), tl);
    if (flags & BF_BOTTOM) FillSolidRect(CRect(r->left, r->bottom - 1, r->right, r->bottom), br);
    if (flags & BF_RIGHT) FillSolidRect(CRect(r->right - 1, r->top, r->right, r->bottom), br);
    r->DeflateRect(1, 1);
  };
  if (flags & BF_FLAT) {
    side(shadow, shadow);
    return TRUE;
  }
  if (edge & BDR_RAISEDOUTER)
    side(light, dark);
  else if (edge & BDR_SUNKENOUTER)
    side(shadow, white);
  if (edge & BDR_RAISEDINNER)
    side(white, shadow);
  else if (edge & BDR_SUNKENINNER)
    side(dark, light);
  return TRUE;
}

// QRect::right() and bottom() are inclusive, so the bottom-right lines lie on the last pixel. The
// top-left lines stop one short, giving the corners to the bottom-right colour. Each of the
// `width` bands moves in by one pixel.
void DrawEdgeRect(QPainter& p, QRect r, bool sunken, int width) {
  for (int i = 0; i < width; ++i) {
    QColor tl = sunken ? QColor(128, 128, 128) : QColor(255, 255, 255);
    QColor br = sunken ? QColor(255, 255, 255) : QColor(128, 128, 128);
    p.fillRect(QRect(r.left(), r.top(), r.width() - 1, 1), tl);
    p.fillRect(QRect(r.left(), r.top(), 1, r.height() - 1), tl);
    p.fillRect(QRect(r.right(), r.top(), 1, r.height()), br);
    p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), br);
    r.adjust(1, 1, -1, -1);
  }
}

// Fills the whole rectangle with the selected brush (white by default), then outlines it inside r.
// drawRect covers width + 1 pixels, hence the − 1: for (0, 0, 10, 10) a 1-pixel pen draws columns
// 0 and 9.
void CDC::Rectangle(const CRect& r) {
  if (r.IsRectEmpty()) return;
  QPainter* p = PainterOf(*this);
  const CBrush* b = m_state->Brush();
  if (b->m_data && !b->m_data->nullBrush) p->fillRect(ToQRect(r), b->m_data->brush);
  QPen pen = m_state->Pen();
  if (pen.style() == Qt::NoPen) return;
  p->setPen(pen);
  p->setBrush(Qt::NoBrush);
  p->drawRect(QRect(r.left, r.top, r.Width() - 1, r.Height() - 1));
}

CPoint CDC::MoveTo(int x, int y) { return std::exchange(m_state->pos, CPoint(x, y)); }

// Each axis is pulled back one pixel toward the start, so the end point is left out: (0, 0) to
// (10, 0) draws x 0–9, and to (5, 3) ends at (4, 2). A zero-length line draws nothing, but the
// position still moves.
BOOL CDC::LineTo(int x, int y) {
  QPainter* p = PainterOf(*this);
  p->setPen(m_state->Pen());
  CPoint from = m_state->pos;
  // The end point itself is not drawn.
  int ex = x - (x > from.x ? 1 : x < from.x ? -1 : 0);
  int ey = y - (y > from.y ? 1 : y < from.y ? -1 : 0);
  if (from.x != x || from.y != y) p->drawLine(from.x, from.y, ex, ey);
  m_state->pos = CPoint(x, y);
  return TRUE;
}

// A 1 × 1 fill, so the selected pen has no effect.
void CDC::SetPixel(int x, int y, COLORREF c) { PainterOf(*this)->fillRect(QRect(x, y, 1, 1), ToQColor(c)); }

namespace {
// CRLF and lone CR are reduced to "\n" so Qt sees a single kind of line break.
QString PrepareText(std::u16string_view text) {
  QString s = ToQ(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.remove(QChar('\r'));
  return s;
}
// Centre wins over right. Vertical alignment is honoured only with DT_SINGLELINE; multi-line text
// is always top-aligned. Without DT_NOPREFIX, "&" marks a mnemonic and is not drawn.
int QtFlags(UINT format) {
  int f = 0;
  f |= (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
  if (format & DT_SINGLELINE) {
    f |= Qt::TextSingleLine;
    f |= (format & DT_VCENTER) ? Qt::AlignVCenter : (format & DT_BOTTOM) ? Qt::AlignBottom : Qt::AlignTop;
  } else {
    f |= Qt::AlignTop;
  }
  if (format & DT_WORDBREAK) f |= Qt::TextWordWrap;
  if (!(format & DT_NOPREFIX)) f |= Qt::TextShowMnemonic;
  if (format & DT_EXPANDTABS) f |= Qt::TextExpandTabs;
  if (format & DT_NOCLIP) f |= Qt::TextDontClip;
  return f;
}
}  // namespace

// With DT_CALCRECT nothing is drawn: r keeps its left and top and gets right and bottom from the
// measure. A single line is measured in a huge box with alignment removed, and its height is one
// line. Multi-line text wraps at r's width only with DT_WORDBREAK. Empty text still measures one
// line high.
int CDC::DrawText(std::u16string_view text, CRect* r, UINT format) {
  QFont font = m_state->Font();
  QFontMetrics fm(font);
  QString s = PrepareText(text);
  int flags = QtFlags(format);
  QRect rect = ToQRect(*r);
  if (format & DT_SINGLELINE) s.replace(QChar('\n'), QChar(' '));
  if (format & DT_CALCRECT) {
    QRect br;
    if (format & DT_SINGLELINE) {
      int width = fm.boundingRect(QRect(0, 0, 1000000, 1000),
                                  flags & ~(Qt::AlignHCenter | Qt::AlignRight | Qt::AlignVCenter | Qt::AlignBottom), s)
                      .width();
      br = QRect(rect.left(), rect.top(), width, fm.height());
    } else {
      int width = (format & DT_WORDBREAK) ? std::max(rect.width(), 1) : 1000000;
      br = fm.boundingRect(QRect(rect.left(), rect.top(), width, 1000000), flags & ~(Qt::AlignHCenter | Qt::AlignRight),
                           s);
      br.moveTopLeft(rect.topLeft());
      if (s.isEmpty()) br.setHeight(fm.height());
    }
    r->right = r->left + br.width();
    r->bottom = r->top + br.height();
    return br.height();
  }
  QPainter* p = PainterOf(*this);
  // Only single-line text is elided, to the rectangle's width.
  if ((format & DT_END_ELLIPSIS) && (format & DT_SINGLELINE)) s = fm.elidedText(s, Qt::ElideRight, rect.width());
  p->setFont(font);
  // The text's bounds come with the drawing; they are laid out beforehand only when the
  // background under the text is filled first.
  QRect bounds;
  // The background is filled only where the laid-out text overlaps rect, so it never spills
  // outside it.
  if (m_state->bkMode == OPAQUE) {
    bounds = p->boundingRect(rect, flags, s);
    p->fillRect(bounds.intersected(rect), ToQColor(m_state->bk));
  }
  p->setPen(ToQColor(m_state->text));
  if (!(format & DT_NOCLIP)) {
    p->save();
    p->setClipRect(rect, Qt::IntersectClip);
    // drawText overwrites bounds, so the return value is the drawn text's height in either
    // background mode.
    p->drawText(rect, flags, s, &bounds);
    p->restore();
  } else {
    p->drawText(rect, flags, s, &bounds);
  }
  return bounds.height();
}

// The width is the text's advance, not its ink; the height is one line.
CSize CDC::GetTextExtent(std::u16string_view text) const {
  QFontMetrics fm(m_state->Font());
  QString s = PrepareText(text);
  return CSize(fm.horizontalAdvance(s), fm.height());
}

// `buffer` must hold last − first + 1 ints: 'A' to 'C' writes 3. A surrogate is measured as a lone
// code unit.
BOOL CDC::GetCharWidth(UINT first, UINT last, int* buffer) const {
  if (!buffer || last < first || last > 0xFFFF) return FALSE;
  const QFontMetrics fm(m_state->Font());
  for (UINT c = first; c <= last; ++c) *buffer++ = fm.horizontalAdvance(QChar(char16_t(c)));
  return TRUE;
}

int CDC::GetTextHeight() const { return QFontMetrics(m_state->Font()).height(); }

CRect CDC::GetTextInkBounds(std::u16string_view text) const {
  const QFontMetrics fm(m_state->Font());
  // The glyphs' own outlines from the baseline (not the font's line box).
  const QRect ink = fm.tightBoundingRect(PrepareText(text)).translated(0, fm.ascent());
  // QRect's inclusive right and bottom become CRect's exclusive edges, hence + 1.
  return CRect(ink.left(), ink.top(), ink.right() + 1, ink.bottom() + 1);
}

BOOL CDC::TextOut(int x, int y, std::u16string_view text) {
  // A rectangle far larger than any text, no clipping and no prefix processing, so "&" is drawn as
  // is. The background mode and colour still apply.
  CRect r(x, y, x + 100000, y + 100000);
  DrawText(text, &r, DT_NOPREFIX | DT_NOCLIP);
  return TRUE;
}

// Drawn at its own size with its alpha; a null icon fails.
BOOL CDC::DrawIcon(int x, int y, HICON icon) {
  if (!icon) return FALSE;
  PainterOf(*this)->drawImage(QPoint(x, y), icon->image);
  return TRUE;
}

BOOL CDC::DrawBitmap(int x, int y, const CBitmap* bitmap) {
  if (!bitmap || bitmap->IsNull()) return FALSE;
  PainterOf(*this)->drawImage(QPoint(x, y), bitmap->m_data->image);
  return TRUE;
}

}  // namespace platform::ui
