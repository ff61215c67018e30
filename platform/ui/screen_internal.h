// Making and removing the handheld's screen (the application start does it).
#pragma once

namespace platform::ui {

void CreateHandheldScreen();
void DestroyHandheldScreen();

}  // namespace platform::ui
