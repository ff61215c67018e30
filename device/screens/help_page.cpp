/*
 * Runs the help dialog. On opening, it sets fonts for the traveller's language and fills the about
 * button, the help text and the start-up check box from the vocabulary. The box starts checked
 * when the afficherdemarrage setting is absent, since the default is 1. Each tap on the box writes
 * 1 or 0 to that same setting, which the home screen reads at start to decide whether to post
 * ID_HELP.
 */
#include "device/screens/help_page.h"

#include "device/app/kalimo_app.h"
#include "device/app/settings.h"
#include "device/content/document_access.h"
#include "device/controls/zet_shared.h"
#include "device/res/resource_ids.h"
#include "device/screens/about_box.h"

using namespace platform::ui;

const MessageMap CDlgAide::messageMap{&CZetDialog::messageMap,
                                      {
                                          msgmap::Command<&CDlgAide::OnAbout>(IDC_AIDE_ABOUT),
                                          msgmap::Command<&CDlgAide::OnShowAtStart>(IDC_AIDE_SHOW_AT_START),
                                      }};

CDlgAide::CDlgAide() : CZetDialog(IDD_AIDE, nullptr) {}

void CDlgAide::DoDataExchange(CDataExchange* dx) {
  CZetDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_AIDE_ABOUT, m_btnAbout);
  DDX_Control(dx, IDC_AIDE_SHOW_AT_START, m_chkShowAtStart);
}

BOOL CDlgAide::OnInitDialog() {
  CZetDialog::OnInitDialog();
  CWnd* text = GetDlgItem(IDC_AIDE_TEXT);
  const bool chinese = g_nOrigin == ID_LANG_CN;
  if (text) text->SetFont(NormalFontOfOrigin());
  m_btnAbout.SetFont(BoldFontOfOrigin());
  // Only the check box needs a Chinese font here; the text and the about button already take the
  // origin's fonts from the shared helpers.
  if (chinese) m_chkShowAtStart.SetFont(&g_fontNormalChinese);
  SetDialogTexts(u"aide", TRUE);

  std::u16string label;
  theApp.GetVocabulary(g_nOrigin, u"apropos", label);
  m_btnAbout.SetWindowText(label + u"...");
  theApp.GetVocabulary(g_nOrigin, u"texteaide", label);
  if (text) text->SetWindowText(ExpandLineBreaks(label));

  m_hIcon = LoadIconResource(IDI_HELP, 16, 16);
  SetIcon(m_hIcon, FALSE);
  theApp.GetVocabulary(g_nOrigin, u"afficherdemarrage", label);
  m_chkShowAtStart.SetWindowText(label);
  // Any nonzero stored value counts as checked, so the box matches the home screen's own nonzero
  // test.
  m_chkShowAtStart.SetCheck(ReadSettingInt(u"afficherdemarrage", 1) != 0 ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CDlgAide::OnShowAtStart() {
  WriteSettingInt(u"afficherdemarrage", m_chkShowAtStart.GetCheck() == BST_CHECKED ? 1 : 0);
}

void CDlgAide::OnAbout() {
  CDlgAPropos about;
  about.DoModal();
}
