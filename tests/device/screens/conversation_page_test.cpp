// The conversation page in the test process, on a small document: the lines it lists and
// in which order, the sentence it composes across levels, choices and gaps, going back,
// the other side, and the lines it hands to the address entry.
#include "device/screens/conversation_page.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "device/app/kalimo_app.h"
#include "device/app/settings.h"
#include "device/audio/sentence_stretches.h"
#include "device/controls/zet_shared.h"
#include "device/res/device_resources.h"
#include "device/res/resource_ids.h"
#include "device/screens/home_screen.h"
#include "device/screens/info_dialog.h"
#include "platform/core/text.h"
#include "platform/ui/app.h"
#include "tests/support/ui_test_support.h"

using namespace platform::ui;
using platform::xml::DomNode;

namespace {

// Lines 3 and 4: the first has no French element, so it and the next are listed empty.
constexpr char16_t kDocument[] =
    uR"(<donnees langue="US">
<contexte titre="titre">
  <page tri="1">
    <locuteur>
      <ligne><FR>zoo</FR><US>Zoo</US><CN>动物园</CN></ligne>
      <ligne><FR>Zoo {grand}</FR><US>A...</US><CN>甲...</CN>
        <page><locuteur>
          <ligne><FR>b</FR><US>B...</US><CN>乙...</CN>
            <page><locuteur>
              <ligne><FR>c</FR><US>C</US><CN>丙</CN></ligne>
              <ligne><FR>points</FR><US>...</US><CN>...</CN></ligne>
            </locuteur></page>
          </ligne>
          <ligne><FR>espacé</FR><US>B2 ...</US><CN>乙2...</CN>
            <page><locuteur><ligne><FR>d</FR><US>D</US><CN>丁</CN></ligne></locuteur></page>
          </ligne>
        </locuteur></page>
      </ligne>
      <ligne><FR>apple</FR><US>I want [tea, coffee] now</US><CN>我要[茶, 咖啡]</CN></ligne>
      <ligne><US>no French</US></ligne>
      <ligne><FR>après</FR><US>after</US></ligne>
    </locuteur>
    <interlocuteur>
      <ligne><FR>réponse</FR><US>Answer</US><CN>回答</CN></ligne>
    </interlocuteur>
  </page>
</contexte>
<contexte titre="vide"><page><locuteur/></page></contexte>
<contexte titre="adresse"><page><locuteur>
  <ligne><FR><nom>Hôtel {Pékin}</nom><adresse>1 rue de l'Est</adresse><info>Près du métro.</info></FR>
    <CN><nom>北京饭店</nom><adresse>东城区</adresse></CN></ligne>
</locuteur></page></contexte>
</donnees>
)";

class ConversationPage : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterDeviceResources();
    s_image = MountVocabularyImage(kTestVocabulary);
    ASSERT_TRUE(platform::xml::CreateDomDocument(&theApp.m_pDocument));
    ASSERT_TRUE(theApp.m_pDocument.loadXML(kDocument)) << platform::Utf16ToUtf8(theApp.m_pDocument.parseError().reason);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(s_image); }
  void SetUp() override {
    g_nOrigin = ID_LANG_FR;
    g_nDestination = ID_LANG_US;
    g_bUserSpeaks = true;
  }

  // Runs a page on category `category` and `body` inside it; the page ends with `ending`
  // (IDCANCEL: the body leaves it open).
  static void Run(int category, const std::function<void(CDlgConversation&)>& body, intptr_t ending = IDCANCEL) {
    CDlgConversation page;
    page.m_pRoot = theApp.m_pDocument.selectNodes(u"//donnees/contexte").item(category);
    ASSERT_EQ(RunModal(page, [&] { body(page); }), ending);
  }

  static std::vector<std::u16string> Rows(CDlgConversation& page) {
    std::vector<std::u16string> rows;
    for (int k = 0; k < page.m_list.GetCount(); ++k) {
      std::u16string text;
      page.m_list.GetText(k, text);
      rows.push_back(text);
    }
    return rows;
  }
  static std::u16string Sentence(CDlgConversation& page) { return page.m_sentence.GetWindowText(); }
  // Selects the row showing `text`, as a tap would.
  static void Select(CDlgConversation& page, std::u16string_view text) {
    for (int k = 0; k < page.m_list.GetCount(); ++k) {
      std::u16string row;
      page.m_list.GetText(k, row);
      if (row == text) return page.m_list.SelectItem(k);
    }
    ADD_FAILURE() << "no row " << platform::Utf16ToUtf8(text);
  }
  static void Command(CDlgConversation& page, int id) { page.SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0); }

  static inline std::filesystem::path s_image;
};

TEST_F(ConversationPage, ASortedPageListsInCodeUnitOrderAndLinesKeepTheirIndex) {
  Run(0, [](CDlgConversation& page) {
    EXPECT_EQ(Rows(page), (std::vector<std::u16string>{u"", u"", u"Zoo grand", u"apple", u"zoo"}));
    std::vector<uintptr_t> data;
    for (int k = 0; k < page.m_list.GetCount(); ++k) data.push_back(page.m_list.GetItemData(k));
    EXPECT_EQ(data, (std::vector<uintptr_t>{3, 4, 1, 2, 0}));
    EXPECT_EQ(page.m_list.m_nSel, 0);
    Select(page, u"zoo");
    EXPECT_EQ(Sentence(page), u"Zoo");
    EXPECT_EQ(page.m_pages.back().selected, 0);
  });
  EXPECT_EQ(SortLinesByText({u"b", u"a", u"B", u"a"}), (std::vector<int>{2, 1, 3, 0}));
}

TEST_F(ConversationPage, TheSentenceIsComposedAcrossLevelsAndBackAndTopReselect) {
  struct Case {
    int destination;
    const char16_t* two;
    const char16_t* three;
    const char16_t* dots;
  } cases[] = {
      {ID_LANG_US, u"A B...", u"A B C", u"A B..."},
      {ID_LANG_CN, u"甲乙...", u"甲乙丙", u"甲乙..."},
  };
  for (const Case& c : cases) {
    g_nDestination = c.destination;
    Run(
        0,
        [&](CDlgConversation& page) {
          Select(page, u"Zoo grand");
          Command(page, IDC_CONVERSATION_ACTION);  // the line has a follow-up page: it opens
          EXPECT_EQ(Rows(page), (std::vector<std::u16string>{u"b", u"espacé"}));
          EXPECT_EQ(Sentence(page), c.two);
          Command(page, IDC_CONVERSATION_ACTION);
          EXPECT_EQ(page.m_pages.size(), 3u);
          std::u16string three = Sentence(page);
          std::erase(three, u'\n');
          EXPECT_EQ(three, c.three);
          Select(page, u"points");  // a text that is only the gap gets no blank
          EXPECT_EQ(Sentence(page), c.dots);
          Command(page, ID_BACK);
          EXPECT_EQ(page.m_list.m_nSel, 0);
          Command(page, ID_TOP);
          EXPECT_EQ(page.m_pages.size(), 1u);
          std::u16string row;
          page.m_list.GetText(page.m_list.m_nSel, row);
          EXPECT_EQ(row, u"Zoo grand");
          Command(page, ID_TOP);  // at the first level: the page ends
          EXPECT_FALSE(page.IsModalRunning());
        },
        IDOK);
  }
  // A text written with a blank before its dots keeps it: two blanks at the join.
  g_nDestination = ID_LANG_US;
  Run(0, [](CDlgConversation& page) {
    Select(page, u"Zoo grand");
    Command(page, ID_SUBPAGE);
    Select(page, u"espacé");
    Command(page, ID_SUBPAGE);
    EXPECT_EQ(Sentence(page), u"A B2  D");
  });
}

TEST_F(ConversationPage, ChoicesGapsAndInsertedTexts) {
  Run(0, [](CDlgConversation& page) {
    Select(page, u"apple");
    EXPECT_EQ(Sentence(page), u"I want tea now");
    page.ComposeSentence(1);
    EXPECT_EQ(Sentence(page), u"I want coffee now");
    page.ComposeSentence(7);  // past the alternatives: the group goes
    EXPECT_EQ(Sentence(page), u"I want  now");
    // An amount without a gap replaces the sentence, trimmed on the left.
    page.InsertIntoSentence(u" 12.50 yuan");
    EXPECT_EQ(Sentence(page), u"12.50 yuan");
    Select(page, u"Zoo grand");
    page.InsertIntoSentence(u" 12 yuan");
    EXPECT_EQ(Sentence(page), u"A 12 yuan");
  });
}

TEST_F(ConversationPage, TheOtherSideAndAPageWithoutLines) {
  g_bUserSpeaks = false;
  Run(0, [](CDlgConversation& page) {
    EXPECT_EQ(Rows(page), (std::vector<std::u16string>{u"réponse"}));
    EXPECT_EQ(Sentence(page), u"Answer");
  });
  g_bUserSpeaks = true;
  Run(1, [](CDlgConversation& page) {
    EXPECT_EQ(page.m_list.GetCount(), 0);
    EXPECT_EQ(page.m_pages.size(), 1u);
    Command(page, IDC_CONVERSATION_ACTION);
    Command(page, ID_SUBPAGE);
    Command(page, ID_INFO);
    EXPECT_EQ(Sentence(page), u"");
    EXPECT_TRUE(page.IsModalRunning());
  });
}

// By row: the address entry steps through the lines in the order they are listed.
TEST_F(ConversationPage, PageLinesAreHandedOutByRowAndNoneAfterTheEnd) {
  Run(0, [](CDlgConversation& page) {
    std::unique_ptr<DomNode> third(reinterpret_cast<DomNode*>(page.SendMessage(WM_GETPAGELINE, 2)));
    ASSERT_TRUE(third);
    EXPECT_EQ(third->selectSingleNode(u"FR").text(), u"Zoo {grand}");
    std::unique_ptr<DomNode> last(reinterpret_cast<DomNode*>(page.SendMessage(WM_GETPAGELINE, 4)));
    ASSERT_TRUE(last);
    EXPECT_EQ(last->selectSingleNode(u"FR").text(), u"zoo");
    EXPECT_EQ(page.SendMessage(WM_GETPAGELINE, 5), 0);
    EXPECT_EQ(page.SendMessage(WM_GETPAGELINE, WPARAM(-1)), 0);
  });
}

// A line with an address shows it; Translate switches between the two languages.
TEST_F(ConversationPage, AnAddressIsShownAndTranslatedBackAndForth) {
  g_nDestination = ID_LANG_CN;
  Run(2, [](CDlgConversation& page) {
    EXPECT_TRUE(page.m_cmdBar.IsButtonEnabled(ID_INFO));
    std::vector<std::u16string> names, addresses;
    std::vector<const void*> fonts;
    bool translateShown = false, stepsShown = true;
    PostTask([&] {
      auto* info = dynamic_cast<CDlgInfo*>(CWnd::GetActiveWindow());
      ASSERT_NE(info, nullptr);
      translateShown = info->m_btnTranslate.IsWindowVisible();
      stepsShown = info->m_btnPrev.IsWindowVisible() || info->m_btnNext.IsWindowVisible();
      for (int i = 0; i < 3; ++i) {
        names.push_back(info->GetDlgItemText(IDC_INFO_NAME));
        addresses.push_back(info->GetDlgItemText(IDC_INFO_ADDRESS));
        fonts.push_back(info->GetDlgItem(IDC_INFO_NAME)->GetFont()->GetSafeHandle());
        info->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_INFO_TRANSLATE, 0), 0);
      }
      info->EndDialog(IDOK);
    });
    Command(page, ID_INFO);
    EXPECT_TRUE(translateShown);
    EXPECT_FALSE(stepsShown);
    EXPECT_EQ(names, (std::vector<std::u16string>{u"Hôtel (Pékin)", u"北京饭店", u"Hôtel (Pékin)"}));
    EXPECT_EQ(addresses, (std::vector<std::u16string>{u"1 rue de l'Est", u"东城区", u"1 rue de l'Est"}));
    EXPECT_EQ(fonts, (std::vector<const void*>{g_fontBold.GetSafeHandle(), g_fontBoldChinese.GetSafeHandle(),
                                               g_fontBold.GetSafeHandle()}));
  });
}

// Runs `task` once the active window is a conversation page other than `not`.
void WhenPageIsUp(CDlgConversation* not_, const std::function<void(CDlgConversation*)>& task) {
  PostTask([not_, task] {
    auto* page = dynamic_cast<CDlgConversation*>(CWnd::GetActiveWindow());
    if (!page || page == not_) return WhenPageIsUp(not_, task);
    task(page);
  });
}

// A result handed over by a page reaches the home screen, which opens the result's category
// page on the level of the line, with the levels above it.
TEST_F(ConversationPage, ASearchResultHandedOverOpensOnItsOwnPage) {
  WriteSettingInt(u"afficherdemarrage", 0);
  theApp.m_pContexts = theApp.m_pDocument.selectNodes(u"//donnees/contexte");
  const DomNode found = theApp.m_pDocument.selectSingleNode(u"//ligne[FR='c']/US");
  ASSERT_TRUE(found);
  CDlgAccueil home;
  CWinApp program;  // the home screen is the program's main window
  program.m_pMainWnd = &home;
  size_t levels = 0;
  std::u16string sentence, row;
  const std::optional<intptr_t> ended = RunModal(home, [&] {
    WhenPageIsUp(nullptr, [&](CDlgConversation* first) {
      first->OpenSearchResult(found);
      WhenPageIsUp(first, [&](CDlgConversation* result) {
        levels = result->m_pages.size();
        sentence = Sentence(*result);
        result->m_list.GetText(result->m_list.m_nSel, row);
        result->EndDialog(IDOK);
      });
    });
    home.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_CATEGORY_FIRST + 1, 0), 0);
    PumpMessages();  // the result handed to the home screen opens its page
  });
  program.m_pMainWnd = nullptr;
  ASSERT_EQ(ended, IDCANCEL);
  EXPECT_EQ(levels, 3u);
  EXPECT_EQ(sentence, u"A B C");
  EXPECT_EQ(row, u"c");
}

TEST(SentenceStretches, PlayTheTopLevelFirstAndEachInTheOrderWritten) {
  const std::vector<SoundStretch> stretches =
      SentenceStretches({u"0:01-0:02;0:03.5-0:04", u"", u"[0:10-0:10.250];abc;1:00-0:30;0:00-0:12;0:05;0:20-0:20.100"});
  std::vector<std::pair<int, int>> got;
  for (const SoundStretch& s : stretches) got.emplace_back(s.startMs, s.lengthMs);
  // Garbage, an end before its start, over 10 s and a missing "-" are left out.
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{1000, 1000}, {3005, 995}, {10000, 250}, {20000, 100}}));
  EXPECT_TRUE(SentenceStretches({}).empty());
}

}  // namespace
