// The kit's numeric edit: an edit with a down-arrow button at its right that opens an
// on-screen keypad under it (above it near the bottom of the screen), and a check of its
// text against a range that draws an invalid value in red.
#pragma once

#include <string>
#include <string_view>

#include "device/controls/zet_arrow_down.h"
#include "device/controls/zet_clavier.h"
#include "platform/ui/controls.h"

// Sent to the edit's parent when the arrow closes the keypad: wParam an empty text,
// lParam the edit.
inline constexpr platform::ui::UINT WM_KEYPAD_CLOSED = platform::ui::WM_USER + 12;
// The arrow button's control id (a sibling of the edit).
inline constexpr int IDC_ZET_ARROW = 105;
// The edit's style bit that marks its value invalid (drawn in red).
inline constexpr platform::ui::DWORD kInvalidValueStyle = 0x20000;

// Width and height of "8" in the screen's default font, measured by the first edit made.
extern int g_cx8;
extern int g_cy8;

class CZetEdit : public platform::ui::CEdit {
 public:
  CZetEdit();

  // Checks the text against [minimum, maximum]: TRUE and `message` emptied when valid;
  // otherwise FALSE with the reason in `message`. An empty text fails only when `required`
  // (and then keeps its colour); otherwise it counts as 0.
  platform::ui::BOOL Validate(int minimum, int maximum, std::u16string& message, platform::ui::BOOL required);

  // For code that makes the edit without a template.
  platform::ui::BOOL CreateEx(platform::ui::DWORD exStyle, platform::ui::DWORD style, const platform::ui::CRect& rect,
                              platform::ui::CWnd* parent, int id);

  void PreSubclassWindow() override;
  // Called when the arrow closes the keypad; tells the parent (WM_KEYPAD_CLOSED) and
  // returns its answer.
  virtual platform::ui::BOOL OnKeypadClosed();
  platform::ui::BOOL OnChildNotify(platform::ui::UINT message, platform::ui::WPARAM wParam, platform::ui::LPARAM lParam,
                                   platform::ui::LRESULT* result) override;

  bool IsKeypadShown() const;
  // Shows the text in red (a value refused) or in its normal colour.
  void SetInvalid(bool invalid);

  CZetArrowDown m_wndArrow;
  CZetClavier m_wndKeypad;

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  void OnKillFocus(platform::ui::CWnd* newFocus);
  platform::ui::LRESULT OnKeypadKey(platform::ui::WPARAM key, platform::ui::LPARAM);
  void OnLButtonDown(platform::ui::UINT flags, platform::ui::CPoint point);
  void OnLButtonDblClk(platform::ui::UINT flags, platform::ui::CPoint point);
  platform::ui::CBrush* CtlColor(platform::ui::CDC* dc, platform::ui::UINT kind);
  void OpenKeypad();
  void HideKeypad();
};
