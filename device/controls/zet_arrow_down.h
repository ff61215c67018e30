// The small button with a down arrow at the right of a numeric edit: a tap on it opens or
// closes the edit's keypad.
#pragma once

#include "platform/ui/controls.h"

class CZetArrowDown : public platform::ui::CStatic {
 public:
  CZetArrowDown();

  // Creates the button (style plus SS_NOTIFY) in `parent`; `owner` is the edit it serves.
  platform::ui::BOOL Create(platform::ui::DWORD style, const platform::ui::CRect& rect, platform::ui::CWnd* parent,
                            platform::ui::CWnd* owner, int id);

  bool m_bPressed = false;

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  void OnPaint();
  void OnLButtonDown(platform::ui::UINT flags, platform::ui::CPoint point);
  void OnLButtonUp(platform::ui::UINT flags, platform::ui::CPoint point);
};

// The arrow picture of bitmap 153 (7 x 4 pixels, white transparent), shared by every arrow.
platform::ui::CImageList& ArrowDownImages();
