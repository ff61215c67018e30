// The dialog framework: message maps, sending and posting, subclassing, modal runs,
// templates in dialog units, data exchange, standard controls.
#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/app.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/format_text.h"
#include "platform/ui/resources.h"
#include "platform/ui/shell.h"
#include "platform/ui/toolbar.h"
#include "tests/support/ui_test_support.h"

using namespace platform::ui;

namespace {

// The dialog template is registered under kTemplate. WM_PRIVATE lies above WM_USER, so it cannot
// clash with a system message number.
constexpr UINT kTemplate = 9001;
constexpr UINT WM_PRIVATE = WM_USER + 100;

// A small dialog with one of each common control.
const DialogTemplate kDialog{
    kTemplate,
    139,
    120,
    WS_POPUP,
    u"Essai",
    u"Tahoma",
    13,
    {
        {WindowClass::Static, u"Nom :", 100, 4, 4, 40, 10, WS_CHILD | WS_VISIBLE},
        {WindowClass::Edit, u"", 101, 50, 4, 80, 12, WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP},
        {WindowClass::Button, u"Coché", 102, 4, 20, 60, 10, WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX},
        {WindowClass::Button, u"Un", 103, 4, 32, 40, 10, WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON},
        {WindowClass::Button, u"Deux", 104, 50, 32, 40, 10, WS_CHILD | WS_VISIBLE | BS_AUTORADIOBUTTON},
        {WindowClass::Button, u"Autre", 105, 96, 32, 40, 10, WS_CHILD | WS_VISIBLE | WS_GROUP | BS_AUTORADIOBUTTON},
        {WindowClass::ListBox, u"", 106, 4, 46, 60, 40, WS_CHILD | WS_VISIBLE | WS_BORDER | LBS_NOTIFY | LBS_SORT},
        {WindowClass::ComboBox, u"", 107, 70, 46, 60, 60, WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_SORT},
        {WindowClass::Button, u"OK", IDOK, 4, 100, 50, 14, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON},
        {WindowClass::Button, u"Annuler", IDCANCEL, 60, 100, 50, 14, WS_CHILD | WS_VISIBLE},
    }};

// Building the const global kRegistration registers kDialog during static initialisation, before
// any test creates a dialog from kTemplate.
struct Registration {
  Registration() { RegisterDialogTemplate(&kDialog); }
} const kRegistration;

// Records the handlers that ran, for base and derived maps.
class CBaseDlg : public CDialog {
 public:
  CBaseDlg() : CDialog(kTemplate) {}
  std::vector<std::string> calls;
  // onInit runs after the base OnInitDialog. At that point the controls exist and data exchange
  // has already filled them, so a test sees them as the user first would.
  std::function<void(CBaseDlg*)> onInit;
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    if (onInit) onInit(this);
    return TRUE;
  }
  // Dispatch looks up the map that this override returns. Each map names its parent map, so an
  // entry the class lacks falls through to the next map up.
  const MessageMap* GetMessageMap() const override { return &messageMap; }
  static const MessageMap messageMap;
  void OnBaseA() { calls.push_back("base A"); }
  void OnBaseB() { calls.push_back("base B"); }
  void OnListChange() { calls.push_back("list change"); }
};
// The base map handles commands 500 and 501. It also handles LBN_SELCHANGE, but only when it comes
// from the list box 106.
const MessageMap CBaseDlg::messageMap{&CDialog::messageMap,
                                      {
                                          msgmap::Command<&CBaseDlg::OnBaseA>(500),
                                          msgmap::Command<&CBaseDlg::OnBaseB>(501),
                                          msgmap::Control<&CBaseDlg::OnListChange>(LBN_SELCHANGE, 106),
                                      }};

class CDerivedDlg : public CBaseDlg {
 public:
  const MessageMap* GetMessageMap() const override { return &messageMap; }
  static const MessageMap messageMap;
  void OnDerivedA() { calls.push_back("derived A"); }
  void OnRange(UINT id) { calls.push_back("range " + std::to_string(id)); }
  // The 77 returned here is what SendMessage gives back to its caller.
  LRESULT OnPrivate(WPARAM wp, LPARAM lp) {
    calls.push_back("private " + std::to_string(wp) + " " + std::to_string(lp));
    return 77;
  }
};
// The derived map comes first in the lookup. Its own 500 hides the base entry, and its range entry
// catches 605 but not 611.
const MessageMap CDerivedDlg::messageMap{&CBaseDlg::messageMap,
                                         {
                                             msgmap::Command<&CDerivedDlg::OnDerivedA>(500),
                                             msgmap::CommandRange<&CDerivedDlg::OnRange>(600, 610),
                                             msgmap::Message<&CDerivedDlg::OnPrivate>(WM_PRIVATE),
                                         }};

TEST(MessageMaps, DerivedEntriesComeFirstAndChainToTheBase) {
  struct Case {
    UINT id;
    UINT code;
    std::vector<std::string> expected;
  } cases[] = {
      {500, 0, {"derived A"}},  // both maps have it: the derived one wins
      {501, 0, {"base B"}},     // only the base has it
      {605, 0, {"range 605"}},  // a range entry
      {611, 0, {}},             // outside the range: nothing
      {501, 1, {}},             // a notification code the entry does not ask for
      {106, LBN_SELCHANGE, {"list change"}},
  };
  // A new dialog is made for each case, so `calls` holds only what one WM_COMMAND caused.
  for (const Case& c : cases) {
    CDerivedDlg dlg;
    // MAKEWPARAM puts the id in the low word and the notification code in the high word, which is
    // how WM_COMMAND carries them. The body does not end the dialog, so the run comes back as
    // IDCANCEL.
    ASSERT_EQ(RunModal(dlg, [&] { dlg.SendMessage(WM_COMMAND, MAKEWPARAM(c.id, c.code), 0); }), IDCANCEL);
    EXPECT_EQ(dlg.calls, c.expected) << "id " << c.id << " code " << c.code;
  }
}

TEST(Messages, SendIsAnsweredAtOncePostWaitsForTheLoop) {
  CDerivedDlg dlg;
  std::vector<std::string> seenAfterPost;
  LRESULT sent = 0;
  ASSERT_EQ(RunModal(dlg,
                     [&] {
                       // SendMessage runs the handler before it returns. PostMessage only queues,
                       // which is why seenAfterPost holds just the sent call. The posted call
                       // arrives once PumpMessages runs the queue.
                       sent = dlg.SendMessage(WM_PRIVATE, 1, 2);
                       dlg.PostMessage(WM_PRIVATE, 3, 4);
                       seenAfterPost = dlg.calls;
                       PumpMessages();
                     }),
            IDCANCEL);
  EXPECT_EQ(sent, 77);
  EXPECT_EQ(seenAfterPost, (std::vector<std::string>{"private 1 2"}));
  EXPECT_EQ(dlg.calls, (std::vector<std::string>{"private 1 2", "private 3 4"}));
}

TEST(Messages, PostToADestroyedWindowIsDropped) {
  CDerivedDlg dlg;
  // The posted message is still queued when RunModal returns and the dialog's window is gone.
  // Pumping afterwards must then deliver it to no one.
  ASSERT_EQ(RunModal(dlg, [&] { dlg.PostMessage(WM_PRIVATE, 9, 9); }), IDCANCEL);
  PumpMessages();
  EXPECT_TRUE(dlg.calls.empty());
}

// A subclassed edit sees WM_SETTEXT first and passes a changed text on.
class CShoutingEdit : public CEdit {
 public:
  const MessageMap* GetMessageMap() const override { return &messageMap; }
  static const MessageMap messageMap;
  LRESULT OnSetText(WPARAM wp, LPARAM lp) {
    // lp points to a null-terminated UTF-16 string, and the handler works on a copy of it. Only a
    // to z are raised, by 32, so a letter such as é is left as it is.
    std::u16string text = reinterpret_cast<const char16_t*>(lp);
    for (char16_t& ch : text)
      if (ch >= u'a' && ch <= u'z') ch = char16_t(ch - 32);
    // The changed copy goes on to the edit class underneath. `text` lives until this call returns.
    return DefWindowProc(WM_SETTEXT, wp, LPARAM(text.c_str()));
  }
};
const MessageMap CShoutingEdit::messageMap{&CEdit::messageMap,
                                           {msgmap::Message<&CShoutingEdit::OnSetText>(WM_SETTEXT)}};

TEST(Subclassing, TheAppClassSeesMessagesFirstAndPassesTheRestOn) {
  CBaseDlg dlg;
  CShoutingEdit edit;
  std::u16string shown;
  int selection = -2;
  ASSERT_EQ(RunModal(dlg,
                     [&] {
                       // SubclassDlgItem attaches this object to the edit that already exists.
                       // From then on GetDlgItem returns it, and its map is searched before
                       // CEdit's.
                       ASSERT_TRUE(edit.SubclassDlgItem(101, &dlg));
                       EXPECT_EQ(dlg.GetDlgItem(101), &edit);
                       edit.SetWindowText(u"bonjour");
                       shown = dlg.GetDlgItemText(101);
                       edit.SetSel(0, 3);  // a message of the edit class, handled underneath
                       int s = 0, e = 0;
                       edit.GetSel(s, e);
                       // The start and end are packed as start × 10 + end. SetSel(0, 3) therefore
                       // gives 0 × 10 + 3 = 3.
                       selection = s * 10 + e;
                     }),
            IDCANCEL);
  EXPECT_EQ(shown, u"BONJOUR");
  EXPECT_EQ(selection, 3);
  // The edit's handle is cleared when the dialog that owned the control is destroyed.
  EXPECT_EQ(edit.m_hWnd, nullptr);  // gone with its dialog
}

TEST(Modal, EndDialogResultAndNestedRunsAndTheOwnerIsDisabledMeanwhile) {
  CBaseDlg outer;
  std::optional<intptr_t> innerResult;
  bool outerEnabledDuringInner = true, outerEnabledAfter = false;
  const std::optional<intptr_t> outerResult = RunModal(outer, [&] {
    CBaseDlg inner;
    // Making outer the parent is what gets outer disabled while the inner run lasts, and enabled
    // again after it.
    inner.m_pParentWnd = &outer;
    innerResult = RunModal(inner, [&] {
      outerEnabledDuringInner = outer.IsWindowEnabled();
      inner.EndDialog(7);
    });
    outerEnabledAfter = outer.IsWindowEnabled();
    outer.EndDialog(42);
  });
  EXPECT_EQ(innerResult, 7);
  EXPECT_FALSE(outerEnabledDuringInner);
  EXPECT_TRUE(outerEnabledAfter);
  EXPECT_EQ(outerResult, 42);
}

TEST(Modal, ReturnAndEscapeActAsOkAndCancel) {
  for (auto [key, expected] : {std::pair{VK_RETURN, IDOK}, std::pair{VK_ESCAPE, IDCANCEL}}) {
    CBaseDlg dlg;
    // Only the command is sent; the key itself is never pressed. The key just picks the command,
    // and the result of each run must match it.
    const UINT command = key == VK_RETURN ? IDOK : IDCANCEL;
    EXPECT_EQ(RunModal(dlg,
                       [&] {
                         dlg.SendMessage(WM_COMMAND, MAKEWPARAM(command, 0));
                         // Right after the command is handled, the dialog already counts as no
                         // longer running modally.
                         EXPECT_FALSE(dlg.IsModalRunning());
                       }),
              expected);
  }
  // No template 4242 is registered, so DoModal gives -1.
  CDialog missing(4242);
  EXPECT_EQ(missing.DoModal(), -1);
}

// 139 units map to 240 pixels, so each unit is 240/139 ≈ 1.727 pixels and the result is rounded to
// the nearest whole pixel. For example, 26 → 44.9 → 45, 163 → 281.5… → 281 and -3 → -5.18 → -5.
// Both axes use the same scale.
TEST(Templates, DialogUnitsScaleSoThatA139UnitTemplateFillsTheScreen) {
  struct Case {
    int units;
    int pixels;
  } cases[] = {{0, 0}, {1, 2}, {26, 45}, {50, 86}, {139, 240}, {163, 281}, {-3, -5}};
  for (const Case& c : cases) {
    EXPECT_EQ(DialogUnitsToPixelsX(c.units), c.pixels) << c.units;
    EXPECT_EQ(DialogUnitsToPixelsY(c.units), c.pixels) << c.units;
  }
  CBaseDlg dlg;
  CRect dialog, edit;
  ASSERT_EQ(RunModal(dlg,
                     [&] {
                       dlg.GetClientRect(&dialog);
                       dlg.GetDlgItem(101)->GetWindowRect(&edit);
                       dlg.ScreenToClient(&edit);
                     }),
            IDCANCEL);
  // The template's 139 × 120 units give 240 × 207 pixels. The edit's 50, 4, 130, 16 become 86, 7,
  // 224, 28.
  EXPECT_EQ(dialog, CRect(0, 0, 240, 207));
  EXPECT_EQ(edit, CRect(86, 7, 224, 28));
}

class CExchangeDlg : public CBaseDlg {
 public:
  std::u16string m_strName = u"Pékin";
  int m_nCheck = 1;
  int m_nRadio = 1;
  // m_nRadio is an index inside the group that starts at 103. So 1 stands for the second button,
  // 104.
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, 101, m_strName);
    DDX_Check(dx, 102, m_nCheck);
    DDX_Radio(dx, 103, m_nRadio);
  }
};

TEST(DataExchange, MembersGoToControlsAtInitAndComeBackOnOk) {
  CExchangeDlg dlg;
  std::u16string shownName;
  UINT shownCheck = 0, second = 0;
  dlg.onInit = [&](CBaseDlg* d) {
    shownName = d->GetDlgItemText(101);
    shownCheck = d->IsDlgButtonChecked(102);
    second = d->IsDlgButtonChecked(104);
  };
  ASSERT_EQ(RunModal(dlg,
                     [&] {
                       // The controls are changed after init: the text is replaced, the check is
                       // cleared and the first radio is picked. IDOK then reads them back into the
                       // members.
                       dlg.SetDlgItemText(101, u"Shanghai");
                       dlg.GetDlgItem(102)->SendMessage(BM_CLICK);
                       dlg.GetDlgItem(103)->SendMessage(BM_CLICK);
                       dlg.SendMessage(WM_COMMAND, IDOK);
                     }),
            IDOK);
  EXPECT_EQ(shownName, u"Pékin");
  EXPECT_EQ(shownCheck, UINT(BST_CHECKED));
  EXPECT_EQ(second, UINT(BST_CHECKED));
  EXPECT_EQ(dlg.m_strName, u"Shanghai");
  EXPECT_EQ(dlg.m_nCheck, 0);
  EXPECT_EQ(dlg.m_nRadio, 0);
}

TEST(Buttons, AnAutomaticRadioButtonUnchecksOnlyItsOwnGroup) {
  CBaseDlg dlg;
  std::vector<UINT> states;
  ASSERT_EQ(RunModal(dlg,
                     [&] {
                       // The click order checks the groups. 103 and 104 form one group, and
                       // WS_GROUP on 105 starts another, so clicking 104 clears 103 but leaves 105
                       // checked.
                       dlg.GetDlgItem(105)->SendMessage(BM_CLICK);
                       dlg.GetDlgItem(103)->SendMessage(BM_CLICK);
                       dlg.GetDlgItem(104)->SendMessage(BM_CLICK);
                       for (int id : {103, 104, 105}) states.push_back(dlg.IsDlgButtonChecked(id));
                     }),
            IDCANCEL);
  EXPECT_EQ(states, (std::vector<UINT>{BST_UNCHECKED, BST_CHECKED, BST_CHECKED}));
}

TEST(Lists, SortedListsItemDataAndExactSearchIgnoringCase) {
  CBaseDlg dlg;
  std::vector<std::u16string> listRows, comboRows;
  int foundList = 0, foundCombo = 0, missing = 0, wrapped = 0;
  uintptr_t data = 0;
  ASSERT_EQ(RunModal(dlg,
                     [&] {
                       auto* list = static_cast<CListBox*>(dlg.GetDlgItem(106));
                       auto* combo = static_cast<CComboBox*>(dlg.GetDlgItem(107));
                       for (const char16_t* s : {u"pékin", u"Canton", u"Xi'an", u"beijing"}) {
                         // Item data is set on the row that AddString returned, which in a sorted
                         // list is where the string ended up. So it follows the string, not the
                         // order of insertion.
                         list->SetItemData(list->AddString(s), uintptr_t(s[0]));
                         combo->AddString(s);
                       }
                       for (int i = 0; i < list->GetCount(); ++i) {
                         std::u16string t;
                         list->GetText(i, t);
                         listRows.push_back(t);
                         combo->GetLBText(i, t);
                         comboRows.push_back(t);
                       }
                       // With -1 the search covers every row, and letter case is ignored. "Xi" is
                       // only the start of a row, so it gives CB_ERR. Starting after row 2, the
                       // search checks row 3 and then wraps round to row 0.
                       foundList = list->FindStringExact(-1, u"CANTON");
                       data = list->GetItemData(foundList);
                       foundCombo = combo->FindStringExact(-1, u"XI'AN");
                       missing = combo->FindStringExact(-1, u"Xi");
                       wrapped = combo->FindStringExact(2, u"beijing");  // starts after row 2 and wraps round
                     }),
            IDCANCEL);
  std::vector<std::u16string> sorted = {u"beijing", u"Canton", u"pékin", u"Xi'an"};
  EXPECT_EQ(listRows, sorted);
  EXPECT_EQ(comboRows, sorted);
  EXPECT_EQ(foundList, 1);
  EXPECT_EQ(data, uintptr_t(u'C'));
  EXPECT_EQ(foundCombo, 3);
  EXPECT_EQ(missing, CB_ERR);
  EXPECT_EQ(wrapped, 0);
}

TEST(Lists, SettingTheSelectionInCodeSendsNoNotification) {
  CBaseDlg dlg;
  ASSERT_EQ(RunModal(dlg,
                     [&] {
                       auto* list = static_cast<CListBox*>(dlg.GetDlgItem(106));
                       list->AddString(u"a");
                       list->AddString(u"b");
                       // SetCurSel changes the selection but must not send LBN_SELCHANGE, so
                       // OnListChange records nothing.
                       list->SetCurSel(1);
                       EXPECT_EQ(list->GetCurSel(), 1);
                     }),
            IDCANCEL);
  EXPECT_TRUE(dlg.calls.empty());
}

// Taps button `index` of a toolbar as the pointer would.
void TapToolBar(CToolBar& bar, int index) {
  CRect r;
  bar.GetItemRect(index, &r);
  CPoint c = r.CenterPoint();
  bar.SendMessage(WM_LBUTTONDOWN, 1, MAKELPARAM(c.x, c.y));
  bar.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(c.x, c.y));
}

TEST(ToolBars, CheckGroupsHiddenButtonsAndChangedCommandIds) {
  static const std::vector<uint32_t> kBlue(45 * 14, 0xff0000ff);
  RegisterBitmap(9902, {45, 14, kBlue.data()});
  // The 45-pixel-wide bitmap holds three 15-pixel images. The id list has four entries, and the 0
  // entry takes an index too, so 602 ends up at index 3.
  RegisterToolBarResource(9902, 15, 14, {600, 601, 0, 602});
  CDerivedDlg dlg;
  CToolBar bar;
  std::vector<bool> checked;
  int widthAll = 0, widthHidden = 0;
  ASSERT_EQ(RunModal(dlg,
                     [&] {
                       ASSERT_TRUE(bar.CreateEx(&dlg, TBSTYLE_FLAT | CBRS_ALIGN_BOTTOM, WS_CHILD | WS_VISIBLE));
                       ASSERT_TRUE(bar.LoadToolBar(9902));
                       EXPECT_EQ(bar.GetCount(), 4);
                       EXPECT_EQ(bar.CommandToIndex(602), 3);
                       // Putting buttons 0 and 1 in one check group makes tapping 1 clear 0.
                       for (int i : {0, 1}) bar.SetButtonStyle(i, TBBS_CHECKGROUP);
                       TapToolBar(bar, 0);
                       TapToolBar(bar, 1);
                       checked = {bool(bar.IsButtonChecked(600)), bool(bar.IsButtonChecked(601))};
                       // After the id changes, the tap on index 3 sends 700. The map's range entry
                       // ends below 700, so `calls` gains nothing.
                       bar.SetButtonInfo(3, 700, TBBS_BUTTON);  // a new command id: the tap now sends 700
                       TapToolBar(bar, 3);
                       bar.EnableButton(601, FALSE);
                       TapToolBar(bar, 1);  // disabled: nothing
                       widthAll = bar.CalcFixedLayout().cx;
                       bar.HideButton(600);
                       widthHidden = bar.CalcFixedLayout().cx;
                       // RepositionBars lays the bottom-aligned bar along the dialog's bottom
                       // edge, and the bar takes the full client width.
                       RepositionBars(&dlg);
                       CRect r, client;
                       bar.GetWindowRect(&r);
                       dlg.ScreenToClient(&r);
                       dlg.GetClientRect(&client);
                       EXPECT_EQ(r.bottom, client.bottom);
                       EXPECT_EQ(r.Width(), client.Width());
                     }),
            IDCANCEL);
  EXPECT_EQ(checked, (std::vector<bool>{false, true}));
  EXPECT_EQ(dlg.calls, (std::vector<std::string>{"range 600", "range 601"}));  // 700 is not in the map
  // Hiding one button narrows the fixed layout by 22 pixels.
  EXPECT_EQ(widthAll - widthHidden, 22);
}

TEST(Shell, FullScreenRequestsHideAndShowTheTaskbarAndInputPanelButton) {
  SHFullScreen(nullptr, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON);
  EXPECT_FALSE(IsTaskbarShown());
  EXPECT_FALSE(IsSipButtonShown());
  SHFullScreen(nullptr, SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON);
  EXPECT_TRUE(IsTaskbarShown());
  EXPECT_TRUE(IsSipButtonShown());
  // Once the taskbar shows again, the work area starts below its height at the top of the screen.
  EXPECT_EQ(GetWorkArea(), CRect(0, kTaskbarHeight, kScreenWidth, kScreenHeight));
}

}  // namespace

// Numbers come out whole however long, with a dot whatever the process locale.
TEST(FormatText, NumbersOfAnyLengthWithADot) {
  EXPECT_EQ(FormatText(u"%s: %.2f (%d)", u"total", 12.5, 3), u"total: 12.50 (3)");
  // 1e300 printed with two decimals has 301 whole digits followed by ".00", 304 characters in all.
  // The double nearest 1e300 starts with the digits "10".
  const std::u16string huge = FormatText(u"%.2f", 1e300);
  EXPECT_EQ(huge.size(), 304u);
  EXPECT_EQ(huge.substr(0, 2), u"10");
  EXPECT_EQ(huge.substr(301), u".00");
  // The current numeric locale is saved and then restored. If neither comma-decimal locale is
  // installed, the check is skipped.
  const std::string previous = setlocale(LC_NUMERIC, nullptr);
  if (setlocale(LC_NUMERIC, "fr_FR.UTF-8") || setlocale(LC_NUMERIC, "de_DE.UTF-8")) {
    EXPECT_EQ(FormatText(u"%.2f", 2.5), u"2.50");
  }
  setlocale(LC_NUMERIC, previous.c_str());
}
