// Toolbars: a row of buttons whose pictures are cut from one bitmap; a tap sends
// WM_COMMAND with the button's command id to the bar's parent. Buttons can be check
// buttons, grouped so that one of the group stays checked (like radio buttons); they can be
// hidden, disabled, pressed, and given another command id.
#pragma once

#include <string_view>
#include <vector>

#include "platform/ui/window.h"

namespace platform::ui {

// Button styles and states.
enum : UINT {
  TBBS_BUTTON = 0x00,
  TBBS_SEPARATOR = 0x01,
  TBBS_CHECKBOX = 0x02,
  TBBS_GROUP = 0x04,
  TBBS_CHECKGROUP = TBBS_GROUP | TBBS_CHECKBOX,
};
enum : UINT { TBSTATE_CHECKED = 0x01, TBSTATE_PRESSED = 0x02, TBSTATE_ENABLED = 0x04, TBSTATE_HIDDEN = 0x08 };

// Bar styles.
inline constexpr DWORD TBSTYLE_FLAT = 0x0800;
inline constexpr DWORD TBSTYLE_TRANSPARENT = 0x8000;
inline constexpr DWORD CBRS_ALIGN_TOP = 0x1000;
inline constexpr DWORD CBRS_ALIGN_BOTTOM = 0x4000;
inline constexpr DWORD CBRS_BORDER_TOP = 0x0200;
inline constexpr DWORD CBRS_BORDER_BOTTOM = 0x0100;
inline constexpr UINT AFX_IDW_TOOLBAR = 0xE800;

// A toolbar resource: the bitmap with the same id holds the pictures, `imageWidth` wide
// each, in the order of `commands` (0: a separator, which has no picture).
void RegisterToolBarResource(UINT id, int imageWidth, int imageHeight, std::vector<UINT> commands);

class CToolBar : public CWnd {
 public:
  // Makes the bar, hidden until shown unless `style` has WS_VISIBLE. `barStyle` holds the
  // alignment and borders (CBRS_*) and the look (TBSTYLE_FLAT, TBSTYLE_TRANSPARENT).
  BOOL CreateEx(CWnd* parent, DWORD barStyle, DWORD style, UINT id = AFX_IDW_TOOLBAR);
  BOOL LoadToolBar(UINT resourceId);

  int GetCount();
  int CommandToIndex(UINT id);
  UINT GetItemID(int index);
  UINT GetButtonStyle(int index);
  void SetButtonStyle(int index, UINT style);
  // A new command id (and style) for button `index`; its picture stays.
  void SetButtonInfo(int index, UINT id, UINT style);
  // A caption shown under the button's picture.
  void SetButtonText(int index, std::u16string_view text);
  void GetItemRect(int index, CRect* r);

  BOOL EnableButton(UINT id, BOOL enable = TRUE);
  BOOL CheckButton(UINT id, BOOL check = TRUE);
  BOOL PressButton(UINT id, BOOL press = TRUE);
  BOOL HideButton(UINT id, BOOL hide = TRUE);
  BOOL SetState(UINT id, UINT state);
  UINT GetState(UINT id);
  BOOL IsButtonChecked(UINT id) { return (GetState(id) & TBSTATE_CHECKED) != 0; }
  BOOL IsButtonEnabled(UINT id) { return (GetState(id) & TBSTATE_ENABLED) != 0; }
  BOOL IsButtonHidden(UINT id) { return (GetState(id) & TBSTATE_HIDDEN) != 0; }

  // The size the bar wants: its visible buttons in a row plus its borders.
  CSize CalcFixedLayout();
};

// Places the parent's control bars: top-aligned ones one under another from the top of its
// client area, bottom-aligned ones from the bottom, each as wide as the client area.
void RepositionBars(CWnd* parent);

}  // namespace platform::ui
