/*
 * Makes a static text control act as a link. The message map sends a left-button release to
 * OnClicked, and PreSubclassWindow adds the notify style and the hand cursor. OnChildNotify
 * colours and underlines the text each time the control asks for its colours. A successful open
 * marks the link visited and repaints it, so the next colour request uses the visited colour.
 */
#include "installer/static_link.h"

#include "platform/ui/desktop.h"
#include "platform/ui/feedback.h"

using namespace platform::ui;

const MessageMap CStaticLink::messageMap{&CStatic::messageMap, {msgmap::LButtonUp<&CStaticLink::OnClicked>()}};

void CStaticLink::PreSubclassWindow() {
  // Clicks reach the control only with the notify style.
  if (!(GetStyle() & SS_NOTIFY)) ModifyStyle(0, SS_NOTIFY);
  SetHandCursor(this);
}

// Only the left, centred and right text styles are handled; other colour requests get FALSE. The
// underlined font is made once, from the control's own font, or from 13-high Tahoma when the
// control has none or it cannot be read.
BOOL CStaticLink::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  if (message != WM_CTLCOLOR) return CStatic::OnChildNotify(message, wParam, lParam, result);
  const DWORD type = GetStyle() & SS_TYPEMASK;
  if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT) return FALSE;
  struct Request {
    CDC* dc;
    UINT kind;
  };
  CDC* dc = reinterpret_cast<Request*>(wParam)->dc;
  if (m_font.IsNull()) {
    LOGFONT lf;
    if (CFont* font = GetFont(); !font || !font->GetLogFont(&lf)) {
      lf.lfHeight = 13;
      lf.lfFaceName = u"Tahoma";
    }
    lf.lfUnderline = 1;
    if (m_font.CreateFontIndirect(&lf)) SetFont(&m_font, FALSE);
  }
  dc->SetTextColor(m_bVisited ? m_colorVisited : m_colorUnvisited);
  dc->SetBkMode(TRANSPARENT);
  *result = LRESULT(CBrush::GetStockBrush(HOLLOW_BRUSH));
  return TRUE;
}

void CStaticLink::OnClicked(UINT, CPoint) {
  std::u16string target = m_link.empty() ? GetWindowText() : m_link;
  if (!ShellOpen(target)) {
    // When the open fails, the control beeps and stays unvisited, so its colour does not change.
    MessageBeep(MB_SIMPLEBEEP);
    return;
  }
  m_bVisited = true;
  Invalidate();
}
