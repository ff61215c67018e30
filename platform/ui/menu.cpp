// Popup menus: a bordered window in front of everything that holds the pointer capture
// while it is open, run in its own nested loop.
#include "platform/ui/menu.h"

#include <QEventLoop>
#include <QSize>

#include "platform/ui/pending_work.h"
#include "platform/ui/shell.h"

namespace platform::ui {

namespace {

constexpr int kSeparatorHeight = 6;
// Texts start right of the room for a tick.
constexpr int kTextLeft = 16;

// A tick in the left margin of an item's rectangle.
void DrawTick(CDC& dc, const CRect& item, COLORREF colour) {
  // The tick's x positions, 4 to 12, stay inside the kTextLeft margin, and y follows the item's
  // centre. The old pen is selected back in before this pen goes out of scope.
  CPen pen(PS_SOLID, 2, colour);
  CPen* old = dc.SelectObject(&pen);
  const int y = item.CenterPoint().y;
  dc.MoveTo(4, y);
  dc.LineTo(7, y + 3);
  dc.LineTo(12, y - 3);
  dc.SelectObject(old);
}

// Lives for one TrackPopupMenu call. Measure sizes the rows, Run places the window, takes focus
// and capture, and spins a nested QEventLoop until End stores a result and exits it.
class CPopupMenuWnd : public CWnd {
 public:
  CPopupMenuWnd(const std::vector<CMenu::Item>& items, CWnd* owner) : m_items(items), m_owner(owner) {}

  // The window is the widest row by the sum of the row heights, plus a 1-pixel border on each
  // side. Clamping keeps it inside the area: with area right 240, width 100 and x 200, x becomes
  // 140. A window wider than the area starts at the area's left edge.
  UINT Run(int x, int y) {
    Measure();
    int width = 2, height = 2;
    for (const QSize& s : m_sizes) {
      width = std::max(width, s.width() + 2);
      height += s.height();
    }
    CRect area = HasHandheldScreen() ? CRect(0, 0, kScreenWidth, kScreenHeight) : GetWorkArea();
    x = std::clamp(x, area.left, std::max(area.left, area.right - width));
    y = std::clamp(y, area.top, std::max(area.top, area.bottom - height));
    // If the window cannot be made, 0 is returned, as if nothing had been chosen.
    if (!CreateEx(WS_EX_TOPMOST, WindowClass::Generic, u"", WS_POPUP | WS_BORDER, CRect(x, y, x + width, y + height),
                  m_owner, 0))
      return 0;
    ShowWindow(SW_SHOWNA);
    // The old focus is given back at the end, but only if that window still has a handle.
    CWnd* focus = GetFocus();
    SetFocus();
    SetCapture();
    QEventLoop loop;
    m_loop = &loop;
    // exec is skipped when End has already run, so the loop does not wait for an exit that has
    // already happened.
    if (!m_done) loop.exec();
    // The driver waits for what the choice does until the menu has returned it.
    if (m_ending) --PendingModalEnds();
    m_loop = nullptr;
    if (GetCapture() == this) ReleaseCapture();
    DestroyWindow();
    if (focus && focus->m_hWnd) focus->SetFocus();
    return m_result;
  }

  // The driver sees each item's text, with " checked" added for MF_CHECKED, and its id; the
  // highlight is the selection, and top is 0.
  bool GetRowsForDriver(std::vector<DumpRow>* rows, int* selection, int* top) override {
    for (const CMenu::Item& item : m_items)
      rows->push_back({(item.flags & MF_CHECKED) ? item.text + u" checked" : item.text, item.id});
    *selection = m_highlight;
    *top = 0;
    return true;
  }

  // A driver's choice ends the menu at once; a separator, grayed or disabled row yields 0, the
  // same as Escape.
  bool SelectRowForDriver(int row) override {
    if (row < 0 || row >= int(m_items.size())) return false;
    End(Choosable(row) ? m_items[size_t(row)].id : 0);
    return true;
  }

  const MessageMap* GetMessageMap() const override { return &messageMap; }
  static const MessageMap messageMap;

 private:
  // Index -1, meaning no highlight, is never choosable; i must also be below the item count.
  bool Choosable(int i) const {
    return i >= 0 && !(m_items[size_t(i)].flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED));
  }

  // Sizes are kept in item order, which ItemRect relies on. A text row is its text extent plus
  // kTextLeft+8 wide and 6 taller. An owner-drawn row takes the size the owner sets in
  // WM_MEASUREITEM.
  void Measure() {
    CDC dc;
    for (const CMenu::Item& item : m_items) {
      if (item.flags & MF_SEPARATOR) {
        m_sizes.emplace_back(0, kSeparatorHeight);
      } else if (item.flags & MF_OWNERDRAW) {
        MEASUREITEMSTRUCT mis;
        mis.CtlType = ODT_MENU;
        mis.itemID = item.id;
        mis.itemData = item.data;
        if (m_owner) m_owner->SendMessage(WM_MEASUREITEM, 0, LPARAM(&mis));
        m_sizes.emplace_back(int(mis.itemWidth), int(mis.itemHeight));
      } else {
        CSize ext = dc.GetTextExtent(item.text);
        m_sizes.emplace_back(ext.cx + kTextLeft + 8, ext.cy + 6);
      }
    }
  }

  // Rows stack from y=1, below the top border: with heights 20, 6 and 20, row 2 spans y 27 to 47,
  // across the client width minus the borders.
  CRect ItemRect(int index) const {
    int y = 1;
    for (int i = 0; i < index; ++i) y += m_sizes[size_t(i)].height();
    CRect client;
    GetClientRect(&client);
    return CRect(1, y, client.right - 1, y + m_sizes[size_t(index)].height());
  }

  // Gives -1 for a point on the border or outside every row.
  int ItemAt(CPoint p) const {
    for (int i = 0; i < int(m_items.size()); ++i)
      if (ItemRect(i).PtInRect(p)) return i;
    return -1;
  }

  // The result is stored and the window hidden at once. The loop is told to exit only once, even
  // if End runs again, and PendingModalEnds counts that exit until Run lowers it.
  void End(UINT result) {
    m_result = result;
    m_done = true;
    ShowWindow(SW_HIDE);
    if (m_loop && !m_ending) {
      m_ending = true;
      ++PendingModalEnds();
      m_loop->exit(0);
    }
  }

  void OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(client, RGB(255, 255, 255));
    CBrush frame(RGB(0, 0, 0));
    dc.FrameRect(client, &frame);
    for (int i = 0; i < int(m_items.size()); ++i) {
      const CMenu::Item& item = m_items[size_t(i)];
      CRect r = ItemRect(i);
      // A row that cannot be chosen is never drawn lit, even when it is highlighted.
      bool lit = i == m_highlight && Choosable(i);
      if (item.flags & MF_SEPARATOR) {
        dc.FillSolidRect(CRect(r.left + 2, r.top + 2, r.right - 2, r.top + 3), RGB(128, 128, 128));
      } else if (item.flags & MF_OWNERDRAW) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_MENU;
        dis.itemID = item.id;
        // Owner-drawn rows are drawn by the owner through WM_DRAWITEM, with the selected and
        // grayed state passed in itemState.
        dis.itemState = (lit ? UINT(ODS_SELECTED) : 0u) | ((item.flags & MF_GRAYED) ? UINT(ODS_GRAYED) : 0u);
        dis.hwndItem = m_hWnd;
        dis.pDC = &dc;
        dis.rcItem = r;
        dis.itemData = item.data;
        if (m_owner) m_owner->SendMessage(WM_DRAWITEM, 0, LPARAM(&dis));
      } else {
        dc.FillSolidRect(r, lit ? GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(lit                        ? RGB(255, 255, 255)
                        : (item.flags & MF_GRAYED) ? GetSysColor(COLOR_GRAYTEXT)
                                                   : RGB(0, 0, 0));
        CRect text = r;
        text.left += kTextLeft;
        dc.DrawText(item.text, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
        if (item.flags & MF_CHECKED) DrawTick(dc, r, lit ? RGB(255, 255, 255) : RGB(0, 0, 0));
      }
    }
  }

  // Because the window holds the capture, presses outside it still arrive here and close the menu
  // with 0. A press inside highlights the row under it, even a separator, and repaints at once.
  void OnLButtonDown(UINT, CPoint p) {
    CRect client;
    GetClientRect(&client);
    if (!client.PtInRect(p)) {
      End(0);
      return;
    }
    m_highlight = ItemAt(p);
    Invalidate();
    UpdateWindow();
  }

  void OnLButtonUp(UINT, CPoint p) {
    int i = ItemAt(p);
    // A choice needs the press and the release on the same choosable row; releasing over another
    // row chooses nothing.
    if (i >= 0 && i == m_highlight && Choosable(i)) End(m_items[size_t(i)].id);
  }

  void OnKeyDown(UINT key, UINT, UINT) {
    int n = int(m_items.size());
    if (key == VK_ESCAPE) return End(0);
    // Return with no highlight, or with a row that cannot be chosen, ends the menu with 0.
    if (key == VK_RETURN) return End(Choosable(m_highlight) ? m_items[size_t(m_highlight)].id : 0);
    if (key != VK_UP && key != VK_DOWN) return;
    // Steps wrap around and skip rows that cannot be chosen, up to n steps, so a menu with no
    // choosable row cannot loop forever. Down from no highlight lands on row 0.
    for (int step = 0; step < n; ++step) {
      m_highlight = key == VK_DOWN ? (m_highlight + 1 + n) % n : (m_highlight - 1 + n) % n;
      if (Choosable(m_highlight)) break;
    }
    Invalidate();
  }

  std::vector<CMenu::Item> m_items;
  // Receives WM_MEASUREITEM and WM_DRAWITEM for owner-drawn rows; it may be null.
  CWnd* m_owner;
  std::vector<QSize> m_sizes;
  // Stays -1 until a row is pressed or reached with the keys.
  int m_highlight = -1;
  UINT m_result = 0;
  bool m_done = false;
  bool m_ending = false;  // the loop is told to end
  // Points at Run's local loop only while Run is inside it; End exits the loop through this
  // pointer.
  QEventLoop* m_loop = nullptr;
};

// Only painting, left-button and key messages are handled here; everything else goes to CWnd's
// table.
const MessageMap CPopupMenuWnd::messageMap{&CWnd::messageMap,
                                           {
                                               msgmap::Paint<&CPopupMenuWnd::OnPaint>(),
                                               msgmap::LButtonDown<&CPopupMenuWnd::OnLButtonDown>(),
                                               msgmap::LButtonUp<&CPopupMenuWnd::OnLButtonUp>(),
                                               msgmap::KeyDown<&CPopupMenuWnd::OnKeyDown>(),
                                           }};

}  // namespace

// Starting again discards earlier items; AppendMenu and TrackPopupMenu refuse to work until this
// has run.
BOOL CMenu::CreatePopupMenu() {
  m_items.clear();
  m_created = true;
  return TRUE;
}

BOOL CMenu::AppendMenu(UINT flags, UINT id, std::u16string_view text, uintptr_t itemData) {
  if (!m_created) return FALSE;
  m_items.push_back(Item{flags, id, std::u16string(text), itemData});
  return TRUE;
}

UINT CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner) {
  if (!m_created || m_items.empty()) return 0;
  // The popup keeps its own copy of the items.
  CPopupMenuWnd popup(m_items, owner);
  UINT chosen = popup.Run(x, y);
  if (flags & TPM_RETURNCMD) return chosen;
  // WM_COMMAND carries the id in the low word. Without TPM_RETURNCMD, the result is 1 if an item
  // was chosen and 0 if not.
  if (chosen && owner && !(flags & TPM_NONOTIFY)) owner->PostMessage(WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
  return chosen != 0;
}

}  // namespace platform::ui
