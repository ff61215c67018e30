// The dialog base and the image button: full-screen pages below their caption strip,
// vocabulary labels and fonts by language, the kit's button drawing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "device/app/kalimo_app.h"
#include "device/controls/zet_dialog.h"
#include "device/controls/zet_shared.h"
#include "device/res/device_resources.h"
#include "device/res/resource_ids.h"
#include "device/screens/about_box.h"
#include "platform/core/device_image.h"
#include "platform/core/text.h"
#include "platform/ui/app.h"
#include "platform/ui/feedback.h"
#include "platform/ui/shell.h"
#include "tests/support/ui_test_support.h"

using namespace platform::ui;

namespace {

// kButtons is the page with the calculator-like buttons; kBare has only a label, with no OK or
// Cancel.
constexpr UINT kButtons = 9100;
constexpr UINT kBare = 9101;
// These control ids link the template entries to the CZetButton members and to the label whose
// offset is checked.
constexpr int kPlus = 1200, kEquals = 1201, kEuroButton = 1202, kRates = 1203, kEdit = 1204, kLabel = 1205;

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// OK, Cancel and coloured buttons, as the calculator has them.
const DialogTemplate kButtonsDialog{
    kButtons,
    139,
    150,
    WS_POPUP,
    u"",
    u"Tahoma",
    13,
    {
        {WindowClass::Static, u"Boutons de la trousse", kLabel, 4, 4, 130, 10, kChild},
        {WindowClass::Edit, u"12.50", kEdit, 4, 18, 130, 12, kChild | WS_BORDER | WS_TABSTOP},
        {WindowClass::Button, u"+", kPlus, 4, 36, 40, 20, kChild | WS_TABSTOP},
        {WindowClass::Button, u"=", kEquals, 48, 36, 40, 20, kChild | WS_TABSTOP},
        {WindowClass::Button, u"€", kEuroButton, 92, 36, 40, 20, kChild | WS_TABSTOP},
        {WindowClass::Button, u"Cours...", kRates, 4, 62, 128, 18, kChild | WS_TABSTOP},
        {WindowClass::Button, u"OK", IDOK, 4, 128, 60, 18, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {WindowClass::Button, u"Abandon", IDCANCEL, 72, 128, 60, 18, kChild | WS_TABSTOP},
    }};

// Only a static label, so CZetDialog finds no OK or Cancel to turn into image buttons.
const DialogTemplate kBareDialog{
    kBare, 139, 100, WS_POPUP, u"", u"Tahoma", 13, {{WindowClass::Static, u"Rien", kLabel, 4, 4, 130, 10, kChild}}};

// Loads any template id; the four extra buttons are bound, coloured and given fonts only when the
// page is kButtons, since the other templates used here have no such controls.
class CButtonsDlg : public CZetDialog {
 public:
  explicit CButtonsDlg(UINT id = kButtons) : CZetDialog(id, nullptr) {}
  CZetButton m_btnPlus, m_btnEquals, m_btnEuro, m_btnRates;
  // Client rectangles of the children as laid out from the template, before the base
  // initialisation moves them.
  std::vector<CRect> templateRects;

  void DoDataExchange(CDataExchange* dx) override {
    CZetDialog::DoDataExchange(dx);
    if (m_nIDHelp != kButtons) return;
    DDX_Control(dx, kPlus, m_btnPlus);
    DDX_Control(dx, kEquals, m_btnEquals);
    DDX_Control(dx, kEuroButton, m_btnEuro);
    DDX_Control(dx, kRates, m_btnRates);
  }
  BOOL OnInitDialog() override {
    // Collected before CZetDialog::OnInitDialog, which the first test shows shifts every control
    // down by kCaptionHeight; collecting them afterwards would lose the template positions.
    for (CWnd* c : GetChildren()) {
      CRect r;
      c->GetWindowRect(&r);
      ScreenToClient(&r);
      templateRects.push_back(r);
    }
    if (m_nIDHelp == kButtons) {
      m_btnPlus.m_crBack = RGB(250, 121, 86);
      m_btnPlus.m_crText = RGB(255, 255, 255);
      m_btnEquals.m_crBack = RGB(86, 121, 250);
      m_btnEuro.m_crBack = RGB(228, 253, 59);
    }
    CZetDialog::OnInitDialog();
    // TRUE looks the title key up in the vocabulary by origin language; with FALSE the text is
    // shown as written.
    SetDialogTexts(u"titre", TRUE);
    if (m_nIDHelp == kButtons) {
      // Changes made after the base initialisation: a bold font for the origin language, a
      // disabled button, a button shown pushed, and the shared bold font on the coloured buttons.
      m_btnRates.SetFont(BoldFontOfOrigin());
      m_btnRates.EnableWindow(FALSE);
      m_btnEquals.SetState(TRUE);
      for (CWnd* b : std::initializer_list<CWnd*>{&m_btnPlus, &m_btnEquals, &m_btnEuro}) b->SetFont(&g_fontBold);
    }
    return TRUE;
  }
};

class ZetKit : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    RegisterDeviceResources();
    RegisterDialogTemplate(&kButtonsDialog);
    RegisterDialogTemplate(&kBareDialog);
    s_image = MountVocabularyImage(kTestVocabulary);
  }
  static void TearDownTestSuite() { std::filesystem::remove_all(s_image); }
  // Several tests change g_nOrigin, so each test starts again from French.
  void SetUp() override { g_nOrigin = ID_LANG_FR; }
  static std::filesystem::path s_image;
};
std::filesystem::path ZetKit::s_image;

TEST_F(ZetKit, ControlsGoBelowTheCaptionWithoutTabStopsOnAFullScreenPage) {
  // Shows the taskbar and the SIP button first, so the checks can prove that the full-screen page
  // hides them.
  SHFullScreen(nullptr, SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON);
  CButtonsDlg dlg;
  std::vector<CRect> after;
  std::vector<DWORD> styles;
  CRect window;
  bool taskbar = true, sipButton = true;
  ASSERT_EQ(RunModal(dlg,
                     [&] {
                       for (CWnd* c : dlg.GetChildren()) {
                         // The caption strip is skipped because it is not among the children
                         // collected in OnInitDialog, whose count must match the template's eight
                         // controls.
                         if (c == &dlg.m_wndCaption) continue;
                         CRect r;
                         c->GetWindowRect(&r);
                         dlg.ScreenToClient(&r);
                         after.push_back(r);
                         styles.push_back(c->GetStyle());
                       }
                       dlg.GetWindowRect(&window);
                       taskbar = IsTaskbarShown();
                       sipButton = IsSipButtonShown();
                     }),
            IDCANCEL);
  ASSERT_EQ(dlg.templateRects.size(), kButtonsDialog.controls.size());
  ASSERT_EQ(after.size(), dlg.templateRects.size());
  // Each control moves straight down by exactly kCaptionHeight, with no horizontal shift, and
  // loses its tab stop.
  for (size_t i = 0; i < after.size(); ++i) {
    CRect expected = dlg.templateRects[i];
    expected.OffsetRect(0, kCaptionHeight);
    EXPECT_EQ(after[i], expected) << i;
    EXPECT_FALSE(styles[i] & WS_TABSTOP) << i;
  }
  // The label is 4 dialog units from the template top, so it ends at that many pixels plus the
  // caption height.
  EXPECT_EQ(after[0].top, DialogUnitsToPixelsY(4) + kCaptionHeight);
  EXPECT_EQ(window, CRect(0, 0, kScreenWidth, kScreenHeight));
  EXPECT_FALSE(taskbar);
  EXPECT_FALSE(sipButton);
}

// Each of the program's templates makes a page of exactly the screen: no frame drawn over
// its edges, the caption strip as wide as the screen with its close button at the right end.
TEST_F(ZetKit, EveryScreenOfTheProgramFillsTheScreenExactly) {
  const CRect screen(0, 0, kScreenWidth, kScreenHeight);
  // Runs each of the program's own templates through CButtonsDlg; the kButtons-only setup is
  // skipped for these ids.
  for (UINT id : {IDD_APROPOS, IDD_AIDE, IDD_ACCUEIL, IDD_DESTINATIONS}) {
    CButtonsDlg dlg(id);
    CRect window, caption, close;
    DWORD style = 0;
    ASSERT_EQ(RunModal(dlg,
                       [&] {
                         dlg.GetWindowRect(&window);
                         dlg.m_wndCaption.GetWindowRect(&caption);
                         dlg.m_wndCaption.m_btnClose.GetWindowRect(&close);
                         style = dlg.GetStyle();
                       }),
              IDCANCEL);
    EXPECT_EQ(window, screen) << id;
    EXPECT_FALSE(style & WS_BORDER) << id;
    EXPECT_EQ(caption, CRect(0, 0, kScreenWidth, kCaptionHeight)) << id;
    // The close button is a 22-pixel square set 2 pixels in from the caption's top and right
    // edges.
    EXPECT_EQ(close, CRect(kScreenWidth - 24, 2, kScreenWidth - 2, 24)) << id;
  }
}

// Per origin language: the vocabulary title and button labels, with the bold Latin font for French
// and the Chinese bold font for Chinese. Italian has no entries here, so it gets empty texts and
// falls back to the Latin font.
TEST_F(ZetKit, OkAndCancelBecomeImageButtonsLabelledAndFontedByLanguage) {
  struct Case {
    int origin;
    const char16_t* title;
    const char16_t* ok;
    const char16_t* cancel;
    CFont* font;
  } cases[] = {
      {ID_LANG_FR, u"Essai", u"Valider", u"Abandon", &g_fontBold},
      {ID_LANG_CN, u"测试", u"确定", u"取消", &g_fontBoldChinese},
      {ID_LANG_IT, u"", u"", u"", &g_fontBold},  // no Italian labels in this vocabulary
  };
  for (const Case& c : cases) {
    g_nOrigin = c.origin;
    CButtonsDlg dlg;
    std::u16string title, ok, cancel;
    // Font handles are kept so they can be compared after the modal loop has ended.
    const void *okFont = nullptr, *captionFont = nullptr;
    ASSERT_EQ(RunModal(dlg,
                       [&] {
                         title = dlg.GetWindowText();
                         ok = dlg.GetDlgItemText(IDOK);
                         cancel = dlg.GetDlgItemText(IDCANCEL);
                         okFont = dlg.GetDlgItem(IDOK)->GetFont()->GetSafeHandle();
                         captionFont = dlg.m_wndCaption.m_pFont->GetSafeHandle();
                         // OK is replaced by the owner-drawn m_btnOK, with image 0 for OK and 1
                         // for Cancel; -1 marks a button without a picture.
                         EXPECT_EQ(dlg.GetDlgItem(IDOK), &dlg.m_btnOK);
                         EXPECT_EQ(dlg.m_btnOK.GetButtonStyle() & BS_TYPEMASK, UINT(BS_OWNERDRAW));
                         EXPECT_EQ(dlg.m_btnOK.m_nImage, 0);
                         EXPECT_EQ(dlg.m_btnCancel.m_nImage, 1);
                         EXPECT_EQ(dlg.m_btnPlus.m_nImage, -1);
                       }),
              IDCANCEL);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(cancel, c.cancel);
    EXPECT_EQ(okFont, c.font->GetSafeHandle());
    EXPECT_EQ(captionFont, c.font->GetSafeHandle());
  }
}

// kBare has no IDOK, so m_btnOK stays unattached; a click on the caption's close button must still
// end the modal loop, which then returns IDCANCEL.
TEST_F(ZetKit, WithoutOkAndCancelTheCaptionButtonStillClosesTheDialog) {
  CButtonsDlg dlg(kBare);
  ASSERT_EQ(RunModal(dlg,
                     [&] {
                       EXPECT_EQ(dlg.m_btnOK.m_hWnd, nullptr);
                       EXPECT_EQ(dlg.GetDlgItem(IDOK), nullptr);
                       dlg.m_wndCaption.m_btnClose.SendMessage(BM_CLICK);
                       EXPECT_FALSE(dlg.IsModalRunning());
                     }),
            IDCANCEL);
}

TEST_F(ZetKit, ALiteralTitleIsShownUnchanged) {
  CButtonsDlg dlg(kBare);
  std::u16string title;
  ASSERT_EQ(RunModal(dlg,
                     [&] {
                       dlg.SetDialogTexts(u"titre", FALSE);
                       title = dlg.GetWindowText();
                     }),
            IDCANCEL);
  EXPECT_EQ(title, u"titre");
}

// A page title "category:role" too wide for the caption keeps its role whole and cuts its
// category; one that fits is left as it is.
TEST_F(ZetKit, ACaptionTooWideCutsTheSubjectAndNeverTheRole) {
  // Makes sure g_fontBold exists, so that the measurements here use the font the caption uses.
  CreateSharedFonts();
  CDC dc;
  dc.SelectObject(&g_fontBold);
  struct Case {
    const char16_t* title;
    const char16_t* role;  // what must end the fitted title
  } cases[] = {{u"Health and emergencies:Patient", u":Patient"},
               {u"Santé et urgences:Accompagnateur", u":Accompagnateur"},
               {u"看病和急救:医生", u":医生"},
               {u"A title without a role that is much too long for the caption", u""}};
  for (const Case& c : cases) {
    const std::u16string title = c.title;
    const int width = dc.GetTextExtent(title).cx;
    EXPECT_EQ(FitCaption(dc, title, width), title);
    // At two thirds of the full width, the fitted title must fit, end with its role part, contain
    // an ellipsis (U+2026) and keep the first character; a title without a colon only has to be
    // cut.
    const std::u16string fitted = FitCaption(dc, title, width * 2 / 3);
    EXPECT_LE(dc.GetTextExtent(fitted).cx, width * 2 / 3) << platform::Utf16ToUtf8(fitted);
    EXPECT_TRUE(fitted.ends_with(c.role)) << platform::Utf16ToUtf8(fitted);
    EXPECT_NE(fitted.find(u'\u2026'), std::u16string::npos);
    EXPECT_EQ(fitted.substr(0, 1), title.substr(0, 1));
  }
}

TEST_F(ZetKit, ComingBackFromAChildDialogTakesTheWholeScreenAgain) {
  CButtonsDlg parent(kBare);
  bool taskbarAfter = true;
  ASSERT_EQ(RunModal(parent,
                     [&] {
                       // The child runs its own modal loop inside the parent's and shows the
                       // taskbar and SIP button while it is open; the parent must hide both again
                       // once the child returns.
                       CButtonsDlg child(kBare);
                       child.m_pParentWnd = &parent;
                       ASSERT_EQ(RunModal(child, [] { SHFullScreen(nullptr, SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON); }),
                                 IDCANCEL);
                       taskbarAfter = IsTaskbarShown() || IsSipButtonShown();
                     }),
            IDCANCEL);
  EXPECT_FALSE(taskbarAfter);
}

TEST_F(ZetKit, BeepOnMessageBeepsOnlyForAMessageWhileVisible) {
  CButtonsDlg dlg(kBare);
  int empty = -1, message = -1;
  ASSERT_EQ(RunModal(dlg,
                     [&] {
                       // BeepCount is a running total, so the differences from `before` count only
                       // the beeps made here.
                       int before = BeepCount();
                       dlg.BeepOnMessage(u"");
                       empty = BeepCount() - before;
                       dlg.BeepOnMessage(u"Valeur trop grande (> 99)");
                       message = BeepCount() - before;
                     }),
            IDCANCEL);
  EXPECT_EQ(empty, 0);
  EXPECT_EQ(message, 1);
}

// Draws one button into a bitmap and returns it.
CBitmap DrawButton(CZetButton& button, UINT state, CRect r) {
  CBitmap bmp;
  CDC dc;
  dc.CreateBitmapDC(&bmp, r.Width(), r.Height());
  dc.FillSolidRect(r, RGB(0, 0, 0));
  DRAWITEMSTRUCT dis;
  dis.CtlType = ODT_BUTTON;
  dis.itemState = state;
  dis.pDC = &dc;
  dis.rcItem = r;
  button.DrawItem(&dis);
  return bmp;
}

TEST_F(ZetKit, TheButtonFaceFrameAndPicturesFollowItsState) {
  CButtonsDlg dlg;
  ASSERT_EQ(RunModal(dlg,
                     [&] {
                       // In a 60 by 24 button the frame lies one pixel inside the edge: (1,1) is
                       // the top-left colour, (58,22) the bottom-right one, and (4,4) is already
                       // the face.
                       const CRect r(0, 0, 60, 24);
                       const COLORREF white = RGB(255, 255, 255), grey = RGB(128, 128, 128);
                       // Raised: white top-left, grey bottom-right one pixel inside; the face in its colour.
                       CBitmap up = DrawButton(dlg.m_btnPlus, 0, r);
                       EXPECT_EQ(up.GetPixel(1, 1), white);
                       EXPECT_EQ(up.GetPixel(58, 22), grey);
                       EXPECT_EQ(up.GetPixel(4, 4), RGB(250, 121, 86));
                       EXPECT_EQ(up.GetPixel(0, 0), RGB(0, 0, 0));  // the outer pixel is left alone
                       // Pressed: the frame sinks by one pixel and swaps its colours.
                       CBitmap down = DrawButton(dlg.m_btnPlus, ODS_SELECTED, r);
                       // Pressed, the frame starts one pixel further in, at (2,2), with its
                       // colours swapped, and (1,1) stays black.
                       EXPECT_EQ(down.GetPixel(2, 2), grey);
                       EXPECT_EQ(down.GetPixel(58, 22), white);
                       EXPECT_EQ(down.GetPixel(1, 1), RGB(0, 0, 0));
                       // OK shows the shared green tick left of its caption; disabled, no picture.
                       CBitmap ok = DrawButton(dlg.m_btnOK, 0, r);
                       bool green = false;
                       // Searches the left part of the button for one pixel of the tick's green,
                       // since its exact position is not fixed here.
                       for (int x = 2; x < 30; ++x)
                         for (int y = 4; y < 20; ++y) green = green || ok.GetPixel(x, y) == RGB(46, 158, 68);
                       EXPECT_TRUE(green);
                       dlg.m_btnOK.EnableWindow(FALSE);
                       CBitmap off = DrawButton(dlg.m_btnOK, ODS_DISABLED, r);
                       bool greenOff = false;
                       for (int x = 2; x < 30; ++x)
                         for (int y = 4; y < 20; ++y) greenOff = greenOff || off.GetPixel(x, y) == RGB(46, 158, 68);
                       EXPECT_FALSE(greenOff);
                     }),
            IDCANCEL);
}

// The screenshots of the kit for the documentation: French and Chinese.
TEST_F(ZetKit, ScreenshotsOfTheButtonsInFrenchAndChinese) {
  // Screenshots go to the folder named by KALIMO_SCREENSHOTS, or to /tmp when it is unset, one
  // file per language.
  const char* folder = std::getenv("KALIMO_SCREENSHOTS");
  for (int origin : {ID_LANG_FR, ID_LANG_CN}) {
    g_nOrigin = origin;
    CButtonsDlg dlg;
    std::string error;
    bool saved = false;
    std::string path =
        std::string(folder ? folder : "/tmp") + (origin == ID_LANG_CN ? "/kit-buttons-cn.png" : "/kit-buttons-fr.png");
    ASSERT_EQ(RunModal(dlg, [&] { saved = SaveScreenshot(path, &error); }), IDCANCEL);
    EXPECT_TRUE(saved) << error;
  }
}

}  // namespace

namespace {

// The about box of the program started from the image: its own file there is the built
// `kalimo`, whose version resource it shows.
TEST_F(ZetKit, TheAboutBoxShowsTheVersionOfTheProgramsOwnFileInTheTravellersLanguage) {
  // Puts the built program into the device image's \Windows folder and makes it the module file,
  // so the about box reads that file's version resource.
  std::filesystem::copy_file(KALIMO_PROGRAM, platform::HostPathOf(u"\\Windows") / "kalimo.exe",
                             std::filesystem::copy_options::overwrite_existing);
  ASSERT_TRUE(platform::SetModuleFileName(u"\\Windows\\kalimo.exe"));
  const char* folder = std::getenv("KALIMO_SCREENSHOTS");
  struct Case {
    int origin;
    const char16_t* title;
    const char* file;
    const char16_t* description;
  } cases[] = {{ID_LANG_FR, u"À propos", "/about-fr.png", u"Guide de conversation et de voyage pour Pocket PC"},
               {ID_LANG_CN, u"关于", "/about-cn.png", u"Pocket PC 旅行会话及旅游指南"},
               {ID_LANG_US, u"", nullptr, u"Travel phrasebook and guide for Pocket PC"},
               {ID_LANG_IT, u"", nullptr, u"Guida di conversazione e di viaggio per Pocket PC"},
               {ID_LANG_SP, u"", nullptr, u"Guía de conversación y de viaje para Pocket PC"}};
  for (const Case& c : cases) {
    g_nOrigin = c.origin;
    CDlgAPropos about;
    EXPECT_EQ(about.m_strName, u"Kalimo");
    EXPECT_EQ(about.m_strDescription, c.description);
    EXPECT_NE(about.m_strLegal.find(u"Orvane"), std::u16string::npos);
    // Name, description and legal text are checked for every language; the version, the modal run
    // and the screenshot only for French and Chinese.
    if (!c.file) continue;
    // The expected line is built with the major version in the high 16 bits and the minor version
    // in the low 16 bits.
    EXPECT_EQ(about.m_strVersion, FormatVersionLine((KALIMO_VERSION_MAJOR << 16) | KALIMO_VERSION_MINOR, 0));
    about.m_pParentWnd = nullptr;
    std::u16string title, version;
    std::string error;
    bool saved = false;
    EXPECT_EQ(RunModal(about,
                       [&] {
                         title = about.GetWindowText();
                         version = about.GetDlgItemText(IDC_APROPOS_VERSION);
                         saved = SaveScreenshot(std::string(folder ? folder : "/tmp") + c.file, &error);
                         // Clicking OK ends this dialog, so the modal loop returns IDOK rather
                         // than IDCANCEL.
                         about.GetDlgItem(IDOK)->SendMessage(BM_CLICK);
                       }),
              IDOK);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(version, about.m_strVersion);
    EXPECT_TRUE(saved) << error;
  }
  platform::SetModuleFileName(u"");
}

}  // namespace
