#include "device/controls/zet_list_box.h"

#include <algorithm>

#include "device/content/document_access.h"
#include "device/controls/wrap_text.h"
#include "device/controls/zet_combo_box.h"
#include "device/controls/zet_shared.h"

using namespace platform::ui;

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
// The letters that reach highest and lowest in the content's Latin languages: accented
// capitals and descenders.
constexpr char16_t kTallestGlyphs[] = u"8ÀÁÂÇÈÉÊËÌÍÎÏÑÒÓÔÙÚÛÜŸŒgjpqyÿ|";

// The rows of a wrapped text, one after another.
template <class F>
void ForEachRow(std::u16string_view text, F f) {
  for (;;) {
    const size_t newline = text.find(u'\n');
    f(text.substr(0, newline));
    if (newline == std::u16string_view::npos) return;
    text.remove_prefix(newline + 1);
  }
}

}  // namespace

const MessageMap CZetListBox::messageMap{&CWnd::messageMap,
                                         {
                                             msgmap::EraseBkgnd<&CZetListBox::OnEraseBkgnd>(),
                                             msgmap::Paint<&CZetListBox::OnPaint>(),
                                             msgmap::LButtonDown<&CZetListBox::OnLButtonDown>(),
                                             msgmap::LButtonDblClk<&CZetListBox::OnLButtonDblClk>(),
                                             msgmap::KeyDown<&CZetListBox::OnKeyDown>(),
                                             msgmap::Size<&CZetListBox::OnSize>(),
                                             msgmap::VScroll<&CZetListBox::OnVScroll>(),
                                         }};

CZetListBox::CZetListBox() = default;

CZetListBox::~CZetListBox() {
  m_nSel = -1;
  for (auto& choice : m_choiceCtrls) choice->DestroyWindow();
  m_choiceCtrls.clear();
  m_items.clear();
}

// The platform's scroll bar never shows: the list scrolls with its own.
void CZetListBox::PreSubclassWindow() {
  CWnd::PreSubclassWindow();
  ModifyStyle(WS_VSCROLL, 0);
}

int CZetListBox::GetLineHeight() {
  if (m_nLineHeight == 0) {
    // Measured with the list's own font: a row holds the font's cell and every glyph whole,
    // the accents of capitals above it and the descenders below it.
    CClientDC dc(this);
    CFont* old = dc.SelectObject(GetFont());
    const int cell = dc.GetTextHeight();
    const CRect ink = dc.GetTextInkBounds(kTallestGlyphs);
    dc.SelectObject(old);
    m_nTextOffset = std::max(0, -ink.top);
    m_nLineHeight = m_nTextOffset + std::max(cell, ink.bottom);
  }
  return m_nLineHeight;
}

int CZetListBox::AddString(std::u16string_view text) {
  const int index = GetCount();
  Line& line = m_items.emplace_back();
  line.text = text;
  // The alternatives are read into one vector kept between lines: a search fills the list
  // with thousands of lines, most of them sharing a few choice groups.
  std::vector<std::u16string>& choices = m_lineChoices;
  if (ExtractBracketList(line.text, choices, &line.choicePos)) {
    auto group = m_choiceGroups.find(choices);
    if (group == m_choiceGroups.end()) {
      const int chars = CZetComboBox::PlaceholderChars(choices, GetFont());
      group = m_choiceGroups.emplace(choices, chars).first;
    }
    line.group = &*group;
    line.text.insert(size_t(line.choicePos), size_t(group->second), u'_');
  }
  // Every line is a row high at least: a line past the rows in view needs no repaint.
  CRect client;
  GetClientRect(&client);
  if (m_nLineHeight <= 0 || (index - m_nTop) * m_nLineHeight < client.Height()) Invalidate(TRUE);
  return index;
}

void CZetListBox::GetText(int n, std::u16string& out) const {
  out = n >= 0 && n < GetCount() ? m_items[size_t(n)].text : std::u16string();
}

int CZetListBox::GetCount() const { return int(m_items.size()); }

void CZetListBox::ResetContent() {
  if (m_items.empty()) return;
  m_items.clear();
  for (auto& choice : m_choiceCtrls) choice->DestroyWindow();
  m_choiceCtrls.clear();
  m_choiceGroups.clear();
  m_nSel = -1;
  m_nTop = 0;
  if (m_scrollBar.m_hWnd) m_scrollBar.DestroyWindow();
  if (m_hWnd) Invalidate(FALSE);
}

BOOL CZetListBox::SetItemData(int n, uintptr_t value) {
  if (n < 0 || n >= GetCount()) return FALSE;
  m_items[size_t(n)].data = value;
  return TRUE;
}

uintptr_t CZetListBox::GetItemData(int n) const { return n >= 0 && n < GetCount() ? m_items[size_t(n)].data : 0; }

CZetComboBox* CZetListBox::ChoiceOf(int n) const {
  return n >= 0 && n < GetCount() ? m_items[size_t(n)].choice : nullptr;
}

// A line not shown yet has no control: its choice is still the first.
int CZetListBox::GetChoice(int n) const {
  if (n < 0 || n >= GetCount() || !m_items[size_t(n)].group) return -1;
  const CZetComboBox* choice = ChoiceOf(n);
  return choice ? choice->m_nCurChoice : 0;
}

void CZetListBox::CheckWraps() {
  const int width = WrapWidth(this);
  const CFont* font = GetFont();
  const void* handle = font ? font->GetSafeHandle() : nullptr;
  if (width == m_wrapWidth && handle == m_wrapFont) return;
  m_wrapWidth = width;
  m_wrapFont = handle;
  for (Line& line : m_items) {
    line.rowCount = 0;
    line.height = -1;
  }
}

const CZetListBox::Line& CZetListBox::Wrapped(int n) {
  Line& line = m_items[size_t(n)];
  if (line.rowCount > 0) return line;
  line.rows = line.text;
  line.rowCount = WrapTextToWidth(this, line.rows);
  if (line.group) {
    // The row holding the run's last underscore; the control's left edge is the width of
    // that row's text before the run (the control itself may not be made yet).
    const size_t runEnd = size_t(line.choicePos) + size_t(line.group->second);
    size_t consumed = 0;
    int row = 0;
    ForEachRow(line.rows, [&](std::u16string_view text) {
      if (consumed >= runEnd) return;
      if (consumed + text.size() >= runEnd) {
        std::u16string_view before = text.substr(0, runEnd - consumed);
        before.remove_suffix(std::min(before.size(), size_t(line.group->second)));
        CClientDC dc(nullptr);
        CFont* old = dc.SelectObject(GetFont());
        line.choiceX = dc.GetTextExtent(before).cx;
        dc.SelectObject(old);
        line.choiceRow = row;
      }
      consumed += text.size();
      ++row;
    });
  }
  return line;
}

void CZetListBox::MeasureItem(MEASUREITEMSTRUCT* mis) {
  if (int(mis->itemID) < 0 || int(mis->itemID) >= GetCount()) return;
  mis->itemHeight = UINT(Wrapped(int(mis->itemID)).rowCount * GetLineHeight());
}

int CZetListBox::GetItemHeight(int n) {
  Line& line = m_items[size_t(n)];
  if (line.height < 0) {
    MEASUREITEMSTRUCT mis;
    mis.CtlType = ODT_LISTBOX;
    mis.itemID = UINT(n);
    mis.itemHeight = 0;
    MeasureItem(&mis);
    line.height = int(mis.itemHeight);
  }
  return line.height;
}

void CZetListBox::UpdateScrollBar() {
  CRect client;
  GetClientRect(&client);
  // Whether the lines fit is known as soon as they pass the height; the lines below are
  // measured when they are shown.
  CheckWraps();
  int total = 0;
  for (int n = 0; n < GetCount() && total <= client.Height(); ++n) total += GetItemHeight(n);
  if (total <= client.Height()) {
    PositionChoices();
    return;
  }
  if (!m_scrollBar.m_hWnd) {
    const int width = GetSystemMetricsVScrollWidth();
    m_scrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT,
                       CRect(client.right - width, client.top, client.right, client.bottom), this, kScrollBarId);
    // The rows are narrower now.
    CheckWraps();
  }
  PositionChoices();
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  info.nMin = 0;
  info.nMax = GetCount();
  info.nPage = UINT(std::max(0, (client.Height() - 2) / GetLineHeight()));
  info.nPos = 0;
  info.nTrackPos = 0;
  m_scrollBar.SetScrollInfo(&info, TRUE);
}

void CZetListBox::FitHeightToLines() {
  const int h = GetLineHeight();
  if (h <= 0) return;
  CRect r;
  GetWindowRect(&r);
  SetWindowPos(nullptr, 0, 0, r.Width(), h * (r.Height() / h) + 2, SWP_NOMOVE | SWP_NOZORDER);
}

// ---- painting ----

BOOL CZetListBox::OnEraseBkgnd(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  dc->FillSolidRect(r, kWhite);
  return TRUE;
}

void CZetListBox::OnPaint() {
  CPaintDC dc(this);
  PaintLines(&dc);
}

void CZetListBox::PaintLines(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  dc->FillSolidRect(client, kWhite);
  if (m_items.empty()) return;
  CFont* old = dc->SelectObject(GetFont());
  CheckWraps();
  DRAWITEMSTRUCT dis;
  dis.CtlType = ODT_LISTBOX;
  dis.CtlID = UINT(GetDlgCtrlID());
  dis.hwndItem = m_hWnd;
  dis.pDC = dc;
  dis.rcItem = CRect(0, 0, client.Width(), 0);
  for (int n = m_nTop; n < GetCount(); ++n) {
    dis.itemID = UINT(n);
    dis.itemData = m_items[size_t(n)].data;
    dis.rcItem.bottom += GetItemHeight(n);
    // Only whole lines are drawn: no sliver of the next one under the last (a top line
    // taller than the list is drawn all the same, cut at the bottom).
    if (dis.rcItem.bottom > client.bottom && n > m_nTop) break;
    DrawItem(&dis);
    dis.rcItem.top = dis.rcItem.bottom;
  }
  dc->SelectObject(old);
}

void CZetListBox::DrawItem(DRAWITEMSTRUCT* dis) {
  if (int(dis->itemID) < 0 || int(dis->itemID) >= GetCount()) return;
  CDC* dc = dis->pDC;
  const COLORREF oldText = dc->GetTextColor(), oldBack = dc->GetBkColor();
  // The rows go over the line's background, filled at once in the text's back colour.
  const int oldMode = dc->SetBkMode(TRANSPARENT);
  CRect client;
  GetClientRect(&client);
  CRect r = dis->rcItem;
  r.right = std::min(r.right, client.right);
  if (int(dis->itemID) == m_nSel) {
    dc->SetTextColor(GetSysColor(COLOR_HIGHLIGHTTEXT));
    dc->SetBkColor(kSelectionColour);
    dc->FillSolidRect(r, kSelectionColour);
  } else {
    dc->FillSolidRect(r, oldBack);
  }
  r.left += 1;
  GetLineHeight();
  r.top += m_nTextOffset;
  ForEachRow(Wrapped(int(dis->itemID)).rows, [&](std::u16string_view row) {
    // The row's rectangle starts at its cell; the accents above it are the row's own.
    dc->DrawText(row, &r, DT_NOCLIP);
    r.OffsetRect(0, m_nLineHeight);
  });
  dc->SetTextColor(oldText);
  dc->SetBkColor(oldBack);
  dc->SetBkMode(oldMode);
}

// ---- hit tests and selection ----

int CZetListBox::ItemFromPoint(CPoint pt, BOOL& outside) {
  CRect client;
  GetClientRect(&client);
  outside = TRUE;
  if (!client.PtInRect(pt)) return -1;
  int sum = 0;
  for (int n = m_nTop; n < GetCount(); ++n) {
    sum += GetItemHeight(n);
    if (sum > pt.y) {
      outside = FALSE;
      return n;
    }
  }
  return -1;
}

int CZetListBox::GetItemRect(int n, CRect* r) {
  GetClientRect(r);
  if (n < m_nTop) {
    r->bottom = r->top;
    return 0;
  }
  int sum = 0;
  for (int k = m_nTop; k < GetCount(); ++k) {
    if (k == n) {
      r->top = sum;
      r->bottom = sum + GetItemHeight(k);
      return 0;
    }
    sum += GetItemHeight(k);
  }
  r->bottom = r->top;
  return -1;
}

void CZetListBox::Notify(UINT code) {
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(), int(code)), LPARAM(m_hWnd));
}

void CZetListBox::SelectItem(int n) {
  if (n == m_nSel) return;
  CRect r;
  if (GetItemRect(m_nSel, &r) == 0) InvalidateRect(&r, FALSE);
  m_nSel = n;
  if (GetItemRect(n, &r) == 0) InvalidateRect(&r, FALSE);
  UpdateWindow();
  Notify(LBN_SELCHANGE);
}

void CZetListBox::OnLButtonDown(UINT, CPoint point) {
  Default();
  BOOL outside = TRUE;
  const int n = ItemFromPoint(point, outside);
  if (!outside) SelectItem(n);
}

void CZetListBox::OnLButtonDblClk(UINT, CPoint) {
  if (m_nSel < 0) return (void)Default();
  Notify(LBN_DBLCLK);
}

// Up and Down move by a line, Page Up and Page Down by a page, Home and End to the ends;
// Left and Right change the selected line's choice, Space opens its popup.
void CZetListBox::OnKeyDown(UINT key, UINT, UINT) {
  const int count = GetCount();
  int target = -1;
  switch (key) {
    case VK_UP: target = m_nSel - 1; break;
    case VK_DOWN: target = m_nSel + 1; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    case VK_PRIOR:
    case VK_NEXT: {
      // A page is the lines in view from the top one; the selection goes a page's worth.
      const int page = std::max(1, GetBottomIndex() - m_nTop);
      target = key == VK_NEXT ? std::min(count - 1, std::max(m_nSel, 0) + page) : std::max(0, m_nSel - page);
      break;
    }
    case VK_LEFT:
    case VK_RIGHT:
    case VK_SPACE:
      if (CZetComboBox* choice = ChoiceOf(m_nSel)) {
        if (key == VK_SPACE)
          choice->OpenChoices();
        else
          choice->Choose(choice->m_nCurChoice + (key == VK_RIGHT ? 1 : -1));
        return;
      }
      return (void)Default();
    default: return (void)Default();
  }
  if (count == 0 || target < 0 || target >= count || target == m_nSel) return;
  SelectItem(target);
  EnsureVisible(target);
}

// ---- scrolling ----

int CZetListBox::GetBottomIndex() {
  CRect client;
  GetClientRect(&client);
  int sum = 0;
  for (int n = m_nTop; n < GetCount(); ++n) {
    sum += GetItemHeight(n);
    if (sum >= client.Height()) return n;
  }
  return GetCount() - 1;
}

void CZetListBox::SetScrollPosition() {
  if (m_scrollBar.m_hWnd) m_scrollBar.SetScrollPos(m_nTop, TRUE);
}

void CZetListBox::Scrolled() {
  Invalidate(FALSE);
  PositionChoices();
}

void CZetListBox::SetTopIndex(int n) {
  m_nTop = n;
  Scrolled();
}

BOOL CZetListBox::EnsureVisible(int n) {
  if (n >= GetCount()) return FALSE;
  if (n < m_nTop) {
    SetTopIndex(n);
    SetScrollPosition();
    return TRUE;
  }
  CRect client;
  GetClientRect(&client);
  const int top = m_nTop;
  while (m_nTop < GetCount()) {
    int sum = 0;
    for (int k = m_nTop; k <= n; ++k) sum += GetItemHeight(k);
    if (sum <= client.Height()) break;
    ++m_nTop;
    SetScrollPosition();
  }
  if (m_nTop != top) Scrolled();
  return TRUE;
}

void CZetListBox::OnVScroll(UINT code, UINT position, CScrollBar* bar) {
  if (!bar || bar->m_hWnd != m_scrollBar.m_hWnd) return;
  const int count = GetCount();
  switch (code) {
    case SB_LINEUP:
      if (m_nTop < 1) return;
      --m_nTop;
      SetScrollPosition();
      if (m_nSel >= GetBottomIndex()) SelectItem(m_nSel - 1);
      break;
    case SB_LINEDOWN:
      if (m_nTop < 0 || GetBottomIndex() >= count - 1) return;
      ++m_nTop;
      SetScrollPosition();
      if (m_nSel < m_nTop) SelectItem(m_nTop);
      break;
    case SB_PAGEUP: {
      if (m_nTop < 1) return;
      const int target = m_nTop - 1;
      while (GetBottomIndex() > target && m_nTop > 0) --m_nTop;
      SetScrollPosition();
      SelectItem(m_nTop);
      break;
    }
    case SB_PAGEDOWN: {
      const int bottom = GetBottomIndex();
      if (m_nTop < 0 || bottom >= count - 1) return;
      m_nTop = bottom + 1;
      SetScrollPosition();
      SelectItem(m_nTop);
      break;
    }
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
      m_nTop = int(position);
      SCROLLINFO info;
      m_scrollBar.GetScrollInfo(&info, SIF_RANGE | SIF_PAGE);
      if (m_nTop + int(info.nPage) >= info.nMax) {
        while (GetBottomIndex() < count - 1 && m_nTop != count - 1) ++m_nTop;
        const int last = count > 0 ? GetItemHeight(count - 1) : 0;
        if (m_nLineHeight > 0 && last > m_nLineHeight) m_nTop += last / m_nLineHeight - 1;
        m_nTop = std::min(m_nTop, count - 1);
      }
      SetScrollPosition();
      if (code == SB_THUMBPOSITION) SelectItem(m_nTop);
      break;
    }
    default: return;
  }
  Scrolled();
}

void CZetListBox::OnSize(UINT, int cx, int cy) {
  Default();
  if (!m_scrollBar.m_hWnd) return;
  CRect bar;
  m_scrollBar.GetWindowRect(&bar);
  m_scrollBar.MoveWindow(cx - bar.Width(), 0, bar.Width(), cy, TRUE);
  PositionChoices();
}

void CZetListBox::PositionChoices() {
  // The choices of the lines in view are made if need be, moved and shown; those of the
  // other lines are hidden afterwards, so that each window is changed once and none stays
  // over rows it no longer belongs to.
  CheckWraps();
  CRect client;
  GetClientRect(&client);
  const int first = std::max(m_nTop, 0);
  int end = first;
  for (int y = 0; end < GetCount() && y < client.Height(); ++end) {
    // As painted: whole lines only, the top line always.
    if (end > first && y + GetItemHeight(end) > client.Height()) break;
    Line& line = m_items[size_t(end)];
    if (line.group && !line.choice) {
      auto made = std::make_unique<CZetComboBox>();
      made->m_nPos = line.choicePos;
      made->Create(line.group->first, WS_CHILD, CPoint(0, 0), this, end + 1);
      line.choice = made.get();
      m_choiceCtrls.push_back(std::move(made));
    }
    if (line.choice) {
      Wrapped(end);
      line.choice->SetWindowPos(nullptr, line.choiceX, y + m_nLineHeight * line.choiceRow, 0, 0,
                                SWP_NOSIZE | SWP_NOZORDER);
      line.choice->ShowWindow(SW_SHOWNA);
    }
    y += GetItemHeight(end);
  }
  for (auto& choice : m_choiceCtrls) {
    const int n = choice->GetDlgCtrlID() - 1;
    // The control's own visibility: the list may itself be hidden yet.
    if ((n < first || n >= end) && (choice->GetStyle() & WS_VISIBLE)) choice->ShowWindow(SW_HIDE);
  }
}

// ---- the driver ----

bool CZetListBox::GetRowsForDriver(std::vector<DumpRow>* rows, int* selection, int* top) {
  for (int n = 0; n < GetCount(); ++n) {
    const Line& line = m_items[size_t(n)];
    DumpRow row{line.text, line.data, {}};
    if (const int chosen = GetChoice(n); line.group && size_t(chosen) < line.group->first.size())
      row.choice = line.group->first[size_t(chosen)];
    rows->push_back(std::move(row));
  }
  *selection = m_nSel;
  *top = m_nTop;
  return true;
}

bool CZetListBox::SelectRowForDriver(int row) {
  if (row < 0 || row >= GetCount()) return false;
  SelectItem(row);
  EnsureVisible(row);
  return true;
}
