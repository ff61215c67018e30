// The conversation page: the lines of one page of a situation in the traveller's language,
// the translation of the chosen line composed across the follow-up pages gone through, in
// large type below, and the action that plays it aloud or opens the line's follow-up page.
// In guide mode the same page lists the address book and opens its entries.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "device/content/document_access.h"
#include "device/controls/zet_dialog.h"
#include "device/controls/zet_list_box.h"
#include "platform/ui/toolbar.h"
#include "platform/xml/dom.h"

// The fonts of the composed translation, made when a page first opens and kept.
extern platform::ui::CFont g_fontSentence;
extern platform::ui::CFont g_fontSentenceChinese;

// Orders lines by their texts compared as UTF-16 code units; equal texts keep their order.
std::vector<int> SortLinesByText(const std::vector<std::u16string>& texts);

// The son value of line `index` of `nodes` in the language, without blanks; empty when the
// line, its language element or the attribute is missing.
std::u16string GetSoundReference(int language, const platform::xml::DomNodeList& nodes, int index);

class CDlgConversation : public CZetDialog {
 public:
  CDlgConversation();

  void DoDataExchange(platform::ui::CDataExchange* dx) override;
  platform::ui::BOOL OnInitDialog() override;
  void OnOK() override;
  // Escape goes back one level as Back does, so the sentence built on the levels above stays;
  // on the first level it closes the page. The caption's close button closes it at once.
  void OnCancel() override { OnBack(); }
  platform::ui::LRESULT OnClose(platform::ui::WPARAM, platform::ui::LPARAM) {
    CZetDialog::OnCancel();
    return 0;
  }

  // Set by the opener before the page runs.
  platform::xml::DomNode m_pRoot;  // the contexte (or guide) whose first page is the first level
  platform::ui::HICON m_hIcon = nullptr;
  std::u16string m_strTitleKey;
  PageStack m_pages;  // filled beforehand for a search result
  std::u16string m_strSpeakerKey;
  std::u16string m_strListenerKey;
  bool m_bPhrasebook = true;  // false: the address book

  platform::ui::CToolBar m_cmdBar;
  CZetListBox m_list;
  platform::ui::CStatic m_sentence;
  CZetButton m_btnAction;

  void UpdateCaption();
  void LayoutControls();
  void PushPage(const platform::xml::DomNode& opener);
  void ShowPage(PageLevel& level, bool reselect);
  void ComposeSentence(int choice);
  void PlaySentence();
  // Puts a text (an amount, a date) into the sentence of the selected lines: in place of
  // every "..." of it, or in place of the whole sentence when it has none.
  void InsertIntoSentence(const std::u16string& text);
  // Hands a search result (a line's language element) to the home screen, which opens it
  // once this page has gone, and ends this page.
  void OpenSearchResult(const platform::xml::DomNode& element);

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  // A search from this page closes it; the home screen opens the result.
  void OnSearch();
  void SetListFonts();
  void CreateSentenceFonts();
  void OnSelChange();
  void OnDoubleTap();
  void OnAction();
  void OnSubPage();
  void OnBack();
  void OnTop();
  void OnSwap();
  void OnInfo();
  void OnCalendar();
  void OnCalculator();
  platform::ui::LRESULT OnGetPageLine(platform::ui::WPARAM index, platform::ui::LPARAM);
  void OnActivate(platform::ui::UINT state, platform::ui::CWnd* other, platform::ui::BOOL minimized);
  void OnDestroy();
};
