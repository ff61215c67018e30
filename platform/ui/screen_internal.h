// The handheld's screen inside the framework: making and removing it (the application start
// does it), the host of top-level windows and its refresh.
#pragma once

class QWidget;

namespace platform::ui {

void CreateHandheldScreen();
void DestroyHandheldScreen();
// Where top-level windows live: the handheld screen, or null for desktop windows.
QWidget* TopLevelHost();
void RefreshScreen();

}  // namespace platform::ui
