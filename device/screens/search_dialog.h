// The search: lines found by words in the traveller's language, shown as the sentences
// that lead to them, and the last ten searches kept in the settings. OK hands the chosen
// line's language element to whoever opened the search.
#pragma once

#include <string>

#include "device/controls/zet_dialog.h"
#include "device/controls/zet_list_box.h"
#include "platform/xml/dom.h"

// Posts WM_OPENSEARCHRESULT (device/res/resource_ids.h) with a reference of its own to the
// chosen line's language element; the receiver takes it over with TakeSearchResult.
void PostSearchResult(platform::ui::CWnd* to, const platform::xml::DomNode& element);
platform::xml::DomNode TakeSearchResult(platform::ui::LPARAM lParam);

class CDlgRecherche : public CZetDialog {
 public:
  explicit CDlgRecherche(platform::ui::CWnd* parent = nullptr);

  void DoDataExchange(platform::ui::CDataExchange* dx) override;
  platform::ui::BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  CZetButton m_btnSearch;
  CZetListBox m_list;                // the found lines; item data: the element's index in the pass
  platform::xml::DomNode m_pResult;  // after IDOK: the language element of the chosen line
  platform::ui::CComboBox m_combo;   // the search text and the last searches

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  void OnFind();
  void ClearResults();
  void OnEditChange();
  void OnHistoryChosen();
  void OnResultChosen();
  platform::ui::LRESULT OnSettingChange(platform::ui::WPARAM, platform::ui::LPARAM);
  void OnActivate(platform::ui::UINT state, platform::ui::CWnd* other, platform::ui::BOOL minimized);
  // The menu bar with the input-panel button stays visible below the dialog.
  void KeepMenuBar();
  void LoadHistory();
  void SaveHistory();
};
