/*
 * Converts text, colours and rectangles between the framework's types and Qt's. Colours carry no
 * alpha, and a CRect's right and bottom lie outside it, so CRect(10, 20, 30, 50) becomes QRect(10,
 * 20, 20, 30) and converts back to the same CRect.
 */
#include "platform/ui/qt_convert.h"

namespace platform::ui {

QString ToQ(std::u16string_view s) { return QString::fromUtf16(s.data(), qsizetype(s.size())); }
std::u16string FromQ(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), size_t(s.size()));
}
QColor ToQColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }
COLORREF FromQColor(const QColor& c) { return RGB(c.red(), c.green(), c.blue()); }
QRect ToQRect(const CRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }
CRect FromQRect(const QRect& r) { return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()); }

}  // namespace platform::ui
