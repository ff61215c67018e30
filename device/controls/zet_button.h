// The kit's push button: a flat face in a chosen colour or over the application
// background, a one-pixel 3-D frame that sinks when pressed, an optional picture left of
// the centred caption, an embossed caption when disabled.
#pragma once

#include "platform/ui/controls.h"

class CZetButton : public platform::ui::CButton {
 public:
  platform::ui::COLORREF m_crBack = platform::ui::COLORREF(-1);  // <= 0: the application background
  platform::ui::COLORREF m_crText = 0;
  int m_nImage = -1;                                 // picture when enabled
  int m_nImageDisabled = -1;                         // picture when disabled
  platform::ui::CImageList* m_pImageList = nullptr;  // the screen's own pictures; null: the shared ones
  bool m_bKeyMark = false;  // framed in the selection colour: the keyboard's place on the screen

  // Frames the button (or not) as the keyboard's place and repaints it.
  void SetKeyMark(bool mark);

  void PreSubclassWindow() override;
  void DrawItem(platform::ui::DRAWITEMSTRUCT* dis) override;
};

// The shared pictures of bitmap 150: 0 OK, 1 Cancel, 2 translate, 3/4 previous, 5/6 next.
platform::ui::CImageList& SharedButtonImages();
