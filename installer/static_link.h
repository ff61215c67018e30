// A text control that shows a web address as a link: blue (purple once visited) and
// underlined, a pointing hand over it, and a click opens the address in the browser.
#pragma once

#include <string>

#include "platform/ui/controls.h"

class CStaticLink : public platform::ui::CStatic {
 public:
  std::u16string m_link;  // the target; empty: the control's own text
  bool m_bVisited = false;
  platform::ui::COLORREF m_colorUnvisited = platform::ui::RGB(0, 0, 255);
  platform::ui::COLORREF m_colorVisited = platform::ui::RGB(128, 0, 128);

  void PreSubclassWindow() override;
  platform::ui::BOOL OnChildNotify(platform::ui::UINT message, platform::ui::WPARAM wParam, platform::ui::LPARAM lParam,
                                   platform::ui::LRESULT* result) override;
  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  void OnClicked(platform::ui::UINT, platform::ui::CPoint);
  platform::ui::CFont m_font;  // the control's font, underlined; made on first use
};
