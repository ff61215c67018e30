// Breaking texts into rows that fit a window.
#include "device/controls/wrap_text.h"

#include <gtest/gtest.h>

#include "device/controls/zet_shared.h"
#include "platform/core/text.h"
#include "platform/ui/app.h"
#include "platform/ui/gdi.h"

using namespace platform::ui;

namespace {

class WrapText : public ::testing::Test {
 protected:
  void SetUp() override {
    m_font.CreateFont(14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, u"Tahoma");
    m_window.Create(u"", WS_POPUP, CRect(0, 0, 120, 40), nullptr, 0);
    m_window.SetFont(&m_font);
  }
  int Width(std::u16string_view s) {
    CDC dc;
    dc.SelectObject(&m_font);
    return dc.GetTextExtent(s).cx;
  }
  void Resize(int width) { m_window.MoveWindow(0, 0, width, 40); }
  CFont m_font;
  CWnd m_window;
};

TEST_F(WrapText, ShortAndEmptyTextsStayOnOneRow) {
  for (const char16_t* s : {u"", u"Merci", u"Bonjour madame"}) {
    std::u16string text = s;
    EXPECT_EQ(WrapTextToWidth(&m_window, text), 1);
    EXPECT_EQ(text, s);
  }
}

TEST_F(WrapText, LongTextsBreakAfterABlankAndLoseNoCharacter) {
  // Over a range of widths the breaks fall on a blank, on two blanks and inside words: every
  // row fits (its closing blanks aside), no word is cut, no row starts with a blank.
  for (const std::u16string& original :
       {std::u16string(u"Pourriez-vous m'indiquer le chemin de la gare centrale s'il vous plaît ?"),
        std::u16string(u"Où  est  la  gare  centrale  de  la  ville,  s'il  vous  plaît ?")}) {
    for (int width = 100; width <= 160; ++width) {
      Resize(width);
      std::u16string text = original;
      const int rows = WrapTextToWidth(&m_window, text);
      EXPECT_GE(rows, 3);
      std::u16string joined;
      size_t start = 0, count = 0;
      while (start <= text.size()) {
        size_t nl = text.find(u'\n', start);
        std::u16string row = text.substr(start, nl == std::u16string::npos ? std::u16string::npos : nl - start);
        EXPECT_LE(Width(platform::TrimRight(row)), width) << count;
        ASSERT_FALSE(row.empty());
        EXPECT_NE(row.front(), u' ') << width << ": " << platform::Utf16ToUtf8(row);
        if (nl != std::u16string::npos) {
          EXPECT_EQ(row.back(), u' ') << count;  // no word cut
        }
        joined += row;
        ++count;
        if (nl == std::u16string::npos) break;
        start = nl + 1;
      }
      EXPECT_EQ(int(count), rows);
      EXPECT_EQ(joined, original);
    }
  }
}

TEST_F(WrapText, ARunOfUnderscoresIsNeverSplit) {
  // Size the window so that the row would end inside the run.
  const std::u16string head = u"Je voudrais ";
  Resize(Width(head + u"____"));
  std::u16string text = head + u"__________ svp";
  WrapTextToWidth(&m_window, text);
  EXPECT_NE(text.find(u"\n__________"), std::u16string::npos) << std::string(text.begin(), text.end());
}

TEST_F(WrapText, ChinesePunctuationNeverStartsARow) {
  // The row is full just before the question mark: the character before it goes down too.
  const std::u16string head = u"请问，洗手间在哪儿";
  Resize(Width(head));
  std::u16string text = head + u"？";
  EXPECT_EQ(WrapTextToWidth(&m_window, text), 2);
  EXPECT_EQ(text, u"请问，洗手间在哪\n儿？");
}

TEST_F(WrapText, ATimeOrANumberInChineseIsNotCut) {
  // The row ends inside "14:30": the whole time goes down.
  const std::u16string head = u"预计到达时间明天";
  Resize(Width(head + u"14"));
  std::u16string text = head + u"14:30";
  WrapTextToWidth(&m_window, text);
  EXPECT_EQ(text, head + u"\n14:30");
}

TEST_F(WrapText, AWordWiderThanTheRowIsCut) {
  Resize(Width(u"Bonjour"));
  std::u16string text = u"Anticonstitutionnellement";
  EXPECT_GE(WrapTextToWidth(&m_window, text), 3);
  std::u16string joined = text;
  std::erase(joined, u'\n');
  EXPECT_EQ(joined, u"Anticonstitutionnellement");
}

TEST_F(WrapText, AWindowNarrowerThanOneCharacterStillMakesProgress) {
  Resize(2);
  std::u16string text = u"abc";
  EXPECT_EQ(WrapTextToWidth(&m_window, text), 3);
  EXPECT_EQ(text, u"a\nb\nc");
  Resize(0);
  text = u"abc";
  EXPECT_EQ(WrapTextToWidth(&m_window, text), 1);
}

}  // namespace
