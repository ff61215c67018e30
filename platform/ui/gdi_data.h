// Inside the drawing objects: the Qt data behind their handles, and the device context that
// paints a widget during its paint event.
#pragma once

#include <QBrush>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>
#include <memory>

#include "platform/ui/gdi.h"

class QWidget;

namespace platform::ui {

// Data behind the drawing-object handles.
struct GdiObjectData {
  enum class Kind { Font, Brush, Pen, Bitmap } kind;
  QFont font;
  LOGFONT logFont;
  QString family;            // fonts: the family that draws
  bool fontWaiting = false;  // fonts: resolved on first use, when the handheld's file for the face loads
  QBrush brush;    // brushes
  bool nullBrush = false;
  QPen pen;      // pens
  QImage image;  // bitmaps (ARGB32 premultiplied)
};

struct IconData {
  QImage image;
};

// A device context that draws on a widget during its paint event.
std::unique_ptr<CDC> MakePaintDC(QWidget* target);
QPainter* PainterOf(CDC& dc);
void EndPainting(CDC& dc);
void DrawEdgeRect(QPainter& p, QRect r, bool sunken, int width = 1);

// Font mapping: the Qt font for a logical font; false when no installed font serves it.
bool ResolveFont(const LOGFONT& lf, QFont* font, QString* family);
// The Qt font of a font object; one that waits for a handheld font file is resolved now.
const QFont& FontOf(GdiObjectData& d);
// The default font of device contexts and windows without a font.
const QFont& SystemFont();

}  // namespace platform::ui
