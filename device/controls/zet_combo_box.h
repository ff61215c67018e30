// The inline choice control of the kit's scrolling list: the chosen alternative on a
// light-blue field with a small down arrow, laid over a line's run of underscores; a tap
// opens a popup menu of the alternatives. It lives only inside a CZetListBox; the control
// of line n has the id n + 1 and is made when the line is first shown.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/window.h"

class CZetComboBox : public platform::ui::CWnd {
 public:
  // How many underscores stand for the choices in a line drawn in `font`: the widest
  // alternative and two more.
  static int PlaceholderChars(const std::vector<std::u16string>& choices, platform::ui::CFont* font);

  virtual platform::ui::BOOL Create(const std::vector<std::u16string>& choices, platform::ui::DWORD style,
                                    platform::ui::CPoint origin, platform::ui::CWnd* parent, int id);

  // The popup of the alternatives (a tap, or Space on the line); a choice made there is
  // taken as Choose takes it.
  void OpenChoices();
  // Makes alternative n the choice and notifies the list's parent as a choice in the popup
  // does (nothing for n out of range).
  void Choose(int n);

  int m_nPos = 0;    // where the placeholder starts in the line's text
  int m_nChars = 0;  // length of the placeholder in underscores
  std::vector<std::u16string> m_strChoices;
  int m_nCurChoice = 0;
  platform::ui::CFont* m_pFont = nullptr;  // the list's font, not owned

  bool GetRowsForDriver(std::vector<DumpRow>* rows, int* selection, int* top) override;

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  void OnPaint();
  void OnLButtonDown(platform::ui::UINT flags, platform::ui::CPoint point);
  void OnDrawItem(int id, platform::ui::DRAWITEMSTRUCT* dis);
  void OnMeasureItem(int id, platform::ui::MEASUREITEMSTRUCT* mis);
};
