// The kit's scrolling list in a dialog of its own: the notifications it sends (as
// sequences), the choice controls of its lines, wrapping, taps and keys, and scrolling.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "device/controls/wrap_text.h"
#include "device/controls/zet_combo_box.h"
#include "device/controls/zet_list_box.h"
#include "device/controls/zet_shared.h"
#include "platform/core/text.h"
#include "platform/ui/app.h"
#include "platform/ui/dialog.h"
#include "tests/support/ui_test_support.h"

using namespace platform::ui;

namespace {

constexpr UINT kListDialog = 9200;
constexpr int kList = 1000;

const DialogTemplate kListTemplate{
    kListDialog, 139,
    120,         WS_POPUP,
    u"",         u"Tahoma",
    13,          {{WindowClass::ListBox, u"", kList, 0, 0, 139, 60, WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY}}};

// Records the list's notifications to its parent, in order.
class CListDlg : public CDialog {
 public:
  CListDlg() : CDialog(kListDialog, nullptr) {}
  CZetListBox m_list;
  std::vector<UINT> heard;

  void DoDataExchange(CDataExchange* dx) override { DDX_Control(dx, kList, m_list); }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    CreateSharedFonts();
    m_list.SetFont(&g_fontNormal);
    return TRUE;
  }
  BOOL OnCommand(WPARAM wp, LPARAM lp) override {
    if (LOWORD(wp) != kList) return CDialog::OnCommand(wp, lp);
    EXPECT_EQ(reinterpret_cast<HWND>(lp), m_list.m_hWnd);
    heard.push_back(HIWORD(wp));
    return TRUE;
  }
  // The notifications heard while `f` runs.
  std::vector<UINT> During(const std::function<void()>& f) {
    heard.clear();
    f();
    return heard;
  }
  void Fill(const std::vector<std::u16string>& lines) {
    m_list.ResetContent();
    for (const std::u16string& line : lines) m_list.AddString(line);
    m_list.UpdateScrollBar();
  }
  void Key(UINT key) { m_list.SendMessage(WM_KEYDOWN, key, 1); }
  void Scroll(UINT code, int position = 0) {
    m_list.SendMessage(WM_VSCROLL, MAKEWPARAM(int(code), position), LPARAM(m_list.m_scrollBar.m_hWnd));
  }
};

void RunList(const std::function<void(CListDlg*)>& body) {
  CListDlg dlg;
  ASSERT_EQ(RunModal(dlg, [&] { body(&dlg); }), IDCANCEL);
}

using Heard = std::vector<UINT>;

class ZetList : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { RegisterDialogTemplate(&kListTemplate); }
};

TEST_F(ZetList, SelectionNotifiesOnlyWhenItChangesAndDoubleTapsNeedASelection) {
  RunList([](CListDlg* d) {
    d->Fill({u"un", u"deux", u"trois"});
    EXPECT_EQ(d->m_list.m_nSel, -1);
    EXPECT_EQ(d->During([&] { d->m_list.SelectItem(0); }), (Heard{LBN_SELCHANGE}));
    EXPECT_EQ(d->During([&] { d->m_list.SelectItem(0); }), Heard{});
    EXPECT_EQ(d->During([&] { d->Key(VK_UP); }), Heard{});
    EXPECT_EQ(d->During([&] {
      d->Key(VK_DOWN);
      d->Key(VK_DOWN);
    }),
              (Heard{LBN_SELCHANGE, LBN_SELCHANGE}));
    EXPECT_EQ(d->During([&] { d->Key(VK_DOWN); }), Heard{});
    EXPECT_EQ(d->m_list.m_nSel, 2);
    EXPECT_EQ(d->During([&] { d->m_list.SendMessage(WM_LBUTTONDBLCLK, 1, MAKELPARAM(5, 5)); }), (Heard{LBN_DBLCLK}));
    EXPECT_EQ(d->During([&] { d->m_list.SelectItem(-1); }), (Heard{LBN_SELCHANGE}));
    EXPECT_EQ(d->During([&] { d->m_list.SendMessage(WM_LBUTTONDBLCLK, 1, MAKELPARAM(5, 5)); }), Heard{});
    // A tap selects the line under it; a tap below the last line changes nothing.
    const int row = d->m_list.GetLineHeight();
    EXPECT_EQ(d->During([&] { d->m_list.SendMessage(WM_LBUTTONDOWN, 1, MAKELPARAM(5, row + row / 2)); }),
              (Heard{LBN_SELCHANGE}));
    EXPECT_EQ(d->m_list.m_nSel, 1);
    EXPECT_EQ(d->During([&] { d->m_list.SendMessage(WM_LBUTTONDOWN, 1, MAKELPARAM(5, 3 * row + 2)); }), Heard{});
    EXPECT_EQ(d->m_list.m_nSel, 1);
  });
}

TEST_F(ZetList, AChoiceGroupBecomesUnderscoresUnderAChoiceControl) {
  RunList([](CListDlg* d) {
    d->Fill({u"Je viens [de France, du Canada] demain", u"vide [] ici", u"ouvert [a, b", u"deux [a, b] et [c, d]"});
    std::u16string text;
    d->m_list.GetText(0, text);
    auto* choice = dynamic_cast<CZetComboBox*>(d->m_list.GetDlgItem(1));
    ASSERT_NE(choice, nullptr);
    CClientDC dc(nullptr);
    dc.SelectObject(&g_fontNormal);
    const int widest = dc.GetTextExtent(u"du Canada").cx, underscore = dc.GetTextExtent(u"_").cx;
    EXPECT_EQ(choice->m_nChars, (widest + underscore - 1) / underscore + 2);
    EXPECT_EQ(text, u"Je viens " + std::u16string(size_t(choice->m_nChars), u'_') + u" demain");
    EXPECT_EQ(choice->m_strChoices, (std::vector<std::u16string>{u"de France", u"du Canada"}));
    EXPECT_EQ(d->m_list.GetChoice(0), 0);
    // Empty or unclosed brackets stay as written; only the first group is a choice.
    d->m_list.GetText(1, text);
    EXPECT_EQ(text, u"vide [] ici");
    EXPECT_EQ(d->m_list.GetChoice(1), -1);
    d->m_list.GetText(2, text);
    EXPECT_EQ(text, u"ouvert [a, b");
    EXPECT_EQ(d->m_list.GetChoice(2), -1);
    d->m_list.GetText(3, text);
    EXPECT_NE(text.find(u"et [c, d]"), std::u16string::npos);
    EXPECT_EQ(d->m_list.GetChoice(3), 0);
    // Out of range: answered, not reported.
    d->m_list.GetText(9, text);
    EXPECT_EQ(text, u"");
    EXPECT_EQ(d->m_list.GetChoice(9), -1);
    EXPECT_EQ(d->m_list.GetItemData(9), 0u);
    EXPECT_FALSE(d->m_list.SetItemData(9, 1));
    EXPECT_FALSE(d->m_list.EnsureVisible(9));
  });
}

// A long list makes the choice controls of the lines in view only; a line further down has
// its underscores and its first alternative already, and its control once it is shown.
TEST_F(ZetList, ChoiceControlsAreMadeForTheLinesInView) {
  RunList([](CListDlg* d) {
    std::vector<std::u16string> lines;
    for (int i = 0; i < 200; ++i) lines.push_back(u"ligne " + platform::ToText(i) + u" [de France, du Canada]");
    d->Fill(lines);
    // Control ids are line numbers + 1: the last line shown whole has its control, the one
    // cut by the bottom (not drawn) has none yet.
    CRect client;
    d->m_list.GetClientRect(&client);
    const int whole = client.Height() / d->m_list.GetItemHeight(0);
    ASSERT_LT(whole, 20);
    EXPECT_NE(d->m_list.GetDlgItem(whole), nullptr);
    EXPECT_EQ(d->m_list.GetDlgItem(whole + 1), nullptr);
    EXPECT_EQ(d->m_list.GetDlgItem(199 + 1), nullptr);
    std::u16string first, last;
    d->m_list.GetText(0, first);
    d->m_list.GetText(199, last);
    EXPECT_EQ(last.substr(last.find(u'_')), first.substr(first.find(u'_')));
    EXPECT_EQ(d->m_list.GetChoice(199), 0);
    std::vector<CWnd::DumpRow> rows;
    int selection = 0, top = 0;
    d->m_list.GetRowsForDriver(&rows, &selection, &top);
    ASSERT_EQ(rows.size(), 200u);
    EXPECT_EQ(rows[199].choice, u"de France");

    d->m_list.SelectItem(199);
    d->m_list.EnsureVisible(199);
    auto* shown = dynamic_cast<CZetComboBox*>(d->m_list.GetDlgItem(199 + 1));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->IsWindowVisible());
    EXPECT_EQ(shown->m_strChoices, (std::vector<std::u16string>{u"de France", u"du Canada"}));
    // The controls of the lines scrolled away are hidden, not lost.
    auto* away = dynamic_cast<CZetComboBox*>(d->m_list.GetDlgItem(1));
    ASSERT_NE(away, nullptr);
    EXPECT_FALSE(away->IsWindowVisible());
    // Back at the top, the control of a line now below the view does not stay over the
    // rows in view, and the first line's shows again.
    d->m_list.SetTopIndex(0);
    EXPECT_FALSE(shown->IsWindowVisible());
    EXPECT_TRUE(away->IsWindowVisible());
  });
}

// A choice made in the popup: the line selected again through "none", two notifications.
TEST_F(ZetList, ChoosingAnAlternativeNotifiesTwiceWithTheNewChoice) {
  RunList([](CListDlg* d) {
    d->Fill({u"Je viens [de France, du Canada] demain", u"autre"});
    d->m_list.SelectItem(0);
    auto* choice = dynamic_cast<CZetComboBox*>(d->m_list.GetDlgItem(1));
    ASSERT_NE(choice, nullptr);
    PostTask([&] {
      // The open popup holds the pointer.
      if (CWnd* popup = CWnd::GetCapture()) popup->SelectRowForDriver(1);
    });
    const auto after = d->During([&] { choice->SendMessage(WM_LBUTTONDOWN, 1, MAKELPARAM(2, 2)); });
    EXPECT_EQ(after, (Heard{LBN_SELCHANGE, LBN_SELCHANGE}));
    EXPECT_EQ(d->m_list.m_nSel, 0);
    EXPECT_EQ(d->m_list.GetChoice(0), 1);
    // Dismissed without a choice: the line is only selected.
    d->m_list.SelectItem(1);
    PostTask([] {
      if (CWnd* popup = CWnd::GetCapture()) popup->SendMessage(WM_KEYDOWN, VK_ESCAPE, 1);
    });
    EXPECT_EQ(d->During([&] { choice->SendMessage(WM_LBUTTONDOWN, 1, MAKELPARAM(2, 2)); }), (Heard{LBN_SELCHANGE}));
    EXPECT_EQ(d->m_list.GetChoice(0), 1);
  });
}

TEST_F(ZetList, LongLinesWrapAndTheScrollBarComesOnlyWhenTheLinesDoNotFit) {
  RunList([](CListDlg* d) {
    const int row = d->m_list.GetLineHeight();
    ASSERT_GT(row, 0);
    d->m_list.FitHeightToLines();
    CRect client;
    d->m_list.GetClientRect(&client);
    EXPECT_EQ(client.Height() % row, 2);
    d->Fill({u"court", u"une ligne bien trop longue pour tenir sur une seule rangée de la liste"});
    EXPECT_EQ(d->m_list.m_scrollBar.m_hWnd, nullptr);
    CRect first, second;
    d->m_list.GetItemRect(0, &first);
    d->m_list.GetItemRect(1, &second);
    EXPECT_EQ(first.Height(), row);
    EXPECT_EQ(second.Height(), 2 * row);

    std::vector<std::u16string> many;
    for (int i = 0; i < 20; ++i) many.push_back(u"ligne " + platform::ToText(i));
    d->Fill(many);
    ASSERT_NE(d->m_list.GetDlgItem(CZetListBox::kScrollBarId), nullptr);
    SCROLLINFO info;
    d->m_list.m_scrollBar.GetScrollInfo(&info);
    const int page = (client.Height() - 2) / row;
    EXPECT_EQ(info.nMin, 0);
    EXPECT_EQ(info.nMax, 20);
    EXPECT_EQ(int(info.nPage), page);
    d->m_list.SelectItem(0);
    d->Scroll(SB_LINEUP);  // at the top: nothing
    EXPECT_EQ(d->m_list.m_nTop, 0);
    d->Scroll(SB_LINEDOWN);
    EXPECT_EQ(d->m_list.m_nTop, 1);
    EXPECT_EQ(d->m_list.m_nSel, 1);  // the selection stays in view
    EXPECT_EQ(d->m_list.m_scrollBar.GetScrollPos(), 1);
    const int bottom = d->m_list.GetBottomIndex();
    d->Scroll(SB_PAGEDOWN);
    EXPECT_EQ(d->m_list.m_nTop, bottom + 1);
    EXPECT_EQ(d->m_list.m_nSel, bottom + 1);
    d->Scroll(SB_PAGEUP);
    EXPECT_LT(d->m_list.m_nTop, bottom + 1);
    EXPECT_EQ(d->m_list.m_nSel, d->m_list.m_nTop);
    // The thumb at the end shows the last line, and only lines that fit below the top.
    d->Scroll(SB_THUMBPOSITION, 20 - page);
    EXPECT_EQ(d->m_list.GetBottomIndex(), 19);
    EXPECT_EQ(d->m_list.m_nSel, d->m_list.m_nTop);
    d->Scroll(SB_LINEDOWN);  // the last line is in view: nothing
    EXPECT_EQ(d->m_list.GetBottomIndex(), 19);
    // Keys keep the selection in view.
    d->m_list.SelectItem(d->m_list.m_nTop);
    const int top = d->m_list.m_nTop;
    d->Key(VK_UP);
    EXPECT_EQ(d->m_list.m_nTop, top - 1);
    d->m_list.ResetContent();
    EXPECT_EQ(d->m_list.GetDlgItem(CZetListBox::kScrollBarId), nullptr);
    EXPECT_EQ(d->m_list.m_nSel, -1);
    EXPECT_EQ(d->m_list.m_nTop, 0);
  });
}

// Rows hold every glyph whole: the accents over capitals and the descenders are drawn as
// they are alone on a large canvas, and no sliver of a line that does not fit shows below
// the last whole one.
TEST_F(ZetList, RowsShowAccentedCapitalsAndDescendersWholeAndNoSliverBelow) {
  bool ran = false;
  RunList([&](CListDlg* d) {
    ran = true;
    const std::vector<std::u16string> lines = {
        u"À quelle heure ?", u"È lontano?", u"Écrivez-le", u"Ça gjpqy",
        u"Ñ ligne bien trop longue pour tenir sur une seule rangée, qui passe le bas"};
    d->Fill(lines);
    CRect client;
    d->m_list.GetClientRect(&client);
    CBitmap painted;
    {
      CDC dc;
      ASSERT_TRUE(dc.CreateBitmapDC(&painted, client.Width(), client.Height()));
      d->m_list.PaintLines(&dc);
    }
    auto dark = [](const CBitmap& b, int x, int y) {
      const COLORREF c = b.GetPixel(x, y);
      return GetRValue(c) + GetGValue(c) + GetBValue(c) < 384;
    };
    auto darkIn = [&](const CBitmap& b, int top, int bottom, int width) {
      int count = 0;
      for (int y = top; y < bottom; ++y)
        for (int x = 0; x < width; ++x) count += dark(b, x, y);
      return count;
    };
    int top = 0, whole = 0;
    for (int n = 0; n < int(lines.size()); ++n) {
      const int height = d->m_list.GetItemHeight(n);
      if (top + height > client.Height()) break;
      // The same text drawn without any clip, far from every edge.
      CBitmap alone;
      {
        CDC dc;
        ASSERT_TRUE(dc.CreateBitmapDC(&alone, client.Width(), 3 * height));
        dc.SelectObject(d->m_list.GetFont());
        dc.DrawText(lines[size_t(n)], CRect(1, height, client.Width(), 2 * height), DT_NOCLIP | DT_SINGLELINE);
      }
      const int expected = darkIn(alone, 0, 3 * height, client.Width());
      EXPECT_GT(expected, 0);
      EXPECT_EQ(darkIn(painted, top, top + height, client.Width()), expected)
          << platform::Utf16ToUtf8(lines[size_t(n)]);
      top += height;
      ++whole;
    }
    EXPECT_EQ(whole, 4);  // the wrapped line does not fit whole
    EXPECT_GT(d->m_list.GetItemHeight(4), client.Height() - top);
    EXPECT_EQ(darkIn(painted, top, client.Height(), client.Width()), 0);
  });
  EXPECT_TRUE(ran);
}

// A line is wrapped once and the rows are kept: a narrower list or another font must wrap it
// again, and the choice control must sit over its underscores in the rows as drawn.
TEST_F(ZetList, RowsFollowTheWidthAndTheFontAndTheChoiceSitsOverItsRun) {
  RunList([](CListDlg* d) {
    const int row = d->m_list.GetLineHeight();
    const std::u16string line = u"Je voudrais partir demain matin très tôt vers [la gare, l'aéroport] s'il vous plaît";
    // The rows of the line as the list would draw them now, its height and where its run is.
    auto check = [&](const char* when) {
      std::u16string text;
      d->m_list.GetText(0, text);
      const int rows = WrapTextToWidth(&d->m_list, text);
      CRect item;
      d->m_list.GetItemRect(0, &item);
      EXPECT_EQ(item.Height(), rows * row) << when;
      const size_t run = text.find(u'_'), newline = text.rfind(u'\n', run);
      const size_t rowStart = newline == std::u16string::npos ? 0 : newline + 1;
      CClientDC dc(nullptr);
      dc.SelectObject(d->m_list.GetFont());
      CRect choice;
      d->m_list.GetDlgItem(1)->GetWindowRect(&choice);
      d->m_list.ScreenToClient(&choice);
      EXPECT_EQ(choice.left, dc.GetTextExtent(std::u16string_view(text).substr(rowStart, run - rowStart)).cx) << when;
      EXPECT_EQ(choice.top, int(std::count(text.begin(), text.begin() + std::ptrdiff_t(run), u'\n')) * row) << when;
      return rows;
    };
    d->Fill({line});
    const int wide = check("as filled");
    EXPECT_GE(wide, 2);
    CRect r;
    d->m_list.GetWindowRect(&r);
    d->m_list.MoveWindow(0, 0, r.Width() * 2 / 3, r.Height());
    d->m_list.UpdateScrollBar();
    const int narrow = check("narrower");
    EXPECT_GT(narrow, wide);
    CFont large;
    large.CreateFont(22, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, u"Tahoma");
    d->m_list.SetFont(&large);
    d->m_list.UpdateScrollBar();
    EXPECT_GT(check("larger font"), narrow);
    // Chinese closing punctuation right after the run takes the run down with it: the choice
    // goes down too.
    d->m_list.SetFont(&g_fontNormalChinese);
    d->Fill({u"我要[一个, 两个]。"});
    std::u16string text;
    d->m_list.GetText(0, text);
    CClientDC dc(nullptr);
    dc.SelectObject(&g_fontNormalChinese);
    d->m_list.MoveWindow(0, 0, dc.GetTextExtent(text.substr(0, text.rfind(u'_') + 1)).cx + 2, r.Height());
    d->m_list.UpdateScrollBar();
    EXPECT_EQ(check("punctuation after the run"), 2);
    d->m_list.SetFont(&g_fontNormal);
  });
}

}  // namespace
