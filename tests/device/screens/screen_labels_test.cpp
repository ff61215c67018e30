// The labels of the help page and the about box, taken from the project's vocabulary, fit
// their controls in each of the five languages: nothing is cut at a button's frame, a
// check box's edge or the caption's close button.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "device/app/kalimo_app.h"
#include "device/content/languages.h"
#include "device/res/device_resources.h"
#include "device/res/resource_ids.h"
#include "device/screens/about_box.h"
#include "device/screens/help_page.h"
#include "platform/core/text.h"
#include "platform/ui/app.h"
#include "platform/ui/gdi.h"
#include "tests/support/ui_test_support.h"

using namespace platform::ui;

namespace {

// Room a label leaves inside its control: a kit button's face lies within a one-pixel
// margin and a one-pixel frame, and its caption keeps a pixel clear of the frame; a check
// box's text starts 4 pixels right of its 13-pixel box.
constexpr int kButtonInset = 2 * 3;
constexpr int kPictureWidth = 20;
constexpr int kCheckBoxInset = 13 + 4;

int TextWidth(CWnd* control) {
  CClientDC dc(control);
  CFont* old = dc.SelectObject(control->GetFont());
  const int width = dc.GetTextExtent(control->GetWindowText()).cx;
  dc.SelectObject(old);
  return width;
}

int Width(CWnd* control) {
  CRect r;
  control->GetWindowRect(&r);
  return r.Width();
}

// What the label of `control` lacks to fit (0 when it fits).
int Shortfall(CWnd* control) {
  int need = TextWidth(control);
  if (auto* button = dynamic_cast<CZetButton*>(control)) {
    need += kButtonInset + (button->m_nImage >= 0 && !button->m_pImageList ? kPictureWidth : 0);
  } else {
    need += kCheckBoxInset;
  }
  return std::max(0, need - Width(control));
}

// The title lies between the icon's square and the close button at the right end.
int TitleShortfall(CZetDialog* dialog) {
  CClientDC dc(&dialog->m_wndCaption);
  CFont* old = dc.SelectObject(dialog->m_wndCaption.m_pFont);
  const int width = dc.GetTextExtent(dialog->GetWindowText()).cx;
  dc.SelectObject(old);
  return std::max(0, width - (Width(&dialog->m_wndCaption) - 2 * kCaptionHeight));
}

class ScreenLabels : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterDeviceResources();
    std::ifstream file(std::string(KALIMO_CONTENT_SOURCES) + "/vocabulaire.inc");
    std::stringstream text;
    text << file.rdbuf();
    s_image = MountVocabularyImage(text.str());
  }
  static void TearDownTestSuite() {
    g_nOrigin = ID_LANG_FR;
    std::filesystem::remove_all(s_image);
  }
  static std::filesystem::path s_image;
};
std::filesystem::path ScreenLabels::s_image;

TEST_F(ScreenLabels, TheHelpPageAndTheAboutBoxFitTheirLabelsInEveryLanguage) {
  for (int language : {ID_LANG_FR, ID_LANG_US, ID_LANG_IT, ID_LANG_SP, ID_LANG_CN}) {
    g_nOrigin = language;
    const std::string code = platform::Utf16ToUtf8(GetLanguageCode(language));
    CDlgAide help;
    ASSERT_EQ(RunModal(help,
                       [&] {
                         EXPECT_EQ(TitleShortfall(&help), 0) << code;
                         for (int id : {int(IDC_AIDE_ABOUT), int(IDOK), int(IDC_AIDE_SHOW_AT_START)}) {
                           CWnd* control = help.GetDlgItem(id);
                           if (!control) {
                             ADD_FAILURE() << "no control " << id;
                             continue;
                           }
                           EXPECT_FALSE(control->GetWindowText().empty()) << code << " " << id;
                           EXPECT_EQ(Shortfall(control), 0)
                               << code << " " << platform::Utf16ToUtf8(control->GetWindowText());
                         }
                         CDlgAPropos about;
                         ASSERT_EQ(RunModal(about,
                                            [&] {
                                              EXPECT_EQ(TitleShortfall(&about), 0) << code;
                                              CWnd* ok = about.GetDlgItem(IDOK);
                                              ASSERT_NE(ok, nullptr);
                                              EXPECT_EQ(Shortfall(ok), 0)
                                                  << code << " " << platform::Utf16ToUtf8(ok->GetWindowText());
                                            }),
                                   IDCANCEL);
                       }),
              IDCANCEL);
  }
}

}  // namespace
