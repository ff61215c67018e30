#include "device/screens/info_dialog.h"

#include <memory>

#include "device/app/kalimo_app.h"
#include "device/controls/zet_shared.h"
#include "device/res/resource_ids.h"

using namespace platform::ui;
using platform::xml::DomNode;

namespace {

// Pictures of the shared button images.
constexpr int kTranslateImage = 2, kPrevImage = 3, kPrevImageDisabled = 4, kNextImage = 5, kNextImageDisabled = 6;

}  // namespace

const MessageMap CDlgInfo::messageMap{&CZetDialog::messageMap,
                                      {
                                          msgmap::Command<&CDlgInfo::OnTranslate>(IDC_INFO_TRANSLATE),
                                          msgmap::Command<&CDlgInfo::OnPrev>(IDC_INFO_PREVIOUS),
                                          msgmap::Command<&CDlgInfo::OnNext>(IDC_INFO_NEXT),
                                      }};

CDlgInfo::CDlgInfo() : CZetDialog(IDD_INFO, nullptr) {}

void CDlgInfo::DoDataExchange(CDataExchange* dx) {
  CZetDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_INFO_TRANSLATE, m_btnTranslate);
  DDX_Control(dx, IDC_INFO_PREVIOUS, m_btnPrev);
  DDX_Control(dx, IDC_INFO_NEXT, m_btnNext);
  DDX_Text(dx, IDC_INFO_NAME, m_strNom);
  DDX_Text(dx, IDC_INFO_ADDRESS, m_strAdresse);
  DDX_Text(dx, IDC_INFO_TELEPHONE, m_strTelephone);
  DDX_Text(dx, IDC_INFO_TEXT, m_strInfo);
}

BOOL CDlgInfo::OnInitDialog() {
  m_nLang = g_nOrigin;
  ReadFields();
  CZetDialog::OnInitDialog();
  SetDialogTexts(u"info", TRUE);
  m_hIcon = LoadIconResource(IDI_INFO, 16, 16);
  SetIcon(m_hIcon, FALSE);
  m_btnTranslate.SetFont(m_nLang == ID_LANG_CN ? &g_fontBoldChinese : &g_fontBold);
  SetFieldFonts();
  if (!m_bBrowse) {
    std::u16string label;
    theApp.GetVocabulary(g_nOrigin, u"traduire", label);
    m_btnTranslate.m_nImage = kTranslateImage;
    m_btnTranslate.SetWindowText(label);
    m_btnPrev.ShowWindow(SW_HIDE);
    m_btnNext.ShowWindow(SW_HIDE);
  } else {
    m_btnPrev.m_nImage = kPrevImage;
    m_btnPrev.m_nImageDisabled = kPrevImageDisabled;
    m_btnNext.m_nImage = kNextImage;
    m_btnNext.m_nImageDisabled = kNextImageDisabled;
    m_btnPrev.SetWindowText(u"");
    m_btnNext.SetWindowText(u"");
    m_btnTranslate.ShowWindow(SW_HIDE);
    m_btnPrev.EnableWindow(m_nIndex != 0);
    m_btnNext.EnableWindow(m_nIndex != m_nLast);
  }
  return TRUE;
}

// Each field is the whole text of its element in the language shown; the name shows its
// notes in parentheses.
void CDlgInfo::ReadFields() {
  const std::u16string code = GetLanguageCode(m_nLang);
  const std::pair<const char16_t*, std::u16string*> fields[] = {
      {u"/nom", &m_strNom}, {u"/adresse", &m_strAdresse}, {u"/telephone", &m_strTelephone}, {u"/info", &m_strInfo}};
  for (const auto& [name, value] : fields) {
    value->clear();
    if (const DomNode element = m_pNode.selectSingleNode(code + name)) *value = element.text();
  }
  for (char16_t& c : m_strNom) {
    if (c == u'{') c = u'(';
    if (c == u'}') c = u')';
  }
}

void CDlgInfo::SetFieldFonts() {
  const bool chinese = m_nLang == ID_LANG_CN;
  GetDlgItem(IDC_INFO_NAME)->SetFont(chinese ? &g_fontBoldChinese : &g_fontBold);
  for (int id : {IDC_INFO_ADDRESS, IDC_INFO_TELEPHONE, IDC_INFO_TEXT})
    GetDlgItem(id)->SetFont(chinese ? &g_fontNormalChinese : &g_fontNormal);
}

void CDlgInfo::OnTranslate() {
  m_nLang = m_nLang == g_nOrigin ? g_nDestination : g_nOrigin;
  m_strNom.clear();
  m_strAdresse.clear();
  m_strTelephone.clear();
  m_strInfo.clear();
  UpdateData(FALSE);
  SetFieldFonts();
  ReadFields();
  UpdateData(FALSE);
}

// The owner (the conversation page) gives the entry at the new index; none ends the dialog.
void CDlgInfo::Step(int by) {
  m_pNode = DomNode();
  m_nIndex += by;
  CWnd* owner = GetOwner();
  std::unique_ptr<DomNode> line(owner ? reinterpret_cast<DomNode*>(owner->SendMessage(WM_GETPAGELINE, WPARAM(m_nIndex)))
                                      : nullptr);
  if (!line) return EndDialog(0);
  m_pNode = *line;
  ReadFields();
  UpdateData(FALSE);
  m_btnPrev.EnableWindow(m_nIndex > 0);
  m_btnNext.EnableWindow(m_nIndex < m_nLast);
}
