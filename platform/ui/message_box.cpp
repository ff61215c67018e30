// Message boxes on the handheld's screen: a caption, an icon, the text and the buttons of
// the requested kind, modal above the active window.
#include "platform/ui/message_box.h"

#include "platform/core/message_box.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/feedback.h"
#include "platform/ui/gdi_data.h"
#include "platform/ui/shell.h"
#include "platform/ui/window_record.h"

namespace platform::ui {

namespace {

// The template is registered under this id, and the dialog is built from it.
constexpr UINT kTemplateId = 0x7F00;
// Height of the caption bar that OnPaint draws; the icon and the text begin 10 pixels below it.
constexpr int kCaption = 20;
constexpr int kButtonWidth = 60;
constexpr int kButtonHeight = 22;
constexpr int kButtonGap = 8;
constexpr int kButtonPadding = 16;  // beside a label, inside its button
// The narrowest the box can be; a box exactly this wide leaves 10 pixels on each side of the
// screen.
constexpr int kBoxWidth = kScreenWidth - 20;

// Shared by every box and read whenever a label is needed, so a change applies from the next box
// on.
ButtonLanguage g_buttonLanguage = ButtonLanguage::French;

// The buttons' labels: OK, Cancel, Abort, Retry, Ignore, Yes, No (ids 1 to 7) in the three
// languages.
std::u16string_view ButtonText(int id) {
  static constexpr std::u16string_view kLabels[3][7] = {
      {u"OK", u"Annuler", u"Abandonner", u"Réessayer", u"Ignorer", u"Oui", u"Non"},
      {u"OK", u"Cancel", u"Abort", u"Retry", u"Ignore", u"Yes", u"No"},
      {u"确定", u"取消", u"中止", u"重试", u"忽略", u"是", u"否"},
  };
  // The row is the ButtonLanguage value and the column is id - IDOK; ids outside IDOK..IDNO get an
  // empty label.
  if (id < IDOK || id > IDNO) return {};
  return kLabels[size_t(g_buttonLanguage)][size_t(id - IDOK)];
}

const DialogTemplate& Template() {
  // A bordered popup with an empty caption and no controls; Layout adds the text and buttons and
  // sets the final size.
  static const DialogTemplate t{kTemplateId, 127, 60, WS_POPUP | WS_BORDER, u"", u"Tahoma", 13, {}};
  return t;
}

// A modal box. OnInitDialog picks the buttons from the type bits, Layout creates the text and
// buttons and sizes the window, and OnButton, OnOK and OnCancel end it with a button id.
class CMessageBoxDlg : public CDialog {
 public:
  CMessageBoxDlg(std::u16string_view text, std::u16string_view caption, UINT flags, CWnd* owner)
      : CDialog(kTemplateId, owner), m_text(text), m_caption(caption.empty() ? u"Kalimo" : caption), m_flags(flags) {}

  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    SetWindowText(m_caption);
    // Any type not listed here, MB_OK included, gives a single OK button.
    UINT type = m_flags & platform::MB_TYPEMASK;
    switch (type) {
      case platform::MB_OKCANCEL: m_buttons = {IDOK, IDCANCEL}; break;
      case platform::MB_ABORTRETRYIGNORE: m_buttons = {IDABORT, IDRETRY, IDIGNORE}; break;
      case platform::MB_YESNOCANCEL: m_buttons = {IDYES, IDNO, IDCANCEL}; break;
      case platform::MB_YESNO: m_buttons = {IDYES, IDNO}; break;
      case platform::MB_RETRYCANCEL: m_buttons = {IDRETRY, IDCANCEL}; break;
      default: m_buttons = {IDOK}; break;
    }
    Layout();
    int icon = int(m_flags & platform::MB_ICONMASK);
    // The icon bits choose the sound; with no icon, MB_OK_BEEP is used.
    MessageBeep(icon ? UINT(icon) : MB_OK_BEEP);
    return TRUE;
  }

  // Enter ends the box with whichever button DefaultMessageBoxButton picks from the flags.
  void OnOK() override { EndDialog(platform::DefaultMessageBoxButton(m_flags)); }
  // Escape gives IDCANCEL when the box has a Cancel button, or the only button of a one-button
  // box; with Yes/No it does nothing.
  void OnCancel() override {
    for (int id : m_buttons)
      if (id == IDCANCEL) EndDialog(IDCANCEL);
    if (m_buttons.size() == 1) EndDialog(m_buttons.front());
  }

  const MessageMap* GetMessageMap() const override { return &messageMap; }
  static const MessageMap messageMap;

 private:
  // Ids IDOK..IDNO arrive here through CommandRange. A button that belongs to this box ends it
  // with its own id; IDOK and IDCANCEL otherwise go through OnOK and OnCancel.
  void OnButton(UINT id) {
    if (std::find(m_buttons.begin(), m_buttons.end(), int(id)) != m_buttons.end())
      EndDialog(id);
    else if (id == IDOK)
      OnOK();
    else if (id == IDCANCEL)
      OnCancel();
  }

  // The background is white, and OnCtlColor keeps child controls transparent on white to match.
  BOOL OnEraseBkgnd(CDC* dc) {
    CRect r;
    GetClientRect(&r);
    dc->FillSolidRect(r, RGB(255, 255, 255));
    return TRUE;
  }

  CBrush* OnCtlColor(CDC* dc, CWnd*, UINT) {
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(RGB(0, 0, 0));
    return CBrush::GetStockBrush(WHITE_BRUSH);
  }

  void OnPaint() {
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    // The caption bar uses the active-caption colour, with the caption in bold 13-pixel Tahoma,
    // cut with an ellipsis when too long.
    dc.FillSolidRect(CRect(0, 0, r.right, kCaption), GetSysColor(COLOR_ACTIVECAPTION));
    CFont bold;
    LOGFONT lf;
    lf.lfHeight = 13;
    lf.lfWeight = FW_BOLD;
    lf.lfFaceName = u"Tahoma";
    bold.CreateFontIndirect(&lf);
    CFont* old = dc.SelectObject(&bold);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetSysColor(COLOR_CAPTIONTEXT));
    dc.DrawText(m_caption, CRect(6, 0, r.right - 4, kCaption),
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    dc.SelectObject(old);
    CBrush frame(RGB(0, 0, 0));
    dc.FrameRect(r, &frame);
    PaintIcon(dc);
  }

  // Draws in a 32-pixel square at (10, caption+10): a yellow triangle with "!" for exclamation, a
  // red disc with a cross for stop, or a blue disc with "?" for question and "i" for any other
  // icon. save and restore leave the painter as it was found.
  void PaintIcon(CDC& dc) {
    UINT icon = m_flags & platform::MB_ICONMASK;
    if (!icon) return;
    QPainter* p = PainterOf(dc);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    QRectF box(10, kCaption + 10, 32, 32);
    QString glyph;
    if (icon == platform::MB_ICONEXCLAMATION) {
      QPolygonF tri({QPointF(26, kCaption + 10), QPointF(42, kCaption + 40), QPointF(10, kCaption + 40)});
      p->setPen(QPen(QColor(120, 90, 0), 1));
      p->setBrush(QColor(255, 210, 40));
      p->drawPolygon(tri);
      glyph = QStringLiteral("!");
      // The mark moves 8 pixels down, into the wider lower part of the triangle.
      box.adjust(0, 8, 0, 0);
    } else {
      QColor fill = icon == platform::MB_ICONSTOP ? QColor(210, 30, 30) : QColor(30, 90, 200);
      p->setPen(QPen(fill.darker(140), 1));
      p->setBrush(fill);
      p->drawEllipse(box.adjusted(0.5, 0.5, -0.5, -0.5));
      glyph = icon == platform::MB_ICONSTOP       ? QStringLiteral("\u00D7")
              : icon == platform::MB_ICONQUESTION ? QStringLiteral("?")
                                                  : QStringLiteral("i");
    }
    QFont f = SystemFont();
    f.setBold(true);
    f.setPixelSize(icon == platform::MB_ICONSTOP ? 30 : 20);
    p->setFont(f);
    p->setPen(icon == platform::MB_ICONEXCLAMATION ? Qt::black : Qt::white);
    p->drawText(box, Qt::AlignCenter, glyph);
    p->restore();
  }

  // All buttons share the widest width needed. For example, three 60-pixel buttons give total =
  // 3*60 + 2*8 = 196, and the box is the wider of kBoxWidth and 216.
  void Layout() {
    CClientDC measure(this);
    measure.SelectObject(GetFont());
    // Each button as wide as its label needs, all as wide as the widest; the box as wide as
    // its buttons need.
    int buttonWidth = kButtonWidth;
    for (int id : m_buttons)
      buttonWidth = std::max(buttonWidth, int(measure.GetTextExtent(ButtonText(id)).cx) + kButtonPadding);
    const int count = int(m_buttons.size());
    const int total = count * buttonWidth + (count - 1) * kButtonGap;
    const int width = std::max(kBoxWidth, total + 20);
    bool icon = (m_flags & platform::MB_ICONMASK) != 0;
    int textLeft = icon ? 50 : 10;
    // Text starts right of the icon (at 50) or at 10. DT_CALCRECT with word breaks extends tr down
    // to the wrapped height, and the right edge is then reset to the full width.
    CRect tr(textLeft, kCaption + 10, width - 10, kCaption + 10);
    measure.DrawText(m_text, &tr, DT_WORDBREAK | DT_CALCRECT | DT_NOPREFIX);
    tr.right = width - 10;
    // Buttons go below the lower of the text's bottom and the icon's, which ends at caption+42.
    int contentBottom = std::max(tr.bottom, icon ? kCaption + 42 : 0);
    HWND text =
        CreateFrameworkWindow(WindowClass::Static, m_text, WS_CHILD | WS_VISIBLE | SS_NOPREFIX, 0, tr, m_hWnd, 0xFFFF);
    ::platform::ui::SendMessage(text, WM_SETFONT, WPARAM(GetFont()), FALSE);
    int y = contentBottom + 12;
    for (int i = 0; i < count; ++i) {
      int id = m_buttons[size_t(i)];
      // The buttons are centred as one row: button i starts at (width - total)/2 + i*(buttonWidth
      // + gap).
      CRect br((width - total) / 2 + i * (buttonWidth + kButtonGap), y, 0, y + kButtonHeight);
      br.right = br.left + buttonWidth;
      HWND b = CreateFrameworkWindow(WindowClass::Button, std::u16string(ButtonText(id)),
                                     WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, br, m_hWnd, id);
      ::platform::ui::SendMessage(b, WM_SETFONT, WPARAM(GetFont()), FALSE);
    }
    const int height = y + kButtonHeight + 10;
    // Centred on the handheld's work area, or on the owner's window on a desktop.
    CRect area = GetWorkArea();
    if (!HasHandheldScreen() && GetOwner()) GetOwner()->GetWindowRect(&area);
    // A box taller than the area is pinned to the area's top instead of being centred above it.
    MoveWindow(area.left + (area.Width() - width) / 2, area.top + std::max(0, (area.Height() - height) / 2), width,
               height);
  }

  std::u16string m_text;
  std::u16string m_caption;
  UINT m_flags;
  std::vector<int> m_buttons;
};

const MessageMap CMessageBoxDlg::messageMap{&CDialog::messageMap,
                                            {
                                                msgmap::CommandRange<&CMessageBoxDlg::OnButton>(IDOK, IDNO),
                                                msgmap::EraseBkgnd<&CMessageBoxDlg::OnEraseBkgnd>(),
                                                msgmap::CtlColor<&CMessageBoxDlg::OnCtlColor>(),
                                                msgmap::Paint<&CMessageBoxDlg::OnPaint>(),
                                            }};

}  // namespace

// The template is registered before each box, and the active window becomes the owner when none is
// given; the result is the id that ended the box.
int MessageBox(CWnd* owner, std::u16string_view text, std::u16string_view caption, UINT flags) {
  RegisterDialogTemplate(&Template());
  CMessageBoxDlg box(text, caption, flags, owner ? owner : CWnd::GetActiveWindow());
  return int(box.DoModal());
}

void SetMessageBoxLanguage(ButtonLanguage language) { g_buttonLanguage = language; }

void InstallMessageBoxHandler() {
  // Core message boxes are shown here with no owner, so each one sits above the active window.
  platform::SetMessageBoxHandler([](std::u16string_view text, std::u16string_view caption, uint32_t flags) {
    return MessageBox(nullptr, text, caption, flags);
  });
}

}  // namespace platform::ui
