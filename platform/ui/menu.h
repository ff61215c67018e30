// Popup menus: items with text or drawn by their owner (WM_MEASUREITEM / WM_DRAWITEM with
// ODT_MENU), opened at a screen point; the chosen command is returned or sent to the owner.
#pragma once

#include <string>
#include <vector>

#include "platform/ui/window.h"

namespace platform::ui {

enum : UINT {
  MF_STRING = 0x0,
  MF_GRAYED = 0x1,
  MF_DISABLED = 0x2,
  MF_CHECKED = 0x8,  // a tick left of the text
  MF_SEPARATOR = 0x800,
  MF_OWNERDRAW = 0x100,
};
enum : UINT { TPM_LEFTALIGN = 0x0, TPM_TOPALIGN = 0x0, TPM_NONOTIFY = 0x80, TPM_RETURNCMD = 0x100 };

class CMenu {
 public:
  BOOL CreatePopupMenu();
  // An item: its text (MF_STRING) or, with MF_OWNERDRAW, the value handed to the owner
  // in itemData.
  BOOL AppendMenu(UINT flags, UINT id, std::u16string_view text = {}, uintptr_t itemData = 0);
  int GetMenuItemCount() const { return int(m_items.size()); }
  // Shows the menu with its top-left corner at screen point (x, y) until an item is tapped
  // (its command) or the user taps outside or presses Escape (0). With TPM_RETURNCMD the
  // command is returned; otherwise it is sent to `owner` as WM_COMMAND unless TPM_NONOTIFY.
  UINT TrackPopupMenu(UINT flags, int x, int y, CWnd* owner);
  void DestroyMenu() {
    m_items.clear();
    m_created = false;
  }

  struct Item {
    UINT flags = MF_STRING;
    UINT id = 0;
    std::u16string text;
    uintptr_t data = 0;
  };
  const std::vector<Item>& Items() const { return m_items; }

 private:
  std::vector<Item> m_items;
  bool m_created = false;
};

}  // namespace platform::ui
