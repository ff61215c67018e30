/*
 * Paints owner-drawn push buttons. PreSubclassWindow forces BS_OWNERDRAW and gives the template's
 * OK and Cancel their shared pictures. DrawItem then paints the face, the 3-D frame, the picture
 * and caption centred as one block, and the keyboard mark. The shared picture list is created once
 * and used whenever a button has no list of its own.
 */
#include "device/controls/zet_button.h"

#include "device/controls/zet_shared.h"
#include "device/res/resource_ids.h"

using namespace platform::ui;

CImageList& SharedButtonImages() {
  static CImageList images;
  if (images.IsNull()) images.Create(IDB_BUTTONS, 16, 0, RGB(192, 192, 192));
  return images;
}

void CZetButton::PreSubclassWindow() {
  // The style is set before the base subclassing, so every later paint comes through DrawItem.
  ModifyStyle(0, BS_OWNERDRAW);
  CButton::PreSubclassWindow();
  int id = GetDlgCtrlID();
  if (id == IDOK) m_nImage = 0;
  if (id == IDCANCEL) m_nImage = 1;
  // OK and Cancel show nothing when disabled, because a negative index is never drawn.
  if (id == IDOK || id == IDCANCEL) m_nImageDisabled = -1;
}

void CZetButton::DrawItem(DRAWITEMSTRUCT* dis) {
  CDC* dc = dis->pDC;
  CRect r = dis->rcItem;
  r.DeflateRect(1, 1);
  const int w = r.Width(), h = r.Height();
  const COLORREF grey = RGB(128, 128, 128), white = RGB(255, 255, 255);
  auto fillFace = [&] {
    // The default COLORREF(-1) reads as -1 here, so the face falls back to the application
    // background.
    if (int(m_crBack) > 0)
      dc->FillSolidRect(r, m_crBack);
    else
      FillBackground(dc, r);
  };
  // When pressed, the face loses a pixel at the top left, and the frame's light and dark sides
  // swap. The content is shifted one pixel down and right so it appears to sink.
  if (dis->itemState & ODS_SELECTED) {
    r.left += 1;
    r.top += 1;
    fillFace();
    dc->Draw3dRect(r, grey, white);
    r.OffsetRect(1, 1);
  } else {
    fillFace();
    dc->Draw3dRect(r, white, grey);
  }

  CFont* oldFont = dc->SelectObject(GetFont());
  CImageList& shared = SharedButtonImages();
  std::u16string caption = GetWindowText();
  int tw = dc->GetTextExtent(caption).cx;
  if (m_nImage >= 0) {
    int x, y;
    CImageList* list = m_pImageList ? m_pImageList : &shared;
    if (m_pImageList) {
      CSize is = m_pImageList->GetImageSize();
      x = r.left + (w - is.cx) / 2;
      y = r.top + (h - is.cy) / 2;
    } else {
      // A shared 16-pixel picture plus a 4-pixel gap is counted into the text width, so picture
      // and caption are centred together. For w = 100 and a 40-pixel caption, tw = 60 and the
      // picture starts 20 pixels in.
      tw += 20;
      x = r.left + (w - tw) / 2;
      y = r.top + (h - 16) / 2;
    }
    int index = IsWindowEnabled() ? m_nImage : m_nImageDisabled;
    if (index >= 0) list->Draw(dc, index, CPoint(x, y), ILD_TRANSPARENT);
  }
  // The caption starts 20 pixels past the block's start when there is a picture, which leaves room
  // for it.
  int left = (r.right - tw - r.left) / 2 + (m_nImage >= 0 ? 20 : 0);
  CRect text(left, r.top, r.right, r.bottom);
  const UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOCLIP;
  COLORREF oldColour = dc->GetTextColor();
  int oldMode = dc->SetBkMode(TRANSPARENT);
  // The disabled caption is drawn grey, then white one pixel down and right, which gives the
  // embossed look.
  if (dis->itemState & ODS_DISABLED) {
    dc->SetTextColor(grey);
    dc->DrawText(caption, text, format);
    text.OffsetRect(1, 1);
    dc->SetTextColor(white);
    dc->DrawText(caption, text, format);
  } else {
    dc->SetTextColor(m_crText);
    dc->DrawText(caption, text, format);
  }
  dc->SetBkMode(oldMode);
  dc->SetTextColor(oldColour);
  dc->SelectObject(oldFont);
  // The mark is two one-pixel frames on the full item rectangle, drawn after the content so
  // nothing covers it.
  if (m_bKeyMark) {
    CBrush mark(kSelectionColour);
    CRect frame = dis->rcItem;
    dc->FrameRect(frame, &mark);
    frame.DeflateRect(1, 1);
    dc->FrameRect(frame, &mark);
  }
}

void CZetButton::SetKeyMark(bool mark) {
  // An unchanged mark causes no repaint.
  if (m_bKeyMark == mark) return;
  m_bKeyMark = mark;
  Invalidate(FALSE);
}
