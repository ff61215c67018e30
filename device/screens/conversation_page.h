// The conversation page: the lines of one page of a situation in the traveller's language,
// the translation of the chosen line composed across the follow-up pages gone through, in
// large type below, and the action that plays it aloud or opens the line's follow-up page.
// In guide mode the same page lists the address book and opens its entries.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "device/content/document_access.h"
#include "device/content/spoken_numbers.h"
#include "device/controls/zet_dialog.h"
#include "device/controls/zet_list_box.h"
#include "device/screens/favourites.h"
#include "platform/ui/toolbar.h"
#include "platform/xml/dom.h"

// The fonts of the composed translation, made when a page first opens and kept.
extern platform::ui::CFont g_fontSentence;
extern platform::ui::CFont g_fontSentenceChinese;

// Orders lines by their texts compared as UTF-16 code units; equal texts keep their order.
std::vector<int> SortLinesByText(const std::vector<std::u16string>& texts);

class CDlgConversation;

// Makes `page` the address book (the guide element, its icon and title, guide mode); false
// when the document has none.
bool FillAddressBookPage(CDlgConversation& page);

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
  bool m_bPhrasebook = true;         // false: the address book
  bool m_bPick = false;              // the address book opened to pick a place: an entry ends the page
  platform::xml::DomNode m_pPicked;  // the entry picked, after IDOK
  bool m_bFavourites = false;        // the starred lines of the destination instead of a page

  platform::ui::CToolBar m_cmdBar;
  CZetListBox m_list;
  platform::ui::CStatic m_sentence;
  platform::ui::CStatic m_source;   // the whole sentence in the traveller's language
  platform::ui::CStatic m_reading;  // the translation's reading (pinyin)
  CZetButton m_btnAction;

  // The sentence as composed: the translation, the same in the traveller's language (on a
  // follow-up page only) and the translation's reading, tone-marked (empty when not shown
  // or when a level has none).
  std::u16string m_strSentence, m_strSource, m_strReading;
  bool m_bPlayed = false;  // the sentence shown has been played
  // What was put into the sentence's gap since it was composed (FillSentenceGap).
  std::u16string m_strInserted, m_strInsertedSource, m_strInsertedReading;
  SpokenWords m_insertedSpoken;  // the words that say it in the destination's language
  // The favourites listed, with their page stacks.
  std::vector<Favourite> m_favourites;
  std::vector<PageStack> m_favouritePages;

  void UpdateCaption();
  void LayoutControls();
  void PushPage(const platform::xml::DomNode& opener);
  void ShowPage(PageLevel& level, bool reselect);
  void ComposeSentence(int choice);
  // Plays the sentence at `tempo` times its recorded speed (the pitch kept).
  void PlaySentence(double tempo = 1.0);
  // Puts a text (an amount, a date, a place) into the sentence of the selected lines: in
  // place of every "..." of it, or in place of the whole sentence when it has none. `source`
  // goes into the traveller's sentence, `reading` (tone-numbered) into the reading; without
  // one the reading keeps only a text that has no Chinese character.
  // `spoken`: the words the voice says for it (none: the voice says the lines only).
  void InsertIntoSentence(const std::u16string& text, const std::u16string& source = {},
                          const std::u16string& reading = {}, const SpokenWords& spoken = {});
  // The same on the sentence as composed now.
  void FillSentenceGap(const std::u16string& text, const std::u16string& source, const std::u16string& reading,
                       const SpokenWords& spoken);
  // Lists the favourites that still lie in the content (the others are forgotten).
  void ShowFavourites();
  // The favourite of the sentence shown; its category is -1 when it cannot be starred.
  Favourite CurrentFavourite() const;
  // Lays the sentence, the traveller's sentence and the reading out below the list.
  void ShowSentence();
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
  platform::ui::CRect m_rcTexts;  // the room below the list for the sentence and its companions
  platform::ui::CRect m_rcList;   // the list at its full height
  void OnSelChange();
  void OnDoubleTap();
  void OnAction();
  void OnSubPage();
  void OnBack();
  void OnTop();
  void OnSwap();
  void OnInfo();
  // Opens the address book to pick the place that goes into the sentence's gap.
  void PickPlace();
  void OnMore();
  void OnReading();
  void OnSlower();
  void OnStar();
  // A tap on the sentence plays it; a tap that repeats it plays it slower.
  void OnSentenceTap();
  void OnCalendar();
  void OnCalculator();
  platform::ui::LRESULT OnGetPageLine(platform::ui::WPARAM index, platform::ui::LPARAM);
  void OnActivate(platform::ui::UINT state, platform::ui::CWnd* other, platform::ui::BOOL minimized);
  void OnDestroy();
};
