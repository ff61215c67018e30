/*
 * Lists the destination folders under their names in the traveller's language and returns the
 * folder chosen. The caller sets m_pFolders, and optionally m_strSelection, before DoModal. Each
 * row stores its folder's position as item data, and OnOK maps the selected row back to the folder
 * through it, so a row's index never has to match the folder's position.
 */
#include "device/screens/destinations_dialog.h"

#include "device/app/document_name.h"
#include "device/app/kalimo_app.h"
#include "device/controls/zet_shared.h"
#include "device/res/resource_ids.h"

using namespace platform::ui;

const MessageMap CDlgDestinations::messageMap{
    &CZetDialog::messageMap,
    {
        msgmap::Control<&CDlgDestinations::OnOK>(LBN_DBLCLK, IDC_DESTINATIONS_LIST),
    }};

CDlgDestinations::CDlgDestinations() : CZetDialog(IDD_DESTINATIONS, nullptr) {}

void CDlgDestinations::DoDataExchange(CDataExchange* dx) {
  CZetDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_DESTINATIONS_LIST, m_list);
}

BOOL CDlgDestinations::OnInitDialog() {
  CZetDialog::OnInitDialog();
  SetDialogTexts(u"destinations", TRUE);
  SetIcon(LoadIconResource(IDI_DESTINATIONS, 16, 16), FALSE);
  m_list.SetFont(NormalFontOfOrigin());
  std::u16string selected;
  const size_t count = m_pFolders ? m_pFolders->size() : 0;
  for (size_t position = 0; position < count; ++position) {
    const std::u16string key = DestinationKeyOf((*m_pFolders)[position]);
    std::u16string label;
    // A destination without a name in the traveller's language is not offered.
    if (!theApp.GetVocabulary(g_nOrigin, key, label) || label.empty()) continue;
    const int row = m_list.AddString(label);
    // Folders skipped for lacking a name make row indexes differ from positions, so the position
    // travels with the row.
    if (row >= 0) m_list.SetItemData(row, position);
    if (key == m_strSelection) selected = label;
  }
  // The row is found again by its label. When no key matched, -1 leaves nothing selected.
  m_list.SetCurSel(selected.empty() ? -1 : m_list.FindStringExact(-1, selected));
  return TRUE;
}

void CDlgDestinations::OnOK() {
  const int row = m_list.GetCurSel();
  // With no row selected, OK and a double tap on empty space leave the dialog open.
  if (row < 0 || !m_pFolders) return;
  const uintptr_t position = m_list.GetItemData(row);
  // A stored position beyond the folder list ends OK without closing.
  if (position >= m_pFolders->size()) return;
  m_strSelection = (*m_pFolders)[position];
  CZetDialog::OnOK();
}
