// The numeric edit, its arrow and its keypad; the calculator's arithmetic and the amount
// text a sentence receives.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "device/app/kalimo_app.h"
#include "device/controls/numeric_text.h"
#include "device/controls/zet_edit.h"
#include "device/res/device_resources.h"
#include "device/screens/currency.h"
#include "platform/core/text.h"
#include "platform/ui/app.h"
#include "platform/ui/dialog.h"
#include "platform/ui/shell.h"
#include "tests/support/ui_test_support.h"

using namespace platform::ui;

namespace {

// The template id and the three control ids tie kEditsDialog's entries to the CZetEdit members
// that CEditsDlg binds in DoDataExchange.
constexpr UINT kEdits = 9200;
constexpr int kTop = 1300, kLeft = 1301, kBottom = 1302;
constexpr DWORD kField = WS_CHILD | WS_VISIBLE | WS_BORDER;

// A field at the top right, a narrow one at the left edge, one at the bottom of the screen.
const DialogTemplate kEditsDialog{kEdits,
                                  139,
                                  185,
                                  WS_POPUP,
                                  u"",
                                  u"Tahoma",
                                  13,
                                  {
                                      {WindowClass::Edit, u"", kTop, 60, 4, 60, 12, kField},
                                      {WindowClass::Edit, u"", kLeft, 0, 40, 30, 12, kField},
                                      {WindowClass::Edit, u"", kBottom, 60, 170, 60, 12, kField},
                                  }};

// A plain CDialog that holds three CZetEdit fields and records each WM_KEYPAD_CLOSED it receives,
// so tests can check how often the parent was told and with what.
class CEditsDlg : public CDialog {
 public:
  CEditsDlg() : CDialog(kEdits, nullptr) {}
  CZetEdit m_top, m_left, m_bottom;
  std::vector<std::pair<WPARAM, LPARAM>> closed;  // WM_KEYPAD_CLOSED as received

  // Attaches each CZetEdit member to the template edit with the matching id, so the tests reach
  // the arrow, keypad and text through the members.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Control(dx, kTop, m_top);
    DDX_Control(dx, kLeft, m_left);
    DDX_Control(dx, kBottom, m_bottom);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    // Stretches the page to the whole screen, so the fields' distances from the screen edges are
    // known; those distances decide where each keypad opens.
    MoveWindow(0, 0, kScreenWidth, kScreenHeight);
    return TRUE;
  }
  // The keypad test reads wParam as a UTF-16 string and compares lParam with the window handle of
  // the field whose keypad closed.
  LRESULT OnClosed(WPARAM wParam, LPARAM lParam) {
    closed.push_back({wParam, lParam});
    return 0;
  }
  const MessageMap* GetMessageMap() const override { return &messageMap; }
  static const MessageMap messageMap;
};
// Chains to CDialog's map, so every other message keeps the base handling, and routes
// WM_KEYPAD_CLOSED to OnClosed.
const MessageMap CEditsDlg::messageMap{&CDialog::messageMap, {msgmap::Message<&CEditsDlg::OnClosed>(WM_KEYPAD_CLOSED)}};

// Runs posted messages (the keypad's keys) until the queue is empty.
void Flush() { PumpMessages(); }

// GetWindowRect gives screen coordinates, so the field, arrow and keypad rectangles can be
// compared with one another directly.
CRect ScreenRect(CWnd& w) {
  CRect r;
  w.GetWindowRect(&r);
  return r;
}

// Registers the resources and the test template once per suite and mounts a vocabulary with three
// currency words in French and Chinese, which FormatAmountText reads; the teardown deletes that
// image.
class NumericEdit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterDeviceResources();
    RegisterDialogTemplate(&kEditsDialog);
    s_image = MountVocabularyImage(R"(<vocabulaire>
  <euro><FR>euros</FR><CN>欧元</CN></euro>
  <yuan><FR>yuans</FR><CN>元</CN></yuan>
  <dollar><FR>dollars</FR><CN>美元</CN></dollar>
</vocabulaire>
)");
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(s_image); }
  static std::filesystem::path s_image;
};
std::filesystem::path NumericEdit::s_image;

// Empty or blank-only text is kind 0, as are a second separator, an exponent, a doubled sign and a
// trailing sign; a lone sign or a lone point still gets a nonzero kind, and inner blanks as in "1
// 000" are accepted.
TEST_F(NumericEdit, NumericTextKinds) {
  struct Case {
    const char16_t* text;
    int kind;
  } cases[] = {
      {u"12", 1}, {u" 12 ", 1},  {u"+12", 2},   {u"-1.5", 12}, {u".", 11},  {u"+", 2},   {u"1 000", 1}, {u"", 0},
      {u"  ", 0}, {u"12,5", 11}, {u"1,2.3", 0}, {u"1.2.3", 0}, {u"1e5", 0}, {u"--1", 0}, {u"1-", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(NumericTextKind(c.text), c.kind) << platform::Utf16ToUtf8(c.text);
}

TEST_F(NumericEdit, ValidateChecksTheRangeAndMarksInvalidValuesRed) {
  struct Case {
    const char16_t* text;
    int minimum, maximum;
    BOOL required;
    BOOL valid;
    const char16_t* message;
    bool red;
  } cases[] = {
      {u"150", 0, 99, FALSE, FALSE, u"Valeur trop grande (> 99)", true},
      {u"50", 0, 99, FALSE, TRUE, u"", false},
      {u"1 000", 0, 999, FALSE, FALSE, u"Valeur trop grande (> 999)", true},
      {u"12.7", 0, 12, FALSE, TRUE, u"", false},  // the integer part counts
      {u"12,5", 0, 99, FALSE, TRUE, u"", false},  // the decimal comma is a point
      {u"1,5,0", 0, 99, FALSE, FALSE, u"Valeur non numérique", true},
      {u"-5", 0, 99, FALSE, FALSE, u"Valeur trop petite (< 0)", true},
      {u"", 0, 99, FALSE, TRUE, u"", false},  // not required: counts as 0
      {u"", 1, 99, FALSE, FALSE, u"Valeur trop petite (< 1)", true},
      {u"4294967296", 0, 999, FALSE, FALSE, u"Valeur trop grande (> 999)", true},  // no wrapping round
      {u"-99999999999999999999", 0, 999, FALSE, FALSE, u"Valeur trop petite (< 0)", true},
  };
  CEditsDlg dlg;
  ASSERT_EQ(RunModal(dlg,
                     [&] {
                       // All cases run on the same field in order, so a case expecting no red
                       // after a red one shows that Validate also removes the style.
                       for (const Case& c : cases) {
                         dlg.m_top.SetWindowText(c.text);
                         // Seeding the message with a non-empty value shows that Validate
                         // overwrites it, with an empty string on success, rather than leaving it
                         // as it was.
                         std::u16string message = u"avant";
                         EXPECT_EQ(dlg.m_top.Validate(c.minimum, c.maximum, message, c.required), c.valid)
                             << platform::Utf16ToUtf8(c.text);
                         EXPECT_EQ(message, c.message) << platform::Utf16ToUtf8(c.text);
                         EXPECT_EQ(bool(dlg.m_top.GetStyle() & kInvalidValueStyle), c.red)
                             << platform::Utf16ToUtf8(c.text);
                       }
                       // A required empty field fails without changing its colour.
                       dlg.m_top.SetWindowText(u"500");
                       std::u16string message;
                       // The case before left the field red, and validating 500 against 0..99
                       // keeps it red, so the required check below can show that it leaves the
                       // style set.
                       dlg.m_top.Validate(0, 99, message, FALSE);
                       dlg.m_top.SetWindowText(u"");
                       EXPECT_FALSE(dlg.m_top.Validate(0, 99, message, TRUE));
                       EXPECT_EQ(message, u"Valeur obligatoire");
                       EXPECT_TRUE(dlg.m_top.GetStyle() & kInvalidValueStyle);
                     }),
            IDCANCEL);
}

// Under the field with its right edge where the arrow ends; at the field's left when that
// would leave the screen; above the field when there is no room below. Opening empties the
// field; the arrow closes the keypad again and tells the parent, once per closing.
TEST_F(NumericEdit, TheKeypadOpensUnderOrAboveItsFieldAndTheArrowClosesIt) {
  CEditsDlg dlg;
  // The fields' handles are stored in the order their keypads are opened, to be matched by index
  // against the WM_KEYPAD_CLOSED records.
  std::vector<LPARAM> edits;
  ASSERT_EQ(RunModal(dlg,
                     [&] {
                       for (CZetEdit* e : {&dlg.m_top, &dlg.m_left, &dlg.m_bottom}) {
                         edits.push_back(LPARAM(e->m_hWnd));
                         const CRect field = ScreenRect(*e), arrow = ScreenRect(e->m_wndArrow);
                         // The arrow starts at the field's right edge and spans the field's
                         // height; its width is g_cy8 - 1 pixels.
                         EXPECT_EQ(arrow, CRect(field.right, field.top, field.right + g_cy8 - 1, field.bottom));
                         e->SetWindowText(u"42");
                         // Posting key -1 opens the keypad; the message is posted, not sent, so
                         // Flush must run before the keypad can be seen.
                         e->PostMessage(WM_KEYPAD_KEY, WPARAM(-1));
                         Flush();
                         ASSERT_TRUE(e->IsKeypadShown());
                         EXPECT_EQ(e->GetWindowText(), u"");
                         const CRect keypad = ScreenRect(e->m_wndKeypad);
                         EXPECT_EQ(keypad.Width(), kKeypadSize);
                         EXPECT_EQ(keypad.Height(), kKeypadSize);
                         // The left field starts at x 0 and is only 30 dialog units wide, so here
                         // the keypad is aligned 2 pixels left of the field instead of on the
                         // arrow.
                         if (e == &dlg.m_left)
                           EXPECT_EQ(keypad.left, field.left - 2);
                         else
                           EXPECT_EQ(keypad.right, arrow.right);
                         // The bottom field sits at y 170 of the page's 185 dialog units, too low
                         // for the keypad, which goes above it with a 2-pixel gap; the others open
                         // 1 pixel below.
                         if (e == &dlg.m_bottom)
                           EXPECT_EQ(keypad.top, field.top - kKeypadSize - 2);
                         else
                           EXPECT_EQ(keypad.top, field.bottom + 1);
                         // A tap on the arrow closes it.
                         const CPoint inside(arrow.Width() / 2, arrow.Height() / 2);
                         // The tap uses client coordinates at the arrow's centre; the button-down
                         // alone must mark the arrow pressed, and the button-up inside must close
                         // the keypad and clear that mark.
                         e->m_wndArrow.SendMessage(WM_LBUTTONDOWN, 1, MAKELPARAM(inside.x, inside.y));
                         EXPECT_TRUE(e->m_wndArrow.m_bPressed);
                         e->m_wndArrow.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inside.x, inside.y));
                         Flush();
                         EXPECT_FALSE(e->IsKeypadShown());
                         EXPECT_FALSE(e->m_wndArrow.m_bPressed);
                       }
                       // A release outside the arrow does nothing.
                       dlg.m_top.m_wndArrow.SendMessage(WM_LBUTTONDOWN, 1, MAKELPARAM(2, 2));
                       // The keypad is already closed here, so this shows a release at x -40
                       // neither opens it nor sends another notification.
                       dlg.m_top.m_wndArrow.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(-40, 2));
                       Flush();
                       EXPECT_FALSE(dlg.m_top.IsKeypadShown());
                     }),
            IDCANCEL);
  // One notification per field: the three arrow taps add one each, and the release outside the
  // arrow adds none.
  ASSERT_EQ(dlg.closed.size(), 3u);
  for (size_t i = 0; i < edits.size(); ++i) {
    // Each record's wParam points to an empty string and its lParam is the handle of the field
    // closed in that round.
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(dlg.closed[i].first)), u"");
    EXPECT_EQ(dlg.closed[i].second, edits[i]);
  }
}

// Keys type at the caret; "C" deletes before it, or the first character from the very
// start; a double tap empties the field; the focus going to another field closes the
// keypad without telling the parent.
TEST_F(NumericEdit, KeysTypeAtTheCaretAndAnotherFieldClosesTheKeypad) {
  CEditsDlg dlg;
  ASSERT_EQ(RunModal(dlg,
                     [&] {
                       CZetEdit& e = dlg.m_top;
                       e.PostMessage(WM_KEYPAD_KEY, WPARAM(-1));
                       Flush();
                       // Finds the keypad button with the given control id and clicks it; Flush
                       // then delivers what the click posted to the edit.
                       auto press = [&](int id) {
                         for (CButton& b : e.m_wndKeypad.m_btnKeys)
                           if (b.GetDlgCtrlID() == id) b.SendMessage(BM_CLICK);
                         Flush();
                       };
                       press(1006);  // 1
                       press(1007);  // 2
                       press(1015);  // .
                       press(1010);  // 5
                       EXPECT_EQ(e.GetWindowText(), u"12.5");
                       EXPECT_EQ(CWnd::GetFocus(), &e);
                       // Puts the caret between "12" and ".5", so the 9 goes in at index 2 and the
                       // caret then stands after it.
                       e.SetSel(2, 2);
                       press(1014);  // 9
                       EXPECT_EQ(e.GetWindowText(), u"129.5");
                       // C removes the character before the caret, the 9 just typed, which brings
                       // back "12.5".
                       press(1016);  // C
                       EXPECT_EQ(e.GetWindowText(), u"12.5");
                       e.SetSel(0, 0);
                       // With the caret at 0 there is nothing before it, so C removes the first
                       // character: "12.5" becomes "2.5".
                       press(1016);
                       EXPECT_EQ(e.GetWindowText(), u"2.5");
                       e.SendMessage(WM_LBUTTONDBLCLK, 1, MAKELPARAM(5, 5));
                       EXPECT_EQ(e.GetWindowText(), u"");
                       press(1016);  // nothing to delete
                       EXPECT_EQ(e.GetWindowText(), u"");
                       EXPECT_TRUE(e.IsKeypadShown());
                       // Clicking the bottom field moves the focus there; losing the focus closes
                       // this keypad, and the check after the modal loop shows no notification was
                       // sent.
                       dlg.m_bottom.SendMessage(WM_LBUTTONDOWN, 1, MAKELPARAM(5, 5));
                       Flush();
                       EXPECT_EQ(CWnd::GetFocus(), &dlg.m_bottom);
                       EXPECT_FALSE(e.IsKeypadShown());
                     }),
            IDCANCEL);
  EXPECT_TRUE(dlg.closed.empty());
}

TEST_F(NumericEdit, CurrencyConversionsFollowTheTable) {
  // With 10 yuan per euro, 1.3 dollars per euro and 8 yuan per dollar: 100 yuan give 100 / 10 = 10
  // euros and 100 / 8 = 12.5 dollars, and 10 euros give 10 * 1.3 = 13 dollars. Yuan and dollars
  // convert with their own rate rather than through euros: 13 dollars give 13 * 8 = 104 yuan, not
  // the 100 yuan that 10 euros give.
  const ExchangeRates rates{10.0, 1.3, 8.0};
  struct Case {
    int from, to;
    double value, result;
  } cases[] = {
      {kYuan, kEuro, 100, 10},   {kYuan, kDollar, 100, 12.5}, {kEuro, kYuan, 10, 100},    {kEuro, kDollar, 10, 13},
      {kDollar, kYuan, 13, 104}, {kDollar, kEuro, 13, 10},    {kNoCurrency, kEuro, 7, 7}, {kEuro, kEuro, 7, 7},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(ConvertCurrency(c.value, c.from, c.to, rates), c.result) << c.from << c.to;

  // Rates that no division may use count as their defaults.
  const double euro = theApp.m_dEuro, euro2 = theApp.m_dEuro2, dollar = theApp.m_dDollar;
  // Zero, a negative rate and NaN each make CurrentRates return the matching default instead.
  theApp.m_dEuro = 0;
  theApp.m_dEuro2 = -1;
  theApp.m_dDollar = std::nan("");
  const ExchangeRates current = CurrentRates();
  EXPECT_EQ(current.euro, kDefaultEuro);
  EXPECT_EQ(current.euro2, kDefaultEuro2);
  EXPECT_EQ(current.dollar, kDefaultDollar);
  theApp.m_dEuro = euro, theApp.m_dEuro2 = euro2, theApp.m_dDollar = dollar;
}

TEST_F(NumericEdit, TheDisplayShowsTwoDecimalsOnlyWhileEveryCentIsExact) {
  // Seeding the text lets the loop below show that a refused value leaves it untouched.
  std::u16string text = u"avant";
  EXPECT_TRUE(FormatDisplayNumber(104, &text));
  EXPECT_EQ(text, u"104.00");
  // Thirteen nines still display with two decimals; 1e13, which has fourteen digits, is refused,
  // as are larger magnitudes of either sign, infinity and NaN.
  EXPECT_TRUE(FormatDisplayNumber(9999999999999.0, &text));
  EXPECT_EQ(text, u"9999999999999.00");
  for (double tooLarge : {1e13, -1e13, 1e300, HUGE_VAL, std::nan("")}) {
    text = u"avant";
    EXPECT_FALSE(FormatDisplayNumber(tooLarge, &text)) << tooLarge;
    EXPECT_EQ(text, u"avant");
  }
}

// The destination's word for the currency; whole amounts without one keep every digit.
TEST_F(NumericEdit, AmountTextsForASentence) {
  // Every amount text starts with a blank. With a currency, two decimals and the destination's
  // word come from the mounted vocabulary. Without one, whole values have no decimals and
  // fractional values get two, and large whole values such as 1e20 are written out digit by digit.
  struct Case {
    int destination;
    double value;
    int currency;
    const char16_t* text;
  } cases[] = {
      {ID_LANG_FR, 12.5, kEuro, u" 12.50 euros"},
      {ID_LANG_CN, 12.5, kEuro, u" 12.50 欧元"},
      {ID_LANG_FR, 100, kYuan, u" 100.00 yuans"},
      {ID_LANG_CN, 3, kDollar, u" 3.00 美元"},
      {ID_LANG_FR, 12, kNoCurrency, u" 12"},
      {ID_LANG_FR, 12.5, kNoCurrency, u" 12.50"},
      {ID_LANG_FR, 13800138000.0, kNoCurrency, u" 13800138000"},
      {ID_LANG_FR, 1e20, kNoCurrency, u" 100000000000000000000"},
      {ID_LANG_FR, 0, kNoCurrency, u" 0"},
  };
  // g_nDestination is global, so it is saved here and restored after the cases.
  const int destination = g_nDestination;
  for (const Case& c : cases) {
    g_nDestination = c.destination;
    EXPECT_EQ(FormatAmountText(c.value, c.currency), c.text) << c.value;
  }
  // Every digit of a huge amount, none cut off: " ", 301 digits, ".00 euros".
  g_nDestination = ID_LANG_FR;
  EXPECT_EQ(FormatAmountText(1e300, kEuro).size(), 1u + 301 + 9);
  g_nDestination = destination;
}

}  // namespace
