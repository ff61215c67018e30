// Loading of the registered resources as images (inside the framework).
#pragma once

#include <QImage>

#include "platform/ui/wintypes.h"

namespace platform::ui {

bool LoadBitmapImage(UINT id, QImage* image);
bool LoadIconImage(UINT id, int cx, int cy, QImage* image);

}  // namespace platform::ui
