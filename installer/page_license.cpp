/*
 * The agreement page. Its message map sends the two buttons' clicks to OnAccept and OnDoNotAccept,
 * which post 1 or 0 to the wizard as WM_APP_ENABLE_NEXT. OnInitDialog sets the title font and then
 * SetLabels fills the title, the buttons and the agreement text in theApp's current language.
 */
#include "installer/page_license.h"

#include "installer/setup_app.h"
#include "installer/setup_messages.h"
#include "installer/setup_resources.h"
#include "installer/setup_text.h"

using namespace platform::ui;

// Chains to CDialog's map for every message not listed.
const MessageMap CPageLicense::messageMap{
    &CDialog::messageMap,
    {
        msgmap::Control<&CPageLicense::OnAccept>(BN_CLICKED, IDC_ACCEPT),
        msgmap::Control<&CPageLicense::OnDoNotAccept>(BN_CLICKED, IDC_DO_NOT_ACCEPT),
    }};

BOOL CPageLicense::OnInitDialog() {
  CDialog::OnInitDialog();
  // The title font is set only when the control exists.
  if (CWnd* title = GetDlgItem(IDC_LICENSE_TITLE)) title->SetFont(&theApp.m_fontTitle);
  SetLabels();
  return TRUE;
}

void CPageLicense::SetLabels() {
  SetDlgItemText(IDC_LICENSE_TITLE, theApp.Text(MSG_READ_AGREEMENT));
  SetDlgItemText(IDC_ACCEPT, theApp.Text(MSG_ACCEPT));
  SetDlgItemText(IDC_DO_NOT_ACCEPT, theApp.Text(MSG_DO_NOT_ACCEPT));
  SetDlgItemText(IDC_LICENSE_TEXT, AgreementText(theApp.m_nLanguage));
}

void CPageLicense::OnAccept() { GetParent()->SendMessage(WM_APP_ENABLE_NEXT, 1); }
void CPageLicense::OnDoNotAccept() { GetParent()->SendMessage(WM_APP_ENABLE_NEXT, 0); }
