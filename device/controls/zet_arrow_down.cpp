/*
 * Draws a small arrow button beside an edit and turns a tap on it into a keypad toggle for the
 * edit. One image list, reached through ArrowDownImages, holds the arrow picture for every button.
 * A press sinks the drawn edge and captures the pointer. The release posts WM_KEYPAD_KEY with -1
 * to the owner, but only when it lands inside the button.
 */
#include "device/controls/zet_arrow_down.h"

#include "device/controls/zet_clavier.h"
#include "device/res/resource_ids.h"

using namespace platform::ui;

CImageList& ArrowDownImages() {
  // Made on first use and kept for the program's life. The constructor calls this so the list
  // exists before the first paint.
  static CImageList images;
  if (images.IsNull()) images.Create(IDB_ARROW_DOWN, 7, 0, RGB(255, 255, 255));
  return images;
}

const MessageMap CZetArrowDown::messageMap{&CStatic::messageMap,
                                           {
                                               msgmap::Paint<&CZetArrowDown::OnPaint>(),
                                               msgmap::LButtonDown<&CZetArrowDown::OnLButtonDown>(),
                                               msgmap::LButtonUp<&CZetArrowDown::OnLButtonUp>(),
                                           }};

CZetArrowDown::CZetArrowDown() { ArrowDownImages(); }

BOOL CZetArrowDown::Create(DWORD style, const CRect& rect, CWnd* parent, CWnd* owner, int id) {
  if (!CStatic::Create(u"", style | SS_NOTIFY, rect, parent, id)) return FALSE;
  SetOwner(owner);
  return TRUE;
}

void CZetArrowDown::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  // The face reaches under the edit's frame on the left.
  r.left -= 2;
  CBrush face(GetSysColor(COLOR_BTNFACE));
  CBrush* oldBrush = dc.SelectObject(&face);
  dc.Rectangle(r);
  dc.SelectObject(oldBrush);
  r.left += 2;
  r.DeflateRect(1, 1);
  // The arrow is centred in the deflated face. For a 16 x 20 client the face is 14 x 18, so the 7
  // x 4 arrow goes to x = (14-7)/2+1 = 4 and y = (18-4)/2+2 = 9.
  ArrowDownImages().Draw(&dc, 0, CPoint((r.Width() - 7) / 2 + 1, (r.Height() - 4) / 2 + 2), ILD_TRANSPARENT);
  dc.DrawEdge(&r, m_bPressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
}

void CZetArrowDown::OnLButtonDown(UINT, CPoint) {
  m_bPressed = true;
  Invalidate(FALSE);
  // Capture sends the button-up here even when the pointer has left the button.
  SetCapture();
}

void CZetArrowDown::OnLButtonUp(UINT, CPoint point) {
  m_bPressed = false;
  Invalidate(FALSE);
  ReleaseCapture();
  CRect r;
  GetClientRect(&r);
  // A release outside the client area only restores the raised face, so dragging off the button
  // cancels the tap.
  if (r.PtInRect(point))
    if (CWnd* owner = GetOwner()) owner->PostMessage(WM_KEYPAD_KEY, WPARAM(-1), 0);
}
