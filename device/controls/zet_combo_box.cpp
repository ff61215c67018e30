/*
 * Runs an inline choice control inside the scrolling list. Create sizes it to a run of underscores
 * wide enough for the widest alternative, at the list's line height. Painting shows the current
 * choice and an arrow. A tap selects the control's line and opens an owner-drawn popup menu of the
 * alternatives. Choose then records the pick and reselects the line through "none", so the list's
 * parent hears of it. The control finds its list through its parent window, and line n is matched
 * with control id n + 1.
 */
#include "device/controls/zet_combo_box.h"

#include "device/controls/zet_list_box.h"
#include "device/res/resource_ids.h"
#include "platform/ui/menu.h"

using namespace platform::ui;

namespace {

constexpr COLORREF kBorder = RGB(204, 204, 204);
constexpr COLORREF kField = RGB(213, 230, 254);
constexpr COLORREF kText = RGB(0, 0, 128);
constexpr int kArrowWidth = 7, kArrowHeight = 4;

// The down arrow of every choice control.
CImageList g_imlArrow;

// Null when the control's parent is not a CZetListBox.
CZetListBox* ListOf(CWnd* control) { return dynamic_cast<CZetListBox*>(control->GetParent()); }

}  // namespace

const MessageMap CZetComboBox::messageMap{&CWnd::messageMap,
                                          {
                                              msgmap::Paint<&CZetComboBox::OnPaint>(),
                                              msgmap::LButtonDown<&CZetComboBox::OnLButtonDown>(),
                                              msgmap::DrawItem<&CZetComboBox::OnDrawItem>(),
                                              msgmap::MeasureItem<&CZetComboBox::OnMeasureItem>(),
                                          }};

int CZetComboBox::PlaceholderChars(const std::vector<std::u16string>& choices, CFont* font) {
  CClientDC dc(nullptr);
  CFont* old = dc.SelectObject(font);
  int widest = 0;
  for (const std::u16string& choice : choices) widest = std::max(widest, int(dc.GetTextExtent(choice).cx));
  const int underscore = std::max(1, int(dc.GetTextExtent(u"_").cx));
  dc.SelectObject(old);
  // This is a ceiling division plus two. With the widest choice at 50 pixels and "_" at 6 pixels,
  // (6 + 50 - 1) / 6 = 9, so the result is 11 underscores.
  return (underscore + widest - 1) / underscore + 2;
}

BOOL CZetComboBox::Create(const std::vector<std::u16string>& choices, DWORD style, CPoint origin, CWnd* parent,
                          int id) {
  // The shared arrow list is made by the first control created.
  if (g_imlArrow.IsNull()) g_imlArrow.Create(IDB_ARROW_DOWN, kArrowWidth, 0, RGB(255, 255, 255));
  m_nCurChoice = 0;
  // Choices are appended to any already held, and the current choice starts at the first one.
  m_strChoices.insert(m_strChoices.end(), choices.begin(), choices.end());
  m_pFont = parent->GetFont();
  m_nChars = PlaceholderChars(m_strChoices, m_pFont);
  CClientDC dc(nullptr);
  CFont* old = dc.SelectObject(m_pFont);
  const int underscore = std::max(1, int(dc.GetTextExtent(u"_").cx));
  dc.SelectObject(old);
  auto* list = dynamic_cast<CZetListBox*>(parent);
  // The height is 0 unless the parent is the scrolling list, whose line height the control
  // matches.
  const int height = list ? list->GetLineHeight() : 0;
  // The width is m_nChars underscores, so the control exactly covers the placeholder run in the
  // line.
  return CreateEx(0, WindowClass::Generic, u"", style,
                  CRect(origin.x, origin.y, origin.x + underscore * m_nChars, origin.y + height), parent, id);
}

bool CZetComboBox::GetRowsForDriver(std::vector<DumpRow>* rows, int* selection, int* top) {
  // Each choice is reported with its index. The current choice is the selection, and the first row
  // is always at the top.
  for (size_t i = 0; i < m_strChoices.size(); ++i) rows->push_back({m_strChoices[i], i});
  *selection = m_nCurChoice;
  *top = 0;
  return true;
}

void CZetComboBox::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(r, kBorder);
  r.DeflateRect(1, 1);
  dc.FillSolidRect(r, kField);
  // A choice index outside the list leaves the field blank, though the arrow is still drawn.
  if (m_nCurChoice >= 0 && m_nCurChoice < int(m_strChoices.size())) {
    CFont* old = dc.SelectObject(m_pFont);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(kText);
    dc.DrawText(m_strChoices[size_t(m_nCurChoice)], &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    dc.SelectObject(old);
  }
  const int w = r.Width(), h = r.Height();
  // The arrow's x is taken from the deflated width at the right edge, and it is centred vertically
  // one pixel low.
  g_imlArrow.Draw(&dc, 0, CPoint(w - kArrowWidth, (h - kArrowHeight) / 2 + 1), ILD_TRANSPARENT);
}

// The line is selected first; a chosen alternative selects it again through "none", so
// that the parent hears of the new choice.
void CZetComboBox::OnLButtonDown(UINT, CPoint) { OpenChoices(); }

void CZetComboBox::OpenChoices() {
  CZetListBox* list = ListOf(this);
  const int line = GetDlgCtrlID() - 1;
  // Selecting the line before the menu opens shows which line the menu belongs to.
  if (list) list->SelectItem(line);
  CMenu menu;
  menu.CreatePopupMenu();
  // Menu ids are the index plus one, because TrackPopupMenu with TPM_RETURNCMD returns 0 when
  // nothing is picked.
  for (size_t i = 0; i < m_strChoices.size(); ++i) menu.AppendMenu(MF_OWNERDRAW, UINT(i + 1), m_strChoices[i]);
  CRect r;
  GetWindowRect(&r);
  const HWND self = m_hWnd;
  const UINT chosen =
      menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RETURNCMD | TPM_NONOTIFY, r.left, r.top, this);
  menu.DestroyMenu();
  // The handle is kept from before the modal menu, so nothing is touched if the window was
  // destroyed while the menu was open. A cancelled menu changes nothing.
  if (chosen == 0 || !IsWindowHandle(self)) return;
  Choose(int(chosen) - 1);
}

// The line is selected again through "none", so that its page hears the new choice.
void CZetComboBox::Choose(int n) {
  // An out-of-range n is ignored, so the choice, the painting and the list's selection stay as
  // they were.
  if (n < 0 || size_t(n) >= m_strChoices.size()) return;
  m_nCurChoice = n;
  Invalidate(FALSE);
  if (CZetListBox* list = ListOf(this)) {
    const int line = GetDlgCtrlID() - 1;
    // Passing through -1 makes the selection change even when the line was already selected.
    list->SelectItem(-1);
    list->SelectItem(line);
  }
}

void CZetComboBox::OnMeasureItem(int, MEASUREITEMSTRUCT* mis) {
  // Only menu items are sized here; any other owner-drawn item goes to the default handling.
  if (mis->CtlType != ODT_MENU) return (void)Default();
  CRect r;
  GetClientRect(&r);
  // Each alternative is as wide and as tall as the control itself.
  mis->itemWidth = UINT(r.Width());
  mis->itemHeight = UINT(r.Height());
}

void CZetComboBox::OnDrawItem(int, DRAWITEMSTRUCT* dis) {
  if (dis->CtlType != ODT_MENU) return (void)Default();
  CDC* dc = dis->pDC;
  const bool lit = (dis->itemState & ODS_SELECTED) != 0;
  dc->FillSolidRect(dis->rcItem, lit ? GetSysColor(COLOR_HIGHLIGHT) : RGB(255, 255, 255));
  // Item ids start at 1. Id 0 wraps to a huge index and draws as empty text rather than reading
  // past the choices.
  const size_t index = dis->itemID - 1;
  const std::u16string text = index < m_strChoices.size() ? m_strChoices[index] : std::u16string();
  CRect r = dis->rcItem;
  r.left += 2;
  CFont* old = dc->SelectObject(m_pFont);
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(lit ? RGB(255, 255, 255) : RGB(0, 0, 0));
  dc->DrawText(text, &r, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  dc->SelectObject(old);
}
