// The search dialog in the test process: what OK hands over and how it reaches the window
// that opens the result, and the dialog's place above the menu bar.
#include "device/screens/search_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "device/app/kalimo_app.h"
#include "device/app/settings.h"
#include "device/res/device_resources.h"
#include "device/res/resource_ids.h"
#include "platform/core/text.h"
#include "platform/ui/app.h"
#include "platform/ui/shell.h"
#include "tests/support/ui_test_support.h"

using namespace platform::ui;
using platform::xml::DomNode;

namespace {

// Holds one parent line "Je cherche..." whose follow-up page has two lines, both containing
// "gare". Searching "gare" therefore lists two rows, and "routière" lists one. The dialog searches
// theApp.m_pDocument, so the suite loads this text there.
constexpr char16_t kDocument[] =
    uR"(<donnees langue="CN">
<contexte titre="essentiel" locuteur="voyageur" interlocuteur="habitant"><page><locuteur>
  <ligne><FR>Je cherche...</FR><page><locuteur>
    <ligne><FR>la gare</FR></ligne>
    <ligne><FR>la gare routière</FR></ligne>
  </locuteur></page></ligne>
</locuteur></page></contexte>
</donnees>)";

// A window that takes over the search results posted to it.
class CReceiver : public CWnd {
 public:
  // The node taken from the last WM_OPENSEARCHRESULT. It stays empty until the message is pumped.
  DomNode m_received;

  const MessageMap* GetMessageMap() const override { return &messageMap; }
  static const MessageMap messageMap;

 private:
  // The posted node travels in lParam; TakeSearchResult turns it back into a DomNode for
  // comparison with the chosen line's element.
  LRESULT OnResult(WPARAM, LPARAM lParam) {
    m_received = TakeSearchResult(lParam);
    return 0;
  }
};
// Chains to CWnd's map, so only WM_OPENSEARCHRESULT is handled here and every other message falls
// through to the base entries.
const MessageMap CReceiver::messageMap{&CWnd::messageMap, {msgmap::Message<&CReceiver::OnResult>(WM_OPENSEARCHRESULT)}};

class SearchDialog : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterDeviceResources();
    s_image = MountVocabularyImage(kTestVocabulary);
    ASSERT_TRUE(platform::xml::CreateDomDocument(&theApp.m_pDocument));
    ASSERT_TRUE(theApp.m_pDocument.loadXML(kDocument));
  }
  // Empties the application's document so later suites do not search this one.
  static void TearDownTestSuite() {
    theApp.m_pDocument = {};
    std::filesystem::remove_all(s_image);
  }
  // Clears the ten history settings Recherche0 to Recherche9 before each test. The counts and
  // saved entries checked below assume an empty history at the start.
  void SetUp() override {
    g_nOrigin = ID_LANG_FR;
    for (int i = 0; i < 10; ++i) WriteSettingString(u"Recherche" + platform::ToText(i), u"");
  }
  static std::filesystem::path s_image;
};
std::filesystem::path SearchDialog::s_image;

TEST_F(SearchDialog, OkHandsOverTheChosenLinesElementToTheWindowThatOpensIt) {
  CDlgRecherche search;
  int rows = -1;
  ASSERT_EQ(RunModal(search,
                     [&] {
                       search.m_combo.SetWindowText(u"gare");
                       search.SendMessage(WM_COMMAND, IDC_RECHERCHE_FIND);
                       rows = search.m_list.GetCount();
                       // Row 1 is "la gare routière", the second match in document order.
                       search.m_list.SelectItem(1);
                       search.SendMessage(WM_COMMAND, IDOK);
                     }),
            IDOK);
  EXPECT_EQ(rows, 2);
  const DomNode expected = theApp.m_pDocument.selectSingleNode(u"//ligne[FR='la gare routière']/FR");
  ASSERT_TRUE(expected);
  // OK stores the chosen line's FR element itself, not the composed sentence.
  EXPECT_TRUE(search.m_pResult == expected);

  CReceiver home;
  ASSERT_TRUE(home.CreateEx(0, WindowClass::Generic, u"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  // The result is posted, not sent, so it only reaches OnResult once PumpMessages runs the queue.
  PostSearchResult(&home, search.m_pResult);
  PumpMessages();
  EXPECT_TRUE(home.m_received == expected);
  home.DestroyWindow();
}

TEST_F(SearchDialog, OneResultIsChosenAtOnceAndTheDialogStaysAboveTheMenuBar) {
  CDlgRecherche search;
  bool okEnabled = false, menuBar = false;
  CRect before, after;
  ASSERT_EQ(RunModal(search,
                     [&] {
                       search.m_combo.SetWindowText(u"routière");
                       search.SendMessage(WM_COMMAND, IDC_RECHERCHE_FIND);
                       // With a single match the row is chosen at once, so OK is enabled before
                       // any selection.
                       okEnabled = search.m_btnOK.IsWindowEnabled();
                       search.GetWindowRect(&before);
                       // The input panel coming up changes the settings; the dialog keeps its size.
                       search.SendMessage(WM_SETTINGCHANGE);
                       search.GetWindowRect(&after);
                       menuBar = IsMenuBarShown(&search);
                       search.SendMessage(WM_COMMAND, IDOK);
                     }),
            IDOK);
  EXPECT_TRUE(okEnabled);
  EXPECT_TRUE(menuBar);
  EXPECT_EQ(before, after);
  // The dialog's bottom edge sits on the menu bar's top: screen height minus menu bar height.
  EXPECT_EQ(before.bottom, kScreenHeight - kMenuBarHeight);
  EXPECT_TRUE(search.m_pResult == theApp.m_pDocument.selectSingleNode(u"//ligne[FR='la gare routière']/FR"));
}

TEST_F(SearchDialog, ALongSearchTextIsSearchedAndOnlyWhatReadsBackIsRemembered) {
  CDlgRecherche search;
  int rows = -1, entries = -1;
  // The long text finds no line, yet the search must not fail.
  const std::u16string longText(10000, u'e');
  ASSERT_EQ(RunModal(search,
                     [&] {
                       search.m_combo.SetWindowText(longText);
                       search.SendMessage(WM_COMMAND, IDC_RECHERCHE_FIND);
                       rows = search.m_list.GetCount();
                       search.m_combo.SetWindowText(u"gare");
                       search.SendMessage(WM_COMMAND, IDC_RECHERCHE_FIND);
                       // Two entries while the dialog is open: the long text and "gare".
                       entries = search.m_combo.GetCount();
                       search.SendMessage(WM_COMMAND, IDCANCEL);
                     }),
            IDCANCEL);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(entries, 2);
  // Only "gare" is saved as Recherche0. The long text is dropped, so Recherche1 stays empty.
  EXPECT_EQ(ReadSettingString(u"Recherche0", u""), u"gare");
  EXPECT_EQ(ReadSettingString(u"Recherche1", u""), u"");
}

// Return (IDOK) without a chosen line searches and keeps the dialog; nothing is handed over.
TEST_F(SearchDialog, OkWithoutAChosenLineSearchesAndKeepsTheDialog) {
  CDlgRecherche search;
  bool stayed = false;
  int found = 0;
  ASSERT_EQ(RunModal(search,
                     [&] {
                       search.m_combo.SetWindowText(u"gare");
                       search.SendMessage(WM_COMMAND, IDC_RECHERCHE_FIND);
                       // Emptying the list leaves OK with no chosen line. It then searches again
                       // and refills the list instead of closing, and m_pResult stays empty.
                       search.m_list.ResetContent();
                       search.SendMessage(WM_COMMAND, IDOK);
                       stayed = search.IsModalRunning();
                       found = search.m_list.GetCount();
                       search.SendMessage(WM_COMMAND, IDCANCEL);
                     }),
            IDCANCEL);
  EXPECT_TRUE(stayed);
  EXPECT_GT(found, 0);
  EXPECT_FALSE(search.m_pResult);
}

}  // namespace
