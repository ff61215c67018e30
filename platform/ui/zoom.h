// The magnification of the handheld's screen on the PC's display: whole factors only, so
// that every handheld pixel becomes a square of display pixels and nothing blurs.
#pragma once

namespace platform::ui {

inline constexpr int kMaxZoom = 8;

// The largest whole factor (1 to kMaxZoom) at which the 320-pixel-high screen takes at most
// three quarters of a display `height` pixels high: 1 up to 853, 2 on 1080, 3 on 1440.
int ZoomForDisplayHeight(int height);

// The factor of this run: `requested` (--zoom, 1 to kMaxZoom) is taken and remembered for
// the next runs; with 0, the remembered factor, else the one that fits the primary display
// (asked before the window system starts for good, since the factor is fixed at its start).
// Remembered in $XDG_CONFIG_HOME/kalimo/kalimo.conf.
int ChooseZoom(int requested);

}  // namespace platform::ui
