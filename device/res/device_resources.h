// Registers the handheld program's artwork and dialog templates with the framework.
#pragma once

void RegisterDeviceResources();
