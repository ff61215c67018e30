// Conversions between the framework's text, colours and rectangles and Qt's.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <string>
#include <string_view>

#include "platform/ui/gdi.h"

namespace platform::ui {

QString ToQ(std::u16string_view s);
std::u16string FromQ(const QString& s);
QColor ToQColor(COLORREF c);
COLORREF FromQColor(const QColor& c);
QRect ToQRect(const CRect& r);
CRect FromQRect(const QRect& r);

}  // namespace platform::ui
