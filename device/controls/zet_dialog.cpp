/*
 * Supplies full-screen dialog pages with their own caption strip. In OnInitDialog the template's
 * controls are moved down by the strip's height and stripped of tab stops. The strip is then
 * created, and the page covers the whole screen with its top raised by the strip's height. Each
 * later activation repeats the tab-stop removal and the full-screen placement. The strip paints
 * the parent's icon and a fitted title, and its OK image button closes the parent. OnCtlColor and
 * OnEraseBkgnd paint the shared background behind the page and its static controls.
 */
#include "device/controls/zet_dialog.h"

#include <algorithm>

#include "device/app/app_labels.h"
#include "device/controls/zet_shared.h"
#include "device/res/resource_ids.h"
#include "platform/core/text.h"
#include "platform/ui/feedback.h"
#include "platform/ui/shell.h"

using namespace platform::ui;

// ---- caption strip ----

const MessageMap CCaptionBar::messageMap{&CWnd::messageMap,
                                         {
                                             msgmap::Paint<&CCaptionBar::OnPaint>(),
                                             msgmap::Command<&CCaptionBar::OnClose>(IDOK),
                                         }};

std::u16string FitCaption(CDC& dc, const std::u16string& title, int width) {
  // A title that fits is returned whole. Otherwise the role keeps its colon, and everything before
  // the last colon is the subject. With no colon the role is empty and the whole title is the
  // subject.
  if (dc.GetTextExtent(title).cx <= width) return title;
  const size_t colon = title.rfind(u':');
  const std::u16string role = colon == std::u16string::npos ? std::u16string() : title.substr(colon);
  const std::u16string subject = title.substr(0, colon == std::u16string::npos ? title.size() : colon);
  // The longest start of the subject that fits with the ellipsis and the role.
  size_t fits = 0, tooLong = subject.size() + 1;
  // The search keeps two bounds: a prefix of length "fits" fits, and one of length "tooLong" does
  // not (size + 1 stands for too long). For a 10-character subject the middles tried start at 5,
  // then move to 8 or 2, and so on, until the bounds meet.
  while (tooLong - fits > 1) {
    const size_t middle = (fits + tooLong) / 2;
    if (dc.GetTextExtent(subject.substr(0, middle) + u"\u2026" + role).cx <= width)
      fits = middle;
    else
      tooLong = middle;
  }
  // Trailing spaces are trimmed before the ellipsis. When not even one character fits, the result
  // is just the ellipsis and the role, which may still be wider than the width.
  return platform::TrimRight(subject.substr(0, fits)) + u"\u2026" + role;
}

BOOL CCaptionBar::Create(CWnd* parent) {
  CRect client;
  parent->GetClientRect(&client);
  const int w = client.Width();
  // The strip spans the parent's client width at kCaptionHeight, and its OK button is a 22-pixel
  // square at the right.
  if (!CreateEx(0, WindowClass::Generic, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, w, kCaptionHeight), parent, -1))
    return FALSE;
  m_btnClose.Create(u"OK", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(w - 24, 2, w - 2, 24), this, IDOK);
  m_btnClose.LoadBitmaps(IDB_CAPTION_OK, IDB_CAPTION_OK_PRESSED);
  return TRUE;
}

void CCaptionBar::SetFont(CFont* font, BOOL redraw) {
  m_pFont = font;
  // The font is only stored and used at the next paint, and it is not owned.
  if (redraw) Invalidate(FALSE);
}

void CCaptionBar::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(r, GetSysColor(COLOR_ACTIVECAPTION));
  CWnd* parent = GetParent();
  if (!parent) return;
  // The icon is square and centred vertically at a 16-pixel size, and the title starts one
  // strip-height in.
  if (HICON icon = reinterpret_cast<HICON>(parent->SendMessage(WM_GETICON, ICON_SMALL))) {
    int d = (r.Height() - 16) / 2;
    dc.DrawIcon(d, d, icon);
  }
  CRect text = r;
  text.left += r.Height();
  // The title ends before the OK button.
  CRect button;
  m_btnClose.GetWindowRect(&button);
  ScreenToClient(&button);
  // The button's screen rectangle is converted to strip coordinates so the title stops 2 pixels
  // short of it.
  text.right = std::min(text.right, button.left - 2);
  CFont* old = dc.SelectObject(m_pFont);
  dc.SetTextColor(GetSysColor(COLOR_CAPTIONTEXT));
  dc.SetBkMode(TRANSPARENT);
  dc.DrawText(FitCaption(dc, parent->GetWindowText(), text.Width()), &text,
              DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  dc.SelectObject(old);
}

// The platform's dialog handling turns WM_CLOSE into the dialog's cancel.
void CCaptionBar::OnClose() {
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_CLOSE);
}

// ---- dialog base ----

const MessageMap CZetDialog::messageMap{&CDialog::messageMap,
                                        {
                                            msgmap::EraseBkgnd<&CZetDialog::OnEraseBkgnd>(),
                                            msgmap::CtlColor<&CZetDialog::OnCtlColor>(),
                                            msgmap::LButtonDown<&CZetDialog::OnLButtonDown>(),
                                            msgmap::Activate<&CZetDialog::OnActivate>(),
                                        }};

CZetDialog::CZetDialog(UINT templateId, CWnd* parent) : CDialog(templateId, parent) {}

void CZetDialog::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  // Subclassing happens only for buttons the template has. That runs
  // CZetButton::PreSubclassWindow, which assigns the OK and Cancel pictures.
  if (GetDlgItem(IDOK)) DDX_Control(dx, IDOK, m_btnOK);
  if (GetDlgItem(IDCANCEL)) DDX_Control(dx, IDCANCEL, m_btnCancel);
}

void CZetDialog::RemoveTabStops() {
  // Tab stops are removed from every child, including any child created after the page was set up.
  for (CWnd* child : GetChildren())
    if (child->GetStyle() & WS_TABSTOP) child->ModifyStyle(WS_TABSTOP, 0);
}

void CZetDialog::TakeWholeScreen() {
  ShowMenuBar(this, false);
  SetForegroundWindow(this);
  SHFullScreen(this, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON);
}

BOOL CZetDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  // Every control goes below the caption strip.
  for (CWnd* child : GetChildren()) {
    if (child->GetStyle() & WS_TABSTOP) child->ModifyStyle(WS_TABSTOP, 0);
    CRect r;
    child->GetWindowRect(&r);
    ScreenToClient(&r);
    r.OffsetRect(0, kCaptionHeight);
    child->MoveWindow(r, TRUE);
  }
  m_wndCaption.Create(this);
  SHINITDLGINFO info;
  info.dwMask = SHIDIM_FLAGS;
  info.hDlg = this;
  info.dwFlags = SHIDIF_FULLSCREENNOMENUBAR;
  SHInitDialog(&info);
  TakeWholeScreen();
  CRect area = GetWorkArea();
  // Raising the top by the strip's height places the window above the work area by that much.
  area.top -= kCaptionHeight;
  MoveWindow(area, TRUE);
  // The shared fonts must exist before the bold font is handed to the strip.
  CreateSharedFonts();
  m_wndCaption.SetFont(&g_fontBold, TRUE);
  return TRUE;
}

void CZetDialog::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CDialog::OnActivate(state, other, minimized);
  // Deactivation only gets the base handling.
  if (state == WA_INACTIVE) return;
  RemoveTabStops();
  CRect area = GetWorkArea();
  area.top -= kCaptionHeight;
  // The input panel is lowered each time the page becomes active again.
  SHSipPreference(this, SIP_DOWN);
  TakeWholeScreen();
  MoveWindow(area, TRUE);
}

void CZetDialog::SetDialogTexts(std::u16string_view text, BOOL translate) {
  CFont* bold = BoldFontOfOrigin();
  m_wndCaption.SetFont(bold, TRUE);
  std::u16string title;
  // A translated title is looked up in the current language's vocabulary.
  if (translate)
    AppLabel(g_nOrigin, text, title);
  else
    title = std::u16string(text);
  SetWindowText(title);
  // The strip is repainted because it draws the parent's window text.
  m_wndCaption.Invalidate(FALSE);
  std::u16string label;
  if (CWnd* ok = GetDlgItem(IDOK)) {
    // OK and Cancel get the vocabulary labels "ok" and "abandon" in the bold font of the current
    // language.
    AppLabel(g_nOrigin, u"ok", label);
    ok->SetWindowText(label);
    ok->SetFont(bold, TRUE);
  }
  if (CWnd* cancel = GetDlgItem(IDCANCEL)) {
    AppLabel(g_nOrigin, u"abandon", label);
    cancel->SetWindowText(label);
    cancel->SetFont(bold, TRUE);
  }
}

void CZetDialog::BeepOnMessage(std::u16string_view text) {
  // An empty message, or a dialog that is not visible, stays silent.
  if (!text.empty() && IsWindowVisible()) MessageBeep(MB_ICONASTERISK_BEEP);
}

BOOL CZetDialog::OnEraseBkgnd(CDC* dc) {
  // The shared background brush is created on demand before the fill. Returning TRUE marks the
  // background as erased.
  CreateBackgroundBrush();
  CRect r;
  GetClientRect(&r);
  FillBackground(dc, r);
  return TRUE;
}

CBrush* CZetDialog::OnCtlColor(CDC* dc, CWnd* control, UINT kind) {
  CRect r;
  control->GetWindowRect(&r);
  // The brush origin is offset by the control's screen position, so the tiled background continues
  // across controls instead of restarting at each control's corner.
  dc->SetBrushOrg(-r.left, -r.top);
  CBrush* brush = CDialog::OnCtlColor(dc, control, kind);
  bool transparentButton = kind == CTLCOLOR_BTN && (control->GetStyle() & BS_TRANSPARENT_FACE);
  if (kind == CTLCOLOR_STATIC || transparentButton) {
    dc->SetBkMode(TRANSPARENT);
    // Static controls, and buttons styled with a transparent face, draw their text over the
    // background brush. When that brush is not yet made, the result is null.
    return g_brushBackground.IsNull() ? nullptr : &g_brushBackground;
  }
  return brush;
}

// A tap on the dialog's own surface takes the focus from any control.
void CZetDialog::OnLButtonDown(UINT, CPoint) { SetFocus(); }
