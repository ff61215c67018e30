/*
 * Runs the conversation page by walking a stack of page levels read from the content document.
 * Each level holds one page's lines for the side that speaks, and the last level fills the list.
 * PushPage adds a level and ShowPage lists it, then OnSelChange composes the sentence from the
 * levels' choices through ComposeSentence, and ShowSentence lays the texts out in the room
 * LayoutControls measured under the list. The calculator, the calendar and the address book fill
 * the sentence's gap through InsertIntoSentence, and PlaySentence speaks the result from stretches
 * of the destination's voice file. With m_bPhrasebook false the same class shows the address book,
 * and with m_bFavourites it lists the starred sentences instead of a level.
 */
#include "device/screens/conversation_page.h"

#include <algorithm>
#include <memory>

#include "device/app/kalimo_app.h"
#include "device/app/show_error.h"
#include "device/audio/sentence_stretches.h"
#include "device/audio/sound_player.h"
#include "device/content/compose_sentence.h"
#include "device/content/tone_marks.h"
#include "device/controls/wrap_text.h"
#include "device/controls/zet_shared.h"
#include "device/res/resource_ids.h"
#include "device/screens/calculator_dialog.h"
#include "device/screens/currency.h"
#include "device/screens/date_time_dialog.h"
#include "device/screens/info_dialog.h"
#include "device/screens/reading_text.h"
#include "device/screens/search_dialog.h"
#include "platform/core/message_box.h"
#include "platform/core/text.h"
#include "platform/ui/app.h"
#include "platform/ui/menu.h"
#include "platform/ui/shell.h"

using namespace platform::ui;
using platform::xml::DomNode;

// Shared by every conversation page: CreateSentenceFonts creates each font only while it is still
// null, so later pages reuse the fonts the first one made.
CFont g_fontSentence;
CFont g_fontSentenceChinese;

namespace {

// Played again, a sentence goes a quarter slower.
constexpr double kSlowTempo = 0.75;

// The text of an address entry's element (its name, its address) in the language, notes
// left out.
std::u16string EntryText(const DomNode& entry, int language, std::u16string_view field) {
  // The path is the language's code, then the field below it, as in the address book's nom.
  std::u16string text = entry.selectSingleNode(GetLanguageCode(language) + u"/" + std::u16string(field)).text();
  StripBraces(text);
  return text;
}

// The calculator's currency as the voice names it.
Currency SpokenCurrency(int currency) {
  // Any value other than these three, such as the -1 a calculator keeps when no currency key was
  // pressed, is spoken with no currency.
  switch (currency) {
    case kYuan: return Currency::Yuan;
    case kEuro: return Currency::Euro;
    case kDollar: return Currency::Dollar;
    default: return Currency::None;
  }
}

}  // namespace

// Turns a page into the address book before DoModal: its root is the guide node, and false means
// the document has none, so the caller must not show the page.
bool FillAddressBookPage(CDlgConversation& page) {
  page.m_pRoot = theApp.m_pDocument.selectSingleNode(u"//donnees/guide");
  if (!page.m_pRoot) return false;
  page.m_hIcon = LoadIconResource(IDI_INFO, 16, 16);
  page.m_strTitleKey = u"info";
  page.m_bPhrasebook = false;
  return true;
}

// An insertion sort of line indices by text, which is stable because only a strictly greater text
// moves. For texts {"b","a","b"}, i=1 shifts index 0 right and gives {1,0,2}, and i=2 stops
// because "b" > "b" is false. Texts compare by UTF-16 code unit, and the empty texts ShowPage
// leaves come first.
std::vector<int> SortLinesByText(const std::vector<std::u16string>& texts) {
  std::vector<int> order(texts.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = int(i);
  for (size_t i = 1; i < order.size(); ++i) {
    const int moving = order[i];
    size_t k = i;
    for (; k > 0 && texts[size_t(order[k - 1])] > texts[size_t(moving)]; --k) order[k] = order[k - 1];
    order[k] = moving;
  }
  return order;
}

// Chains to CZetDialog's map, so commands not listed here reach the base dialog; a tap on the
// sentence and a tap on its reading both go to OnSentenceTap.
const MessageMap CDlgConversation::messageMap{
    &CZetDialog::messageMap,
    {
        msgmap::Command<&CDlgConversation::OnInfo>(ID_INFO),
        msgmap::Command<&CDlgConversation::OnCalendar>(ID_CALENDAR),
        msgmap::Command<&CDlgConversation::OnCalculator>(ID_CALCULATOR),
        msgmap::Command<&CDlgConversation::OnSearch>(ID_SEARCH),
        msgmap::Command<&CDlgConversation::OnSwap>(ID_SWAP),
        msgmap::Command<&CDlgConversation::OnTop>(ID_TOP),
        msgmap::Command<&CDlgConversation::OnAction>(IDC_CONVERSATION_ACTION),
        msgmap::Command<&CDlgConversation::OnSubPage>(ID_SUBPAGE),
        msgmap::Command<&CDlgConversation::OnBack>(ID_BACK),
        msgmap::Control<&CDlgConversation::OnSentenceTap>(STN_CLICKED, IDC_CONVERSATION_SENTENCE),
        msgmap::Control<&CDlgConversation::OnSentenceTap>(STN_CLICKED, IDC_CONVERSATION_READING),
        msgmap::Command<&CDlgConversation::OnSlower>(ID_SLOWER),
        msgmap::Command<&CDlgConversation::OnStar>(ID_STAR),
        msgmap::Command<&CDlgConversation::OnMore>(ID_MORE),
        msgmap::Command<&CDlgConversation::OnReading>(ID_READING),
        msgmap::Message<&CDlgConversation::OnGetPageLine>(WM_GETPAGELINE),
        msgmap::Message<&CDlgConversation::OnClose>(WM_CLOSE),
        msgmap::Control<&CDlgConversation::OnSelChange>(LBN_SELCHANGE, IDC_CONVERSATION_LIST),
        msgmap::Control<&CDlgConversation::OnDoubleTap>(LBN_DBLCLK, IDC_CONVERSATION_LIST),
        msgmap::Activate<&CDlgConversation::OnActivate>(),
        msgmap::Destroy<&CDlgConversation::OnDestroy>(),
    }};

// OnInitDialog reads m_bPhrasebook, m_bFavourites, m_pages, m_pRoot and m_hIcon, so callers set
// them between construction and DoModal, as FillAddressBookPage does.
CDlgConversation::CDlgConversation() : CZetDialog(IDD_CONVERSATION, nullptr) {}

void CDlgConversation::DoDataExchange(CDataExchange* dx) {
  CZetDialog::DoDataExchange(dx);
  DDX_Control(dx, IDC_CONVERSATION_LIST, m_list);
  DDX_Control(dx, IDC_CONVERSATION_SENTENCE, m_sentence);
  DDX_Control(dx, IDC_CONVERSATION_SOURCE, m_source);
  DDX_Control(dx, IDC_CONVERSATION_READING, m_reading);
  DDX_Control(dx, IDC_CONVERSATION_ACTION, m_btnAction);
}

BOOL CDlgConversation::OnInitDialog() {
  // The soft input panel is forced down before the base dialog initialises.
  SHSipPreference(this, SIP_FORCEDOWN);
  CZetDialog::OnInitDialog();
  UpdateCaption();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  SetListFonts();

  constexpr DWORD kFlatBar = TBSTYLE_FLAT | TBSTYLE_TRANSPARENT;
  // If the bar cannot be created or loaded, setup stops here: the controls are not laid out and no
  // page is shown.
  if (!m_cmdBar.CreateEx(this, kFlatBar | CBRS_ALIGN_BOTTOM | CBRS_BORDER_BOTTOM, WS_CHILD, AFX_IDW_TOOLBAR) ||
      !m_cmdBar.LoadToolBar(IDR_COMMANDS))
    return FALSE;
  // These three are hidden on every page.
  for (UINT hidden : {ID_DESTINATION, ID_HELP, ID_FAVOURITES}) m_cmdBar.HideButton(hidden);
  // The address book keeps only the navigation and info buttons; the favourites keep "more", whose
  // menu holds the star and slower playback.
  if (!m_bPhrasebook)
    for (UINT hidden : {ID_SWAP, ID_CALCULATOR, ID_CALENDAR, ID_SEARCH, ID_MORE}) m_cmdBar.HideButton(hidden);
  if (m_bFavourites)
    for (UINT hidden : {ID_SWAP, ID_CALCULATOR, ID_CALENDAR, ID_SEARCH, ID_INFO}) m_cmdBar.HideButton(hidden);
  m_cmdBar.ShowWindow(SW_SHOWNOACTIVATE);
  RepositionBars(this);
  LayoutControls();
  CreateSentenceFonts();

  // A page in favourites mode lists the stars; a stack preset by the caller reopens at its last
  // level with its earlier selection; otherwise the root's page is pushed.
  if (m_bFavourites) {
    ShowFavourites();
  } else if (!m_pages.empty()) {
    ShowPage(m_pages.back(), true);
    m_list.EnsureVisible(m_list.m_nSel);
  } else {
    PushPage(m_pRoot);
  }
  // The keys move through the lines.
  m_list.SetFocus();
  return TRUE;
}

void CDlgConversation::SetListFonts() {
  m_list.SetFont(NormalFontOfOrigin());
  m_wndCaption.SetFont(BoldFontOfOrigin(), TRUE);
}

// A failed creation shows a message and leaves that font null; the page still opens.
void CDlgConversation::CreateSentenceFonts() {
  if (g_fontSentence.IsNull() &&
      !g_fontSentence.CreateFont(20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma"))
    platform::MessageBox(u"Font creation impossible (reason 1)", u"", platform::MB_OK);
  if (g_fontSentenceChinese.IsNull() &&
      !g_fontSentenceChinese.CreateFont(24, 0, 0, 0, FW_BOLD, 0, 0, 0, CHINESEBIG5_CHARSET, 0, 0, 0, 0, u"MS Song"))
    platform::MessageBox(u"Font creation impossible (reason 2)", u"", platform::MB_OK);
}

// The caption is the title word, then ":" and the word for whichever side speaks. With no title
// key but a side key, it starts with ":"; with no side key, it is the title alone.
void CDlgConversation::UpdateCaption() {
  std::u16string caption, side;
  if (!m_strTitleKey.empty()) theApp.GetVocabulary(g_nOrigin, m_strTitleKey, caption);
  const std::u16string& sideKey = g_bUserSpeaks ? m_strSpeakerKey : m_strListenerKey;
  if (!sideKey.empty()) {
    theApp.GetVocabulary(g_nOrigin, sideKey, side);
    caption += u":" + side;
  }
  SetWindowText(caption);
  m_wndCaption.Invalidate(FALSE);
}

// The list under the caption strip, the action button in the bottom left corner with the
// toolbar right of it, the sentence between list and toolbar (phrasebook only).
void CDlgConversation::LayoutControls() {
  // The list stays 28 pixels down, under the caption strip, and keeps its template height before
  // FitHeightToLines trims it. The action button sits 4 pixels from the left on the bottom edge,
  // and the bar starts right after it, 2 pixels lower.
  CRect client;
  GetClientRect(&client);
  const int width = client.Width(), height = client.Height();
  CRect r;
  if (m_bPhrasebook) {
    m_list.GetClientRect(&r);
    m_list.MoveWindow(0, 28, width, r.Height());
    m_list.FitHeightToLines();
  }
  m_btnAction.m_nImage = 0;
  m_btnAction.m_nImageDisabled = -1;
  CRect button;
  m_btnAction.GetClientRect(&button);
  const int buttonTop = height - button.Height();
  m_btnAction.MoveWindow(4, buttonTop, button.Width(), button.Height());
  CRect bar;
  m_cmdBar.GetClientRect(&bar);
  const int barLeft = 4 + button.Width(), barTop = buttonTop + 2;
  m_cmdBar.MoveWindow(barLeft, barTop, width - barLeft, bar.Height());
  CRect list;
  m_list.GetWindowRect(&list);
  ScreenToClient(&list);
  if (m_bPhrasebook) {
    // m_rcTexts is the room between list and bar, and m_rcList the list at full height, which
    // ShowSentence shrinks from. With the list bottom at 180 and the bar top at 270, the texts get
    // 182 to 268.
    m_rcTexts = CRect(0, list.bottom + 2, list.Width(), barTop - 2);
    m_rcList = list;
    m_sentence.MoveWindow(m_rcTexts);
  } else {
    m_sentence.ShowWindow(SW_HIDE);
    // Without a sentence, the list reaches down to 4 pixels above the bar.
    m_list.MoveWindow(list.left, list.top, list.Width(), barTop - 4 - list.top);
    m_list.FitHeightToLines();
  }
}

// The mere presence of a "tri" attribute on the page sorts its lines. A page whose lines cannot be
// selected shows an error and leaves the stack as it was.
void CDlgConversation::PushPage(const DomNode& opener) {
  const bool sorted(opener.selectSingleNode(u"page").attributes().getNamedItem(u"tri"));
  const platform::xml::DomNodeList nodes =
      opener.selectNodes(g_bUserSpeaks ? u"page/locuteur/ligne" : u"page/interlocuteur/ligne");
  if (!nodes) {
    ShowError(u"Impossible de lire les noeuds", nullptr, 1);
    return;
  }
  // The new level becomes the last one; ShowPage without reselect then selects the first row.
  m_pages.push_back({nodes, 0, sorted, -1});
  ShowPage(m_pages.back(), false);
}

// Each list row keeps its line's index in level.nodes as item data, so a sorted order on screen
// still leads to the right node, and level.selected holds that index, not a row.
void CDlgConversation::ShowPage(PageLevel& level, bool reselect) {
  const long count = level.nodes.length();
  const std::u16string code = GetLanguageCode(g_nOrigin);
  m_list.ResetContent();
  // A negative length gives an empty list rather than a huge vector.
  std::vector<std::u16string> texts(size_t(std::max(0L, count)));
  for (long i = 0; i < count; ++i) {
    // Lines after the first one without this language stay empty strings but are still added as
    // empty rows.
    const DomNode element = level.nodes.item(i).selectSingleNode(code);
    // A line without the traveller's language ends the reading; the rest stay empty.
    if (!element) break;
    std::u16string& text = texts[size_t(i)];
    const DomNode name = m_bPhrasebook ? DomNode() : element.selectSingleNode(u"nom");
    if (name) {
      text = name.text();
      // Only the text between the braces is kept: "Hotel {Lotus} 2" gives "Lotus". A "}" as the
      // very first character is not cut, because close must be above 0.
      if (const size_t open = text.find(u'{'); open != std::u16string::npos) text.erase(0, open + 1);
      if (const size_t close = text.find(u'}'); close != std::u16string::npos && close > 0) text.resize(close);
    } else {
      GetElementText(element, text);
      std::erase_if(text, [](char16_t c) { return c == u'{' || c == u'}'; });
    }
  }
  // Unsorted pages keep the document's order.
  std::vector<int> order(texts.size());
  for (size_t k = 0; k < order.size(); ++k) order[k] = int(k);
  if (level.sorted) order = SortLinesByText(texts);
  for (int index : order) m_list.SetItemData(m_list.AddString(texts[size_t(index)]), uintptr_t(index));
  m_list.UpdateScrollBar();

  // With reselect, the row whose item data equals level.selected is chosen; if none matches, row
  // 0.
  int row = 0;
  if (reselect)
    for (int k = 0; k < m_list.GetCount(); ++k)
      if (int(m_list.GetItemData(k)) == level.selected) row = k;
  if (m_list.GetCount() > 0) {
    m_list.SelectItem(row);
    m_list.EnsureVisible(row);
  }
  OnSelChange();
}

// Each selection change recomposes the sentence, which resets what went into its gap.
void CDlgConversation::OnSelChange() {
  const int row = m_list.m_nSel;
  if (m_bFavourites) {
    if (row < 0 || size_t(row) >= m_favourites.size()) return;
    const Favourite& favourite = m_favourites[size_t(row)];
    // The stored stack is copied into m_pages so that playing, starring and the menu work on the
    // favourite shown.
    m_pages = m_favouritePages[size_t(row)];
    ComposeSentence(m_pages.back().choice);
    if (!favourite.inserted.empty())
      FillSentenceGap(favourite.inserted, favourite.insertedSource, favourite.insertedReading,
                      favourite.insertedSpoken);
    return;
  }
  if (row < 0 || m_pages.empty()) return;
  PageLevel& level = m_pages.back();
  // The node index, not the row, is kept, since ShowPage matches rows back to it after sorting.
  level.selected = int(m_list.GetItemData(row));
  ComposeSentence(m_list.GetChoice(row));
  const DomNode line = level.nodes.item(level.selected);
  if (!line) return;
  // An entry opens; a sentence with a gap takes a place from the address book.
  const bool entry(line.selectSingleNode(GetLanguageCode(g_nOrigin) + u"/nom"));
  m_cmdBar.EnableButton(ID_INFO, entry || m_strSentence.find(kGapMarker) != std::u16string::npos);
}

// On the address book only the sentence control is cleared; m_strSentence and the gap fields are
// left untouched.
void CDlgConversation::ComposeSentence(int choice) {
  if (!m_bPhrasebook) {
    m_sentence.SetWindowText(u"");
    return;
  }
  if (m_pages.empty()) return;
  // The whole stack is composed, so each earlier level's choice, saved by OnSubPage, still counts.
  m_pages.back().choice = choice;
  SettleChoices(m_pages, g_nDestination);
  // A new sentence plays at normal tempo first; see OnSentenceTap.
  m_bPlayed = false;
  m_strSentence = ComposeLevels(m_pages, g_nDestination, SentencePart::Text, g_nDestination != ID_LANG_CN);
  m_strSource.clear();
  m_strInserted.clear();
  m_strInsertedSource.clear();
  m_strInsertedReading.clear();
  m_insertedSpoken.clear();
  // The list of favourites shows each sentence whole already; a traveller who reads the
  // destination's language has the translation.
  if (m_pages.size() > 1 && !m_bFavourites && g_nOrigin != g_nDestination)
    m_strSource = ComposeLevels(m_pages, g_nOrigin, SentencePart::Text, g_nOrigin != ID_LANG_CN);
  m_strReading.clear();
  // A reading is only composed for a Chinese destination with readings turned on.
  if (g_nDestination == ID_LANG_CN && ReadingsShown()) {
    bool complete = false;
    std::u16string reading = ComposeLevels(m_pages, g_nDestination, SentencePart::Reading, true, &complete);
    // Half a reading would mislead: a level without one hides it all.
    if (complete) m_strReading = std::move(reading);
  }
  ShowSentence();
}

// From the top of the room below the list: the traveller's sentence, the translation, and
// its reading, which reaches down to the toolbar (a tap on it plays too). When they need
// more room, the list gives it, down to a few lines.
void CDlgConversation::ShowSentence() {
  // Each text is first made 1 pixel tall at the top of the room while FitTextToControl gives the
  // height it needs; the list then yields room.
  const bool chinese = g_nDestination == ID_LANG_CN;
  m_source.SetFont(NormalFontOfOrigin(), FALSE);
  m_reading.SetFont(ReadingFont(), FALSE);
  m_sentence.SetFont(chinese ? &g_fontSentenceChinese : &g_fontSentence, FALSE);
  CRect room = m_rcTexts;
  std::u16string source = m_strSource, sentence = m_strSentence, reading = ToneMarks(m_strReading);
  for (CStatic* text : {&m_source, &m_sentence, &m_reading})
    text->MoveWindow(room.left, room.top, room.Width(), 1, FALSE);
  const int sourceHeight = FitTextToControl(&m_source, source, g_nOrigin == ID_LANG_CN);
  const int readingHeight = FitTextToControl(&m_reading, reading, false);
  const int sentenceHeight = FitTextToControl(&m_sentence, sentence, chinese);
  // The 2 pixels after the source count only when there is a source.
  const int needed = (sourceHeight > 0 ? sourceHeight + 2 : 0) + sentenceHeight + readingHeight;
  constexpr int kSmallestList = 60;
  // The list ends 2 pixels above the texts but keeps at least 60 pixels and never exceeds its full
  // height. With the list top at 28 and full height 150, a room bottom of 268 and 100 pixels
  // needed give 268-100-2-28 = 138. With 200 pixels needed, it stays at 60.
  const int listHeight = std::clamp(room.bottom - needed - 2 - m_rcList.top, kSmallestList, m_rcList.Height());
  CRect list;
  m_list.GetWindowRect(&list);
  ScreenToClient(&list);
  if (list.Height() != listHeight) {
    m_list.MoveWindow(m_rcList.left, m_rcList.top, m_rcList.Width(), listHeight);
    // Only a shrunk list is trimmed to whole lines, and the rectangle is read again below, so the
    // texts start under its real bottom.
    if (listHeight < m_rcList.Height()) m_list.FitHeightToLines();
    m_list.EnsureVisible(m_list.m_nSel);
    m_list.GetWindowRect(&list);
    ScreenToClient(&list);
  }
  room.top = list.bottom + 2;
  const int sentenceTop = room.top + (sourceHeight > 0 ? sourceHeight + 2 : 0);
  // The reading follows the sentence directly when there is room. Otherwise it keeps its full
  // height against the bottom, over the sentence's end.
  const int readingTop = std::min(sentenceTop + sentenceHeight, room.bottom - readingHeight);
  m_source.MoveWindow(room.left, room.top, room.Width(), sourceHeight, FALSE);
  m_sentence.MoveWindow(room.left, sentenceTop, room.Width(),
                        (reading.empty() ? room.bottom : readingTop) - sentenceTop, FALSE);
  m_reading.MoveWindow(room.left, readingTop, room.Width(), room.bottom - readingTop, FALSE);
  m_source.SetWindowText(source);
  m_sentence.SetWindowText(sentence);
  m_reading.SetWindowText(reading);
  m_source.ShowWindow(source.empty() ? SW_HIDE : SW_SHOWNOACTIVATE);
  m_reading.ShowWindow(reading.empty() ? SW_HIDE : SW_SHOWNOACTIVATE);
  Invalidate();
}

// Recomposing with the last level's choice set to -1 clears the earlier insertion first, so a
// second amount or place replaces the first rather than adding to it.
void CDlgConversation::InsertIntoSentence(const std::u16string& text, const std::u16string& source,
                                          const std::u16string& reading, const SpokenWords& spoken) {
  ComposeSentence(-1);
  FillSentenceGap(text, source, reading, spoken);
}

void CDlgConversation::FillSentenceGap(const std::u16string& text, const std::u16string& source,
                                       const std::u16string& reading, const SpokenWords& spoken) {
  // The four parts are kept so that OnReading and CurrentFavourite can rebuild the same sentence
  // later.
  m_strInserted = text;
  m_strInsertedSource = source;
  m_strInsertedReading = reading;
  m_insertedSpoken = spoken;
  FillGap(m_strSentence, text);
  // What went in shows in the traveller's sentence too, on the first page as well.
  if (g_nOrigin != g_nDestination && !m_bFavourites) {
    // The first level has no source yet (ComposeSentence only makes one past it), so it is
    // composed here. The origin's text is used, or the destination's text when none was given.
    if (m_strSource.empty())
      m_strSource = ComposeLevels(m_pages, g_nOrigin, SentencePart::Text, g_nOrigin != ID_LANG_CN);
    FillGap(m_strSource, source.empty() ? text : source);
  }
  // Without a reading there is nothing more to fill.
  if (m_strReading.empty()) return ShowSentence();
  // A reading is words between blanks: the text goes in as one more word.
  // An amount or a time in Chinese reads as the words the voice says for it.
  const std::u16string said =
      reading.empty() ? SpokenWordsReading(theApp.m_pDocument, g_nDestination, spoken) : reading;
  // The reading takes the given reading, else the words spoken for the amount or time. Failing
  // both, text with Han characters drops the whole reading, and other text, such as digits, goes
  // in as it is.
  if (!said.empty())
    FillReadingGap(m_strReading, said);
  else if (HasHanCharacter(text))
    m_strReading.clear();
  else
    FillReadingGap(m_strReading, text);
  ShowSentence();
}

// The date-and-time phrase goes into the sentence, after a blank unless it is Chinese.
void CDlgConversation::OnCalendar() {
  CDlgPendule dateTime(this);
  if (dateTime.DoModal() != IDOK) return;
  // No source or reading is given, so the traveller's sentence shows the same phrase and the
  // reading comes from its spoken words.
  InsertIntoSentence((g_nDestination == ID_LANG_CN ? u"" : u" ") + dateTime.m_strPhrase, {}, {}, dateTime.m_spoken);
}

// Enter plays or opens the line instead of closing the page; UpdateWindow paints pending changes
// before the action runs.
void CDlgConversation::OnOK() {
  UpdateWindow();
  OnAction();
}

void CDlgConversation::OnDoubleTap() {
  UpdateWindow();
  OnAction();
}

// In favourites mode a line only plays. A line with a sub page always opens it; otherwise the
// phrasebook plays, and the address book opens the entry while the info button is enabled.
void CDlgConversation::OnAction() {
  if (m_pages.empty()) return;
  if (m_bFavourites) return PlaySentence();
  const PageLevel& level = m_pages.back();
  if (level.nodes.item(level.selected).selectNodes(u"page").length() >= 1) {
    OnSubPage();
    return;
  }
  if (m_bPhrasebook)
    PlaySentence();
  else if (m_cmdBar.IsButtonEnabled(ID_INFO))
    OnInfo();
}

// A second tap after the sentence has played plays it slower.
void CDlgConversation::OnSentenceTap() {
  UpdateWindow();
  if (m_bPlayed && !m_pages.empty())
    PlaySentence(kSlowTempo);
  else
    OnAction();
}

void CDlgConversation::OnSlower() {
  UpdateWindow();
  PlaySentence(kSlowTempo);
}

// Nothing playable returns without a word, a missing voice file is reported, and a file that fails
// to open is skipped silently. m_bPlayed is set only once the file has opened.
void CDlgConversation::PlaySentence(double tempo) {
  // What went into the gap is said there, from the destination's number words.
  const std::u16string inserted = SpokenWordsSound(theApp.m_pDocument, g_nDestination, m_insertedSpoken);
  const std::vector<SoundStretch> stretches =
      SentenceStretches(SentenceSoundReferences(m_pages, g_nDestination, inserted));
  if (stretches.empty()) return;
  std::u16string path;
  if (!theApp.FindVoiceFile(g_nDestination, path)) return theApp.ReportMissingVoice(g_nDestination);
  CSoundPlayer player;
  if (!player.Open(path)) return;
  m_bPlayed = true;
  player.SetTempo(tempo);
  // Stretches play in order, each from its start for its length in milliseconds.
  for (const SoundStretch& stretch : stretches) player.Play(stretch.startMs, stretch.lengthMs);
  player.Close();
}

// The row's choice is stored in the current level before the push, because the sentence is
// composed from every level's choice.
void CDlgConversation::OnSubPage() {
  const int row = m_list.m_nSel;
  if (row < 0 || m_pages.empty()) return;
  PageLevel& level = m_pages.back();
  level.choice = m_list.GetChoice(row);
  const DomNode line = level.nodes.item(long(m_list.GetItemData(row)));
  if (line) PushPage(line);
}

// Popping the last level closes the page with IDOK. Otherwise the level below comes back with its
// earlier selection.
void CDlgConversation::OnBack() {
  if (m_bFavourites) return EndDialog(IDOK);
  if (!m_pages.empty()) m_pages.pop_back();
  if (m_pages.empty()) return EndDialog(IDOK);
  ShowPage(m_pages.back(), true);
}

// At the first level, or in favourites mode, the page closes; otherwise every deeper level is
// dropped.
void CDlgConversation::OnTop() {
  if (m_pages.size() <= 1 || m_bFavourites) return EndDialog(IDOK);
  m_pages.resize(1);
  ShowPage(m_pages.back(), true);
}

// The home screen swaps the pair; the page starts again from its first level on the other
// side.
void CDlgConversation::OnSwap() {
  // SendMessage returns only after the home screen has handled the swap, so the fonts, caption and
  // lines read afterwards follow the swapped pair.
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, MAKEWPARAM(ID_SWAP, 0), 0);
  SetListFonts();
  UpdateCaption();
  // The old levels hold the other side's lines, so the page restarts from its root.
  m_pages.clear();
  PushPage(m_pRoot);
}

// An amount from the calculator takes the place of the sentence's "...".
void CDlgConversation::OnCalculator() {
  CDlgCalculette calculator(this);
  if (calculator.DoModal() != IDOK) return;
  // The voice says the amount in the destination's language; with no source given, the traveller's
  // sentence shows the same figure.
  InsertIntoSentence(FormatAmountText(calculator.m_dValue, calculator.m_nCurrency), {}, {},
                     SayAmount(calculator.m_dValue, SpokenCurrency(calculator.m_nCurrency), g_nDestination));
}

// An entry line (one with a nom) opens or is picked. In the phrasebook, any other line means a
// sentence with a gap, so it asks for a place.
void CDlgConversation::OnInfo() {
  const int row = m_list.m_nSel;
  if (row < 0 || m_pages.empty()) return;
  const int index = int(m_list.GetItemData(row));
  const DomNode line = m_pages.back().nodes.item(index);
  if (!line) return;
  if (!line.selectSingleNode(GetLanguageCode(g_nOrigin) + u"/nom")) {
    if (m_bPhrasebook) PickPlace();
    return;
  }
  // In pick mode the line goes back to the page that opened this one through m_pPicked.
  if (m_bPick) {
    m_pPicked = line;
    return EndDialog(IDOK);
  }
  CDlgInfo info;
  info.m_pNode = line;
  // m_nIndex is the list row and m_nLast the last row, the range the info dialog can step through
  // with WM_GETPAGELINE.
  info.m_nIndex = row;
  info.m_bBrowse = !m_bPhrasebook;
  info.m_nLast = m_list.GetCount() - 1;
  info.DoModal();
}

// The place picked goes into the gap: its name in the destination's language, in the
// traveller's, and its reading.
void CDlgConversation::PickPlace() {
  // A second page opens as the address book in pick mode; its OnInfo ends it with IDOK once an
  // entry is chosen.
  CDlgConversation book;
  if (!FillAddressBookPage(book)) return;
  book.m_bPick = true;
  if (book.DoModal() != IDOK || !book.m_pPicked) return;
  const DomNode& place = book.m_pPicked;
  // Latin text puts a blank before the place, as before an amount.
  const auto blank = [](int language) { return language == ID_LANG_CN ? u"" : u" "; };
  InsertIntoSentence(blank(g_nDestination) + EntryText(place, g_nDestination, u"nom"),
                     blank(g_nOrigin) + EntryText(place, g_nOrigin, u"nom"),
                     place.selectSingleNode(GetLanguageCode(g_nDestination) + u"/nom")
                         .attributes()
                         .getNamedItem(u"lecture")
                         .nodeValue());
}

// The page's menu, opened above its toolbar button.
void CDlgConversation::OnMore() {
  // The reading entry shows only for a Chinese destination, checked while readings are on. The
  // star entry shows only when the sentence can be kept, named by whether it already is; the
  // slower entry always shows.
  CMenu menu;
  menu.CreatePopupMenu();
  std::u16string label;
  if (g_nDestination == ID_LANG_CN) {
    theApp.GetVocabulary(g_nOrigin, u"lecture", label);
    menu.AppendMenu(MF_STRING | (ReadingsShown() ? MF_CHECKED : 0u), ID_READING, label);
  }
  if (const Favourite current = CurrentFavourite(); current.category >= 0) {
    const std::vector<Favourite> favourites = ReadFavourites();
    const bool starred = std::find(favourites.begin(), favourites.end(), current) != favourites.end();
    theApp.GetVocabulary(g_nOrigin, starred ? u"retirerfavori" : u"ajouterfavori", label);
    menu.AppendMenu(MF_STRING, ID_STAR, label);
  }
  theApp.GetVocabulary(g_nOrigin, u"lentement", label);
  menu.AppendMenu(MF_STRING, ID_SLOWER, label);
  CRect button;
  m_cmdBar.GetItemRect(m_cmdBar.CommandToIndex(ID_MORE), &button);
  m_cmdBar.ClientToScreen(&button);
  // Placed above the bar; the menu moves itself back onto the screen.
  const UINT chosen = menu.TrackPopupMenu(TPM_RETURNCMD, button.right, button.top - 24 * menu.GetMenuItemCount(), this);
  // TPM_RETURNCMD returns the command instead of posting it, and 0 when the menu is dismissed. The
  // command is then sent through WM_COMMAND, so the usual handlers run.
  if (chosen) SendMessage(WM_COMMAND, MAKEWPARAM(chosen, 0), 0);
}

// The sentence is composed again with or without its reading, keeping what went into its gap.
void CDlgConversation::OnReading() {
  // The gap's four parts are copied first, because ComposeSentence clears them.
  SetReadingsShown(!ReadingsShown());
  if (m_pages.empty()) return;
  const std::u16string text = m_strInserted, source = m_strInsertedSource, reading = m_strInsertedReading;
  const SpokenWords spoken = m_insertedSpoken;
  ComposeSentence(m_pages.back().choice);
  if (!text.empty()) FillSentenceGap(text, source, reading, spoken);
}

// The result goes to the main window and this page closes.
void CDlgConversation::OpenSearchResult(const DomNode& element) {
  PostSearchResult(AfxGetMainWnd(), element);
  EndDialog(IDOK);
}

void CDlgConversation::OnSearch() {
  CDlgRecherche search;
  if (search.DoModal() == IDOK) OpenSearchResult(search.m_pResult);
}

// `row` is a row of the list: stepping follows the order shown.
LRESULT CDlgConversation::OnGetPageLine(WPARAM row, LPARAM) {
  // An out-of-range row gives 0. Otherwise the answer is a new DomNode allocated here and not kept
  // by this page.
  if (m_pages.empty() || row >= WPARAM(m_list.GetCount())) return 0;
  const DomNode line = m_pages.back().nodes.item(long(m_list.GetItemData(int(row))));
  return line ? LRESULT(new DomNode(line)) : 0;
}

// The small icon is set again each time the page becomes active.
void CDlgConversation::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  if (state != WA_INACTIVE) SetIcon(m_hIcon, FALSE);
  CZetDialog::OnActivate(state, other, minimized);
}

// The page's levels and their node lists are released before the default handling.
void CDlgConversation::OnDestroy() {
  m_pages.clear();
  Default();
}
