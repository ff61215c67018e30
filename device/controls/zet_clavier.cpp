/*
 * Builds a popup keypad whose twelve buttons each post one character to the keypad's owner as
 * WM_KEYPAD_KEY. The message map routes the ten digit ids as a range, plus "." and "C". PostKey
 * delivers each key, and nothing is posted while there is no owner.
 */
#include "device/controls/zet_clavier.h"

using namespace platform::ui;

const MessageMap CZetClavier::messageMap{
    &CWnd::messageMap,
    {
        msgmap::Paint<&CZetClavier::OnPaint>(),
        msgmap::CommandRange<&CZetClavier::OnDigit>(IDC_KEYPAD_DIGIT0, IDC_KEYPAD_DIGIT0 + 9),
        msgmap::Command<&CZetClavier::OnPoint>(IDC_KEYPAD_POINT),
        msgmap::Command<&CZetClavier::OnClear>(IDC_KEYPAD_CLEAR),
    }};

// A popup with a thin border, hidden until its edit opens it; its parent is the window
// that holds the edit.
BOOL CZetClavier::Create(CWnd* parent) {
  if (!CreateEx(0, WindowClass::Generic, u"", WS_POPUP | WS_BORDER, CRect(0, 0, kKeypadSize, kKeypadSize), parent, 0))
    return FALSE;
  static const char16_t* const kTexts[12] = {u"7", u"8", u"9", u"4", u"5", u"6", u"1", u"2", u"3", u"0", u".", u"C"};
  static const int kIds[12] = {1012, 1013, 1014, 1009, 1010, 1011, 1006, 1007, 1008, 1005, 1015, 1016};
  // Button i sits at column i % 3 and row i / 3 on a 40 x 30 pitch, with a 2-pixel margin. For
  // example, "." (i = 10) gets column 1, row 3, which is the rectangle 42,92 to 80,120.
  for (size_t i = 0; i < m_btnKeys.size(); ++i) {
    const int column = int(i % 3), row = int(i / 3);
    const CRect r(2 + 40 * column, 2 + 30 * row, 40 + 40 * column, 30 + 30 * row);
    m_btnKeys[i].Create(kTexts[i], WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, r, this, kIds[i]);
  }
  return TRUE;
}

void CZetClavier::OnPaint() {
  CPaintDC dc(this);
  CRect r;
  GetClientRect(&r);
  dc.FillSolidRect(r, RGB(255, 255, 255));
  dc.Rectangle(r);
}

// Ids run 1005 + d, so id 1012 posts '0' + 7, which is '7'.
void CZetClavier::OnDigit(UINT id) { PostKey('0' + int(id) - IDC_KEYPAD_DIGIT0); }
void CZetClavier::OnPoint() { PostKey('.'); }
// "C" posts backspace (8), which deletes one character in the edit.
void CZetClavier::OnClear() { PostKey(VK_BACK); }

void CZetClavier::PostKey(int key) {
  // Posting queues the key, so the edit handles it after the click on the keypad has finished.
  if (CWnd* owner = GetOwner()) owner->PostMessage(WM_KEYPAD_KEY, WPARAM(key), 0);
}
