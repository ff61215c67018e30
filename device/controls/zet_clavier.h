// The on-screen keypad of a numeric edit: a small popup with the keys 0-9, "." and "C"
// that types into its owner edit.
#pragma once

#include <array>

#include "platform/ui/controls.h"

// Posted to a numeric edit by its keypad and its arrow: wParam is the character to type
// ('0'-'9', '.', backspace 8) or -1 to open or close the keypad.
inline constexpr platform::ui::UINT WM_KEYPAD_KEY = platform::ui::WM_USER + 11;

class CZetClavier : public platform::ui::CWnd {
 public:
  // Creates the hidden 124 x 124 popup with its twelve buttons; `parent` is the window
  // above the edit. FALSE when the window cannot be made.
  platform::ui::BOOL Create(platform::ui::CWnd* parent);

  // "7" "8" "9" / "4" "5" "6" / "1" "2" "3" / "0" "." "C"
  std::array<platform::ui::CButton, 12> m_btnKeys;

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  void OnPaint();
  void OnDigit(platform::ui::UINT id);
  void OnPoint();
  void OnClear();
  void PostKey(int key);
};

// The keypad's size and its buttons' ids: digit d is 1005 + d, "." 1015, "C" 1016.
inline constexpr int kKeypadSize = 124;
inline constexpr int IDC_KEYPAD_DIGIT0 = 1005;
inline constexpr int IDC_KEYPAD_POINT = 1015;
inline constexpr int IDC_KEYPAD_CLEAR = 1016;
