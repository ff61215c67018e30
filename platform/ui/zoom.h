// The magnification of the handheld's screen on the PC's display: whole factors only, so
// that every handheld pixel becomes a square of display pixels and nothing blurs.
#pragma once

namespace platform::ui {

inline constexpr int kMaxZoom = 8;

// The largest whole factor (1 to kMaxZoom) at which the 320-pixel-high screen takes at most
// three quarters of a display `height` pixels high: 1 up to 853, 2 on 1080, 3 on 1440.
int ZoomForDisplayHeight(int height);

// The factor the user chose: `requested` (--zoom, 1 to kMaxZoom) is taken and remembered for
// the next runs; with 0, the remembered choice. 0 when there is none: the factor is then the
// one that fits the primary display, which only the started window system can tell.
// Remembered in $XDG_CONFIG_HOME/kalimo/kalimo.ini.
int ChooseZoom(int requested);

// The factor that fitted the primary display at the last run without a chosen factor (1 at
// the first). Qt fixes its scale factor when it starts, so the window system starts at this
// one and starts again only when the display has changed since.
int LastFittedZoom();
// Keeps `zoom` as the last fitted factor.
void RememberFittedZoom(int zoom);

// The factor that fits the primary display of the running window system, whose geometry Qt
// divides by `scale` more than it did when the program set no factor.
int FittedZoom(double scale);

}  // namespace platform::ui
