/*
 * Shows the about box, with its strings read from the version resource of the running executable
 * in the string table for the traveller's language. The constructor reads the strings,
 * DoDataExchange puts them into the statics, and OnInitDialog gives the name a 32-high bold title
 * font and loads the logo image list. OnPaint draws the logo where the IDC_APROPOS_LOGO static
 * sits. That static has no WS_VISIBLE, so only its rectangle is used.
 */
#include "device/screens/about_box.h"

#include "device/app/kalimo_app.h"
#include "device/app/version_info.h"
#include "device/res/resource_ids.h"
#include "platform/ui/format_text.h"
#include "platform/ui/version_resource.h"

using namespace platform::ui;

// Only painting is handled here. Every other message goes to CZetDialog's map.
const MessageMap CDlgAPropos::messageMap{&CZetDialog::messageMap, {msgmap::Paint<&CDlgAPropos::OnPaint>()}};

std::u16string FormatVersionLine(uint32_t fileVersionMS, uint32_t fileVersionLS) {
  // HIWORD and LOWORD of the MS half give major and minor, and LOWORD of the LS half gives the
  // build, padded to three digits. HIWORD of the LS half is not shown. For example, MS 0x00010002
  // and LS 0x0000002A give "Version 1.2 (Build 042)".
  return FormatText(u"Version %d.%d (Build %03d)", int(HIWORD(fileVersionMS)), int(LOWORD(fileVersionMS)),
                    int(LOWORD(fileVersionLS)));
}

namespace {

// The version resource's string table in the traveller's language.
std::u16string_view VersionTableOf(int language) {
  // The strings are Windows language ids (0409 US English, 0410 Italian, 0c0a Spanish, 0804
  // Simplified Chinese). Any other language falls back to the French table.
  switch (language) {
    case ID_LANG_US: return u"0409";
    case ID_LANG_IT: return u"0410";
    case ID_LANG_SP: return u"0c0a";
    case ID_LANG_CN: return u"0804";
    default: return CVersionInfo::kFrenchTable;
  }
}

}  // namespace

CDlgAPropos::CDlgAPropos() : CZetDialog(IDD_APROPOS, nullptr) {
  CVersionInfo info(GetOwnExecutablePath(), VersionTableOf(g_nOrigin));
  m_strName = info.m_strProductName;
  m_strDescription = info.m_strFileDescription;
  m_strLegal = info.m_strLegalCopyright;
  m_strTrademarks = info.m_strLegalTrademarks;
  m_strVersion = FormatVersionLine(info.m_dwFileVersionMS, info.m_dwFileVersionLS);
}

void CDlgAPropos::DoDataExchange(CDataExchange* dx) {
  CZetDialog::DoDataExchange(dx);
  DDX_Text(dx, IDC_APROPOS_NAME, m_strName);
  DDX_Text(dx, IDC_APROPOS_DESCRIPTION, m_strDescription);
  DDX_Text(dx, IDC_APROPOS_VERSION, m_strVersion);
  DDX_Text(dx, IDC_APROPOS_LEGAL, m_strLegal);
  DDX_Text(dx, IDC_APROPOS_TRADEMARKS, m_strTrademarks);
}

BOOL CDlgAPropos::OnInitDialog() {
  m_fontTitle.CreateFont(32, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
  CZetDialog::OnInitDialog();
  SetDialogTexts(u"apropos", TRUE);
  // The image list splits the logo bitmap into 79-pixel-wide images, and OnPaint draws image 0.
  // Red is the mask colour, matching the registration.
  if (m_imlLogo.IsNull()) m_imlLogo.Create(IDB_LOGO, 79, 0, RGB(255, 0, 0));
  if (CWnd* name = GetDlgItem(IDC_APROPOS_NAME)) name->SetFont(&m_fontTitle);
  return TRUE;
}

void CDlgAPropos::OnPaint() {
  CPaintDC dc(this);
  CWnd* place = GetDlgItem(IDC_APROPOS_LOGO);
  if (!place) return;
  CRect r;
  place->GetWindowRect(&r);
  // GetWindowRect gives screen coordinates. The image list draws in client coordinates.
  ScreenToClient(&r);
  m_imlLogo.Draw(&dc, 0, r.TopLeft(), ILD_TRANSPARENT);
}
