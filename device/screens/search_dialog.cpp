#include "device/screens/search_dialog.h"

#include <memory>

#include "device/app/kalimo_app.h"
#include "device/app/settings.h"
#include "device/app/show_error.h"
#include "device/content/fold_text.h"
#include "device/controls/zet_shared.h"
#include "device/res/resource_ids.h"
#include "device/screens/search_lines.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/ui/app.h"
#include "platform/ui/shell.h"

using namespace platform::ui;
using platform::xml::DomNode;

namespace {

constexpr int kHistorySize = 10;
// The list is repainted once it holds this many rows, so that the first ones show while
// the search goes on.
constexpr int kRowsShownEarly = 21;

std::u16string HistoryName(int i) { return u"Recherche" + platform::ToText(i); }

// Whether a search text reads back from the settings as it was written.
bool FitsHistory(const std::u16string& text) {
  return text.size() <= kLongestSettingText && !platform::TrimRight(text).empty();
}

// The words of a search text as typed: folded like the lines they are compared with.
std::vector<std::u16string> WordsOf(std::u16string text) {
  FoldText(text);
  return SplitSearchWords(text);
}

}  // namespace

void PostSearchResult(CWnd* to, const DomNode& element) {
  auto reference = std::make_unique<DomNode>(element);
  // Once posted, the message owns the node (TakeSearchResult).
  if (to && to->PostMessage(WM_OPENSEARCHRESULT, 0, reinterpret_cast<LPARAM>(reference.get())))
    static_cast<void>(reference.release());
}

DomNode TakeSearchResult(LPARAM lParam) {
  const std::unique_ptr<DomNode> reference(reinterpret_cast<DomNode*>(lParam));
  return reference ? *reference : DomNode();
}

const MessageMap CDlgRecherche::messageMap{
    &CZetDialog::messageMap,
    {
        msgmap::Command<&CDlgRecherche::OnFind>(IDC_RECHERCHE_FIND),
        msgmap::Control<&CDlgRecherche::OnResultChosen>(LBN_SELCHANGE, IDC_RECHERCHE_LIST),
        msgmap::Control<&CDlgRecherche::OnOK>(LBN_DBLCLK, IDC_RECHERCHE_LIST),
        msgmap::Control<&CDlgRecherche::OnEditChange>(CBN_EDITCHANGE, IDC_RECHERCHE_TEXT),
        msgmap::Control<&CDlgRecherche::OnHistoryChosen>(CBN_SELENDOK, IDC_RECHERCHE_TEXT),
        msgmap::Message<&CDlgRecherche::OnSettingChange>(WM_SETTINGCHANGE),
        msgmap::Activate<&CDlgRecherche::OnActivate>(),
    }};

CDlgRecherche::CDlgRecherche(CWnd* parent) : CZetDialog(IDD_RECHERCHE, parent) {}

void CDlgRecherche::DoDataExchange(CDataExchange* dx) {
  CZetDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_RECHERCHE_TEXT, m_combo);
  DDX_Control(dx, IDC_RECHERCHE_FIND, m_btnSearch);
  DDX_Control(dx, IDC_RECHERCHE_LIST, m_list);
}

BOOL CDlgRecherche::OnInitDialog() {
  CZetDialog::OnInitDialog();
  SetDialogTexts(u"recherche", TRUE);
  SetIcon(LoadIconResource(IDI_SEARCH, 16, 16), FALSE);

  m_btnSearch.SetFont(BoldFontOfOrigin());
  m_list.SetFont(NormalFontOfOrigin());
  m_combo.SetFont(NormalFontOfOrigin());
  std::u16string label;
  theApp.GetVocabulary(g_nOrigin, u"rechercher", label);
  m_btnSearch.SetWindowText(label);

  // The list shows whole lines and reaches the dialog's right edge.
  m_list.FitHeightToLines();
  CRect client, list;
  GetClientRect(&client);
  m_list.GetWindowRect(&list);
  ScreenToClient(&list);
  list.right = client.right;
  m_list.MoveWindow(list);

  m_btnSearch.EnableWindow(FALSE);
  m_btnOK.EnableWindow(FALSE);
  KeepMenuBar();
  LoadHistory();
  m_combo.SetFocus();
  return FALSE;
}

void CDlgRecherche::KeepMenuBar() {
  ShowMenuBar(this, true);
  SHFullScreen(this, SHFS_SHOWSIPBUTTON);
  CRect area = GetWorkArea();
  area.top -= kCaptionHeight;
  area.bottom -= kMenuBarHeight;
  MoveWindow(area, TRUE);
}

// Coming back from a message box, the dialog base takes the whole screen again.
void CDlgRecherche::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  CZetDialog::OnActivate(state, other, minimized);
  if (state != WA_INACTIVE) KeepMenuBar();
}

// The input panel coming up leaves the dialog as it is.
LRESULT CDlgRecherche::OnSettingChange(WPARAM, LPARAM) { return 0; }

void CDlgRecherche::LoadHistory() {
  for (int i = 0; i < kHistorySize; ++i) {
    const std::u16string text = ReadSettingString(HistoryName(i), u"");
    // A search saved twice (an older copy left in a later slot) is listed once.
    if (!text.empty() && m_combo.FindStringExact(-1, text) < 0) m_combo.AddString(text);
  }
}

// The first ten searches that read back as written go to Recherche0 ... ; a longer one
// would read back as nothing and push a good one out.
void CDlgRecherche::SaveHistory() {
  int saved = 0;
  std::u16string text;
  for (int i = 0; i < m_combo.GetCount() && saved < kHistorySize; ++i) {
    m_combo.GetLBText(i, text);
    if (FitsHistory(text)) WriteSettingString(HistoryName(saved++), text);
  }
}

void CDlgRecherche::ClearResults() {
  m_list.ResetContent();
  m_list.UpdateScrollBar();
}

void CDlgRecherche::OnEditChange() {
  ClearResults();
  SetDefID(IDC_RECHERCHE_FIND);
  m_btnSearch.EnableWindow(!WordsOf(m_combo.GetWindowText()).empty());
}

void CDlgRecherche::OnHistoryChosen() {
  SetDefID(IDC_RECHERCHE_FIND);
  m_btnSearch.EnableWindow(TRUE);
  ClearResults();
}

void CDlgRecherche::OnResultChosen() { m_btnOK.EnableWindow(TRUE); }

void CDlgRecherche::OnFind() {
  SHSipPreference(this, SIP_FORCEDOWN);
  if (CWnd* main = AfxGetMainWnd()) main->SetFocus();
  SetFocus();
  KeepMenuBar();

  const std::u16string text = m_combo.GetWindowText();
  const std::vector<std::u16string> words = WordsOf(text);
  // Blanks and separators alone find nothing and are not remembered.
  if (words.empty()) {
    ClearResults();
    return;
  }
  const int old = m_combo.FindStringExact(-1, text);
  if (old >= 0) m_combo.DeleteString(old);
  m_combo.InsertString(0, text);
  m_combo.SetCurSel(0);

  platform::WaitCursor wait;
  m_list.ResetContent();
  const SearchFailure failure =
      FindLines(theApp.m_pDocument, g_nOrigin, words, [this](const std::u16string& sentence, long index) {
        const int row = m_list.AddString(SpellOutChoices(sentence));
        m_list.SetItemData(row, uintptr_t(index));
        if (row + 1 == kRowsShownEarly) m_list.UpdateWindow();
      });
  if (failure == SearchFailure::NoElements) ShowError(u"Impossible de lire les noeuds", nullptr, 1);
  if (failure == SearchFailure::NoElement) ShowError(u"Impossible de lire les lignes", nullptr, 3);
  m_list.UpdateScrollBar();
  if (m_list.GetCount() == 1) {
    m_list.SelectItem(0);
    m_btnOK.EnableWindow(TRUE);
  }
  // The keys go on in the results: Down chooses, Return opens the chosen one.
  if (m_list.GetCount() > 0) {
    m_list.SetFocus();
    SetDefID(IDOK);
  }
}

// Return searches while no result is chosen, and opens the chosen one.
void CDlgRecherche::OnOK() {
  if (m_list.m_nSel < 0) return OnFind();
  SaveHistory();
  const int row = m_list.m_nSel;
  if (row >= 0) m_pResult = FoundElement(theApp.m_pDocument, g_nOrigin, long(m_list.GetItemData(row)));
  EndDialog(m_pResult ? IDOK : 0);
}

void CDlgRecherche::OnCancel() {
  SaveHistory();
  CZetDialog::OnCancel();
}
