/*
 * Shows one address-book entry, held as a DomNode, in one of two languages. ReadFields copies the
 * name, address, telephone and free text for m_nLang into strings, DoDataExchange moves those
 * strings into the controls, and LayOutFields sizes each control to its text. Translate flips
 * m_nLang between origin and destination and reads the fields again. Step asks the owner for a
 * neighbouring row's entry through WM_GETPAGELINE and ends the dialog when none comes back. Show
 * opens a separate card holding the destination's name and address.
 */
#include "device/screens/info_dialog.h"

#include <memory>

#include "device/app/kalimo_app.h"
#include "device/content/document_access.h"
#include "device/content/tone_marks.h"
#include "device/controls/zet_shared.h"
#include "device/res/resource_ids.h"
#include "device/screens/reading_text.h"
#include "device/screens/show_dialog.h"

using namespace platform::ui;
using platform::xml::DomNode;

namespace {

// Pictures of the shared button images.
constexpr int kTranslateImage = 2, kPrevImage = 3, kPrevImageDisabled = 4, kNextImage = 5, kNextImageDisabled = 6,
              kShowImage = 7;

// The tone-marked reading of the element at `path` under the entry when the language is
// Chinese; empty otherwise.
std::u16string ReadingOf(const DomNode& entry, int language, const std::u16string& path) {
  // Readings exist only for Chinese; any other language gives an empty reading.
  if (language != ID_LANG_CN) return {};
  // The path is the language code followed by the field, e.g. code + "/nom", and the reading comes
  // from that element's lecture attribute.
  return ToneMarks(
      entry.selectSingleNode(GetLanguageCode(language) + path).attributes().getNamedItem(u"lecture").nodeValue());
}

}  // namespace

const MessageMap CDlgInfo::messageMap{&CZetDialog::messageMap,
                                      {
                                          msgmap::Command<&CDlgInfo::OnTranslate>(IDC_INFO_TRANSLATE),
                                          msgmap::Command<&CDlgInfo::OnShow>(IDC_INFO_SHOW),
                                          msgmap::Command<&CDlgInfo::OnPrev>(IDC_INFO_PREVIOUS),
                                          msgmap::Command<&CDlgInfo::OnNext>(IDC_INFO_NEXT),
                                      }};

CDlgInfo::CDlgInfo() : CZetDialog(IDD_INFO, nullptr) {}

void CDlgInfo::DoDataExchange(CDataExchange* dx) {
  CZetDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_INFO_TRANSLATE, m_btnTranslate);
  DDX_Control(dx, IDC_INFO_PREVIOUS, m_btnPrev);
  DDX_Control(dx, IDC_INFO_NEXT, m_btnNext);
  DDX_Control(dx, IDC_INFO_SHOW, m_btnShow);
  DDX_Text(dx, IDC_INFO_NAME, m_strNom);
  DDX_Text(dx, IDC_INFO_NAME_READING, m_strNomLecture);
  DDX_Text(dx, IDC_INFO_ADDRESS, m_strAdresse);
  DDX_Text(dx, IDC_INFO_ADDRESS_READING, m_strAdresseLecture);
  DDX_Text(dx, IDC_INFO_TELEPHONE, m_strTelephone);
  DDX_Text(dx, IDC_INFO_TEXT, m_strInfo);
}

BOOL CDlgInfo::OnInitDialog() {
  m_nLang = g_nOrigin;
  // The strings are filled before the base initialization runs, so they are ready for it.
  ReadFields();
  CZetDialog::OnInitDialog();
  SetDialogTexts(u"info", TRUE);
  m_hIcon = LoadIconResource(IDI_INFO, 16, 16);
  SetIcon(m_hIcon, FALSE);
  for (CZetButton* button : {&m_btnTranslate, &m_btnShow}) button->SetFont(BoldFontOfOrigin());
  std::u16string label;
  theApp.GetVocabulary(g_nOrigin, u"traduire", label);
  m_btnTranslate.m_nImage = kTranslateImage;
  m_btnTranslate.SetWindowText(label);
  theApp.GetVocabulary(g_nOrigin, u"montrer", label);
  m_btnShow.m_nImage = kShowImage;
  m_btnShow.SetWindowText(label);
  if (m_bBrowse) {
    m_btnPrev.m_nImage = kPrevImage;
    m_btnPrev.m_nImageDisabled = kPrevImageDisabled;
    m_btnNext.m_nImage = kNextImage;
    m_btnNext.m_nImageDisabled = kNextImageDisabled;
    m_btnPrev.SetWindowText(u"");
    m_btnNext.SetWindowText(u"");
    // The arrows are disabled at the ends of the list: row 0 has no previous entry, and m_nLast
    // has no next.
    m_btnPrev.EnableWindow(m_nIndex != 0);
    m_btnNext.EnableWindow(m_nIndex != m_nLast);
  } else {
    // Outside the address book the arrows are hidden, and LayOutButtons gives their room to
    // Translate and Show.
    m_btnPrev.ShowWindow(SW_HIDE);
    m_btnNext.ShowWindow(SW_HIDE);
  }
  // The buttons are placed before the fields because LayOutFields stops the free text above the
  // top of the Show button.
  LayOutButtons();
  SetFieldFonts();
  LayOutFields();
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
    // A missing element leaves its field empty, since the field was cleared just above.
    if (const DomNode element = m_pNode.selectSingleNode(code + name)) *value = element.text();
  }
  // Braces in the name become parentheses, e.g. "Hotel {old town}" shows as "Hotel (old town)".
  for (char16_t& c : m_strNom) {
    if (c == u'{') c = u'(';
    if (c == u'}') c = u')';
  }
  // When ReadingsShown is false, both readings stay empty, and LayOutFields hides their controls.
  const bool readings = ReadingsShown();
  m_strNomLecture = readings ? ReadingOf(m_pNode, m_nLang, u"/nom") : u"";
  m_strAdresseLecture = readings ? ReadingOf(m_pNode, m_nLang, u"/adresse") : u"";
}

void CDlgInfo::SetFieldFonts() {
  const bool chinese = m_nLang == ID_LANG_CN;
  GetDlgItem(IDC_INFO_NAME)->SetFont(chinese ? &g_fontBoldChinese : &g_fontBold);
  for (int id : {IDC_INFO_ADDRESS, IDC_INFO_TELEPHONE, IDC_INFO_TEXT})
    GetDlgItem(id)->SetFont(chinese ? &g_fontNormalChinese : &g_fontNormal);
  for (int id : {IDC_INFO_NAME_READING, IDC_INFO_ADDRESS_READING}) GetDlgItem(id)->SetFont(ReadingFont());
}

// Buttons along the bottom from the left: "<<" ">>" in the address book, then Translate
// and Show sharing the rest; the caption's OK button closes the entry.
void CDlgInfo::LayOutButtons() {
  CRect client, ok;
  GetClientRect(&client);
  m_btnOK.GetWindowRect(&ok);
  ScreenToClient(&ok);
  // The template's OK button only lends its top and height to the custom buttons, and is then
  // hidden.
  m_btnOK.ShowWindow(SW_HIDE);
  // Worked example with a client 240 wide in the address book: Prev spans 3 to 33 and Next 36 to
  // 66, and x becomes 69. Each of Translate and Show gets (240 - 3 - 69 - 3) / 2 = 82, which after
  // rounding leaves 4 on the right.
  constexpr int kEdge = 3, kSpace = 3, kArrowWidth = 30;
  const int top = ok.top, height = ok.Height();
  int x = kEdge;
  if (m_bBrowse) {
    m_btnPrev.MoveWindow(x, top, kArrowWidth, height);
    m_btnNext.MoveWindow(x + kArrowWidth + kSpace, top, kArrowWidth, height);
    x += 2 * (kArrowWidth + kSpace);
  }
  const int width = (client.Width() - kEdge - x - kSpace) / 2;
  m_btnTranslate.MoveWindow(x, top, width, height);
  m_btnShow.MoveWindow(x + width + kSpace, top, width, height);
}

void CDlgInfo::LayOutFields() {
  CRect client, buttons;
  GetClientRect(&client);
  m_btnShow.GetWindowRect(&buttons);
  ScreenToClient(&buttons);
  const bool chinese = m_nLang == ID_LANG_CN;
  // A reading keeps close to its text; the next field stands apart.
  constexpr int kApart = 6;
  const struct {
    int id;
    std::u16string* text;
    bool chinese;
    int after;  // the room below the field
  } fields[] = {
      {IDC_INFO_NAME, &m_strNom, chinese, 0},
      {IDC_INFO_NAME_READING, &m_strNomLecture, false, kApart},
      {IDC_INFO_ADDRESS, &m_strAdresse, chinese, 0},
      {IDC_INFO_ADDRESS_READING, &m_strAdresseLecture, false, kApart},
      {IDC_INFO_TELEPHONE, &m_strTelephone, false, kApart},
  };
  int y = kCaptionHeight + 2;
  for (const auto& field : fields) {
    CWnd* control = GetDlgItem(field.id);
    CRect r;
    control->GetWindowRect(&r);
    ScreenToClient(&r);
    const int width = client.Width() - r.left - 2;
    // The control gets its final width before FitTextToControl runs, and the height it returns
    // afterwards.
    control->MoveWindow(r.left, y, width, r.Height(), FALSE);
    std::u16string shown = *field.text;
    const int height = FitTextToControl(control, shown, field.chinese);
    control->MoveWindow(r.left, y, width, height, FALSE);
    // An empty field is hidden, but y still advances by its fitted height and the room below it.
    control->ShowWindow(shown.empty() ? SW_HIDE : SW_SHOWNOACTIVATE);
    y += height + field.after;
  }
  CWnd* text = GetDlgItem(IDC_INFO_TEXT);
  CRect r;
  text->GetWindowRect(&r);
  ScreenToClient(&r);
  // The free text fills from y down to 3 above the buttons, and its height is clamped at 0. For
  // example, y = 250 with buttons at 240 gives max(0, 240 - 3 - 250) = 0.
  text->MoveWindow(r.left, y, r.Width(), std::max(0, buttons.top - 3 - y), FALSE);
  // Every move above passes FALSE for no redraw, so this one invalidation repaints the whole
  // dialog.
  Invalidate();
}

void CDlgInfo::ShowFields() {
  UpdateData(FALSE);
  LayOutFields();
}

void CDlgInfo::OnTranslate() {
  // Goes from origin to destination, and from any other language back to origin.
  m_nLang = m_nLang == g_nOrigin ? g_nDestination : g_nOrigin;
  // The controls are emptied before the font change, then refilled in the new language by
  // ReadFields and ShowFields.
  m_strNom.clear();
  m_strAdresse.clear();
  m_strTelephone.clear();
  m_strInfo.clear();
  UpdateData(FALSE);
  SetFieldFonts();
  ReadFields();
  ShowFields();
}

// The destination's name and address, notes left out, for a local person.
void CDlgInfo::OnShow() {
  const std::u16string code = GetLanguageCode(g_nDestination);
  CDlgMontrer card;
  card.m_bChinese = g_nDestination == ID_LANG_CN;
  // The card always uses the destination's text, whichever language the entry currently shows.
  card.m_strNom = m_pNode.selectSingleNode(code + u"/nom").text();
  card.m_strAdresse = m_pNode.selectSingleNode(code + u"/adresse").text();
  StripBraces(card.m_strNom);
  StripBraces(card.m_strAdresse);
  // The card takes readings whenever the destination is Chinese, without consulting ReadingsShown.
  card.m_strNomLecture = ReadingOf(m_pNode, g_nDestination, u"/nom");
  card.m_strAdresseLecture = ReadingOf(m_pNode, g_nDestination, u"/adresse");
  card.DoModal();
}

// The owner (the conversation page) gives the entry of the next or previous row; none ends
// the dialog.
void CDlgInfo::Step(int by) {
  m_pNode = DomNode();
  m_nIndex += by;
  CWnd* owner = GetOwner();
  // The owner answers with a DomNode pointer or null; the unique_ptr owns the node and deletes it
  // after its value is copied into m_pNode.
  std::unique_ptr<DomNode> line(owner ? reinterpret_cast<DomNode*>(owner->SendMessage(WM_GETPAGELINE, WPARAM(m_nIndex)))
                                      : nullptr);
  // If there is no owner, or no line for the new row (e.g. a step past either end), the dialog
  // ends with 0.
  if (!line) return EndDialog(0);
  m_pNode = *line;
  ReadFields();
  ShowFields();
  // These are range tests rather than the equality tests in OnInitDialog, so an index beyond
  // either end also disables its arrow.
  m_btnPrev.EnableWindow(m_nIndex > 0);
  m_btnNext.EnableWindow(m_nIndex < m_nLast);
}
