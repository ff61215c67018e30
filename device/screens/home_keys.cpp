// The home screen without a pointer: the arrows and Tab move a mark between the category
// buttons and the tools of the command bar, Return opens what is marked.
#include <cstdlib>

#include "device/res/resource_ids.h"
#include "device/screens/home_screen.h"

using namespace platform::ui;

std::vector<CDlgAccueil::KeyPlace> CDlgAccueil::KeyPlaces() {
  std::vector<KeyPlace> places;
  for (int i = 0; i < kCategoryCount; ++i) {
    CZetButton& button = m_btnCategory[size_t(i)];
    if (!button.IsWindowVisible() || !button.IsWindowEnabled()) continue;
    CRect r;
    button.GetWindowRect(&r);
    places.push_back({UINT(IDC_CATEGORY_FIRST + i), r});
  }
  for (int i = 0; i < m_barCommands.GetCount(); ++i) {
    const UINT id = m_barCommands.GetItemID(i);
    if (id == 0 || m_barCommands.IsButtonHidden(id) || !m_barCommands.IsButtonEnabled(id)) continue;
    CRect r;
    m_barCommands.GetItemRect(i, &r);
    m_barCommands.ClientToScreen(&r);
    places.push_back({id, r});
  }
  return places;
}

void CDlgAccueil::MarkKeyPlace(UINT id) {
  for (int i = 0; i < kCategoryCount; ++i) m_btnCategory[size_t(i)].SetKeyMark(UINT(IDC_CATEGORY_FIRST + i) == id);
  for (int i = 0; i < m_barCommands.GetCount(); ++i)
    if (const UINT tool = m_barCommands.GetItemID(i); tool != 0) m_barCommands.PressButton(tool, tool == id);
  m_nKeyPlace = id;
}

// Tab and Right go to the next place (Left back), wrapping round; Down and Up to the nearest
// place in the row below or above.
void CDlgAccueil::OnKeyDown(UINT key, UINT, UINT) {
  const std::vector<KeyPlace> places = KeyPlaces();
  if (places.empty()) return;
  int at = -1;
  for (size_t n = 0; n < places.size(); ++n)
    if (places[n].id == m_nKeyPlace) at = int(n);
  const int count = int(places.size());
  if (at < 0) return MarkKeyPlace(places.front().id);
  switch (key) {
    case VK_TAB:
    case VK_RIGHT: return MarkKeyPlace(places[size_t((at + 1) % count)].id);
    case VK_LEFT: return MarkKeyPlace(places[size_t((at + count - 1) % count)].id);
    case VK_DOWN:
    case VK_UP: {
      const CRect& from = places[size_t(at)].rect;
      const int x = (from.left + from.right) / 2;
      int best = -1, bestRows = 0, bestColumns = 0;
      for (int n = 0; n < count; ++n) {
        const CRect& r = places[size_t(n)].rect;
        const int rows = key == VK_DOWN ? r.top - from.bottom : from.top - r.bottom;
        if (rows < -2) continue;  // not below (above)
        const int columns = std::abs((r.left + r.right) / 2 - x);
        if (best < 0 || rows < bestRows - 2 || (std::abs(rows - bestRows) <= 2 && columns < bestColumns)) {
          best = n;
          bestRows = rows;
          bestColumns = columns;
        }
      }
      if (best >= 0) MarkKeyPlace(places[size_t(best)].id);
      return;
    }
    default: Default();
  }
}

// Return opens the marked category or tool.
void CDlgAccueil::OnOK() {
  if (m_nKeyPlace == 0) return;
  for (const KeyPlace& place : KeyPlaces())
    if (place.id == m_nKeyPlace) SendMessage(WM_COMMAND, MAKEWPARAM(int(place.id), 0), 0);
}
