/*
 * Shows a name and an address, each above its reading, alone on a white card. OnInitDialog calls
 * LayOut with ever smaller type until the four texts fit, then CentreVertically moves them down by
 * half the space left over. A tap on a text or on the card closes the dialog.
 */
#include "device/screens/show_dialog.h"

#include <string_view>

#include "device/res/resource_ids.h"
#include "device/screens/reading_text.h"

using namespace platform::ui;

namespace {

// kMargin surrounds the card's texts; kGap follows a reading.
constexpr int kMargin = 8, kGap = 10;
// The type tried first and the smallest; readings take about half the type's height.
constexpr int kLargest = 72, kSmallest = 12, kStep = 2, kSmallestReading = 12;
constexpr COLORREF kWhite = RGB(255, 255, 255);

// Whether every blank-separated word of `text` fits `width` in the context's font: a
// Latin word is never broken, so the type must let the longest one fit.
bool WordsFit(CDC& dc, std::u16string_view text, int width) {
  size_t start = 0;
  // Stepping past each blank or newline, `start` ends at size + 1 after the last word, which stops
  // the loop.
  while (start <= text.size()) {
    size_t end = text.find_first_of(u" \n", start);
    if (end == std::u16string_view::npos) end = text.size();
    if (end > start && dc.GetTextExtent(text.substr(start, end - start)).cx > width) return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

const MessageMap CDlgMontrer::messageMap{
    &CZetDialog::messageMap,
    {
        msgmap::Control<&CDlgMontrer::OnTap>(STN_CLICKED, IDC_MONTRER_NAME),
        msgmap::Control<&CDlgMontrer::OnTap>(STN_CLICKED, IDC_MONTRER_NAME_READING),
        msgmap::Control<&CDlgMontrer::OnTap>(STN_CLICKED, IDC_MONTRER_ADDRESS),
        msgmap::Control<&CDlgMontrer::OnTap>(STN_CLICKED, IDC_MONTRER_ADDRESS_READING),
        msgmap::LButtonDown<&CDlgMontrer::OnLButtonDown>(),
        msgmap::EraseBkgnd<&CDlgMontrer::OnEraseBkgnd>(),
        msgmap::CtlColor<&CDlgMontrer::OnCtlColor>(),
    }};

CDlgMontrer::CDlgMontrer() : CZetDialog(IDD_MONTRER, nullptr) {}

BOOL CDlgMontrer::OnInitDialog() {
  CZetDialog::OnInitDialog();
  // The whole screen is the card: no caption strip.
  m_wndCaption.ShowWindow(SW_HIDE);
  m_brushWhite.CreateSolidBrush(kWhite);
  int height = kLargest;
  while (height > kSmallest && !LayOut(height)) height -= kStep;
  // So 12 is laid out here whether or not it fits.
  if (height == kSmallest) LayOut(height);
  m_nTypeHeight = height;
  CentreVertically();
  return TRUE;
}

bool CDlgMontrer::LayOut(int height) {
  const BYTE charSet = m_bChinese ? CHINESEBIG5_CHARSET : DEFAULT_CHARSET;
  const char16_t* face = m_bChinese ? u"MS Song" : u"Tahoma";
  // Example: type 72 gives readings of 32; type 24 would give 10, raised to 12.
  const int readingHeight = std::max(kSmallestReading, height * 9 / 20);
  // Each try recreates the three fonts, so the fonts from a failed try are dropped first.
  m_fontName.DeleteObject();
  m_fontAddress.DeleteObject();
  m_fontReading.DeleteObject();
  if (!m_fontName.CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, charSet, 0, 0, 0, 0, face) ||
      !m_fontAddress.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, charSet, 0, 0, 0, 0, face) ||
      !m_fontReading.CreateFont(readingHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                                u"DejaVu Sans"))
    return false;

  CRect client;
  GetClientRect(&client);
  const int width = client.Width() - 2 * kMargin;
  const struct {
    int id;
    const std::u16string* text;
    CFont* font;
    bool chinese;
  } parts[] = {
      {IDC_MONTRER_NAME, &m_strNom, &m_fontName, m_bChinese},
      {IDC_MONTRER_NAME_READING, &m_strNomLecture, &m_fontReading, false},
      {IDC_MONTRER_ADDRESS, &m_strAdresse, &m_fontAddress, m_bChinese},
      {IDC_MONTRER_ADDRESS_READING, &m_strAdresseLecture, &m_fontReading, false},
  };
  int y = kMargin;
  for (const auto& part : parts) {
    CWnd* control = GetDlgItem(part.id);
    control->SetFont(part.font, FALSE);
    // The control takes its full width before measuring, because FitTextToControl wraps and
    // measures at the client width.
    control->MoveWindow(kMargin, y, width, 1, FALSE);
    std::u16string text = *part.text;
    CClientDC dc(control);
    dc.SelectObject(part.font);
    // Chinese is skipped: it breaks at any character.
    if (!part.chinese && !WordsFit(dc, text, width)) return false;
    const int textHeight = FitTextToControl(control, text, part.chinese);
    control->SetWindowText(text);
    control->MoveWindow(kMargin, y, width, textHeight, FALSE);
    control->ShowWindow(text.empty() ? SW_HIDE : SW_SHOWNOACTIVATE);
    // A text that is empty adds no height and no gap.
    if (textHeight > 0) {
      // A reading keeps close to its text; the address stands apart from the name.
      y += textHeight + (part.id == IDC_MONTRER_NAME || part.id == IDC_MONTRER_ADDRESS ? 2 : kGap);
    }
  }
  m_nBottom = y;
  // The gap after the last text is taken off and the bottom margin added. Example: y 300 gives
  // 298, which fits a client 320 high.
  return y - kGap + kMargin <= client.Height();
}

void CDlgMontrer::CentreVertically() {
  CRect client;
  GetClientRect(&client);
  // Same measure as LayOut. Example: 320 minus 298 leaves 22, so the texts move down 11. A layout
  // taller than the client is not moved up.
  const int shift = std::max(0, (client.Height() - (m_nBottom - kGap + kMargin)) / 2);
  for (int id : {IDC_MONTRER_NAME, IDC_MONTRER_NAME_READING, IDC_MONTRER_ADDRESS, IDC_MONTRER_ADDRESS_READING}) {
    CWnd* control = GetDlgItem(id);
    CRect r;
    control->GetWindowRect(&r);
    ScreenToClient(&r);
    r.OffsetRect(0, shift);
    control->MoveWindow(r, TRUE);
  }
  Invalidate();
}

BOOL CDlgMontrer::OnEraseBkgnd(CDC* dc) {
  CRect r;
  GetClientRect(&r);
  // The card is painted white; returning TRUE tells the system the background is done.
  dc->FillSolidRect(r, kWhite);
  return TRUE;
}

CBrush* CDlgMontrer::OnCtlColor(CDC* dc, CWnd*, UINT) {
  // Texts draw black with no fill of their own, over the white brush returned.
  dc->SetBkMode(TRANSPARENT);
  dc->SetTextColor(RGB(0, 0, 0));
  return &m_brushWhite;
}
