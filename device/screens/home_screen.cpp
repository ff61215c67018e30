#include "device/screens/home_screen.h"

#include <algorithm>

#include "device/app/kalimo_app.h"
#include "device/app/settings.h"
#include "device/app/show_error.h"
#include "device/controls/zet_shared.h"
#include "device/res/resource_ids.h"
#include "device/screens/calculator_dialog.h"
#include "device/screens/conversation_page.h"
#include "device/screens/date_time_dialog.h"
#include "device/screens/document_choice.h"
#include "device/screens/help_page.h"
#include "device/screens/search_dialog.h"
#include "platform/ui/shell.h"

using namespace platform::ui;
using platform::xml::DomNode;

namespace {

// Ends the home screen with IDOK.
constexpr UINT WM_END_HOME = 0x3FF;
// The bars' own ids (they send their buttons' commands, not these).
constexpr UINT kOriginBarId = AFX_IDW_TOOLBAR;
constexpr UINT kCommandBarId = AFX_IDW_TOOLBAR + 1;
constexpr UINT kDestinationBarId = AFX_IDW_TOOLBAR + 2;
constexpr DWORD kFlatBar = TBSTYLE_FLAT | TBSTYLE_TRANSPARENT;

// Checks button `id` of a language selector and no other.
void CheckLanguage(CToolBar& bar, UINT id) {
  for (int i = 0; i < bar.GetCount(); ++i) bar.CheckButton(bar.GetItemID(i), bar.GetItemID(i) == id);
}

}  // namespace

const MessageMap CDlgAccueil::messageMap{
    &CZetDialog::messageMap,
    {
        msgmap::CommandRange<&CDlgAccueil::OnOrigin>(ID_LANG_FR, ID_LANG_CN),
        msgmap::CommandRange<&CDlgAccueil::OnDestination>(ID_DEST_FR, ID_DEST_CN),
        msgmap::Command<&CDlgAccueil::OnSwap>(ID_SWAP),
        msgmap::Command<&CDlgAccueil::OnHelp>(ID_HELP),
        msgmap::Command<&CDlgAccueil::OnCalendar>(ID_CALENDAR),
        msgmap::Command<&CDlgAccueil::OnCalculator>(ID_CALCULATOR),
        msgmap::Command<&CDlgAccueil::OnSearch>(ID_SEARCH),
        msgmap::Command<&CDlgAccueil::OnChangeDestination>(ID_DESTINATION),
        msgmap::CommandRange<&CDlgAccueil::OnCategory>(IDC_CATEGORY_FIRST, IDC_CATEGORY_LAST),
        msgmap::Command<&CDlgAccueil::OnGuide>(ID_INFO),
        msgmap::Command<&CDlgAccueil::OnFavourites>(ID_FAVOURITES),
        msgmap::Message<&CDlgAccueil::OnOpenSearchResult>(WM_OPENSEARCHRESULT),
        msgmap::Message<&CDlgAccueil::OnEnd>(WM_END_HOME),
        msgmap::Message<&CDlgAccueil::OnClose>(WM_CLOSE),
        msgmap::KeyDown<&CDlgAccueil::OnKeyDown>(),
        msgmap::Paint<&CDlgAccueil::OnPaint>(),
        msgmap::Activate<&CDlgAccueil::OnActivate>(),
        msgmap::Destroy<&CDlgAccueil::OnDestroy>(),
    }};

CDlgAccueil::CDlgAccueil() : CZetDialog(IDD_ACCUEIL, nullptr) { m_hSmallIcon = LoadIconResource(IDI_KALIMO, 16, 16); }

void CDlgAccueil::DoDataExchange(CDataExchange* dx) {
  CZetDialog::DoDataExchange(dx);
  for (int i = 0; i < kCategoryCount; ++i) DDX_Control(dx, IDC_CATEGORY_FIRST + i, m_btnCategory[size_t(i)]);
  DDX_Control(dx, IDC_ACCUEIL_PAIR, m_stcPair);
  DDX_Control(dx, IDC_ACCUEIL_FROM, m_stcFrom);
  DDX_Control(dx, IDC_ACCUEIL_TO, m_stcTo);
}

BOOL CDlgAccueil::OnInitDialog() {
  SHSipPreference(this, SIP_DOWN);
  CZetDialog::OnInitDialog();
  SetIcon(m_hSmallIcon, FALSE);
  CreateBars();
  RepositionBars(this);
  Layout();
  BindCategories();
  RefreshTexts();
  if (ReadSettingInt(u"afficherdemarrage", 1) != 0) PostMessage(WM_COMMAND, ID_HELP);
  return TRUE;
}

// The two language selectors act as radio buttons; the command bar shows calculator, date
// and time, search, guide, destinations, help and favourites.
void CDlgAccueil::CreateBars() {
  m_barOrigin.CreateEx(this, kFlatBar | CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM, WS_CHILD, kOriginBarId);
  m_barOrigin.LoadToolBar(IDR_LANGUAGES);
  for (int i = 0; i < m_barOrigin.GetCount(); ++i) m_barOrigin.SetButtonStyle(i, TBBS_CHECKGROUP);
  m_barOrigin.ShowWindow(SW_SHOWNOACTIVATE);

  m_barCommands.CreateEx(this, kFlatBar | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP, WS_CHILD | WS_VISIBLE, kCommandBarId);
  m_barCommands.LoadToolBar(IDR_COMMANDS);
  for (UINT hidden : {ID_SWAP, ID_TOP, ID_BACK, ID_MORE}) m_barCommands.HideButton(hidden);

  m_barDestination.CreateEx(this, kFlatBar | CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP, WS_CHILD | WS_VISIBLE,
                            kDestinationBarId);
  m_barDestination.LoadToolBar(IDR_LANGUAGES);
  for (int i = 0; i < m_barDestination.GetCount(); ++i)
    m_barDestination.SetButtonInfo(i, UINT(LanguageToDestinationCommand(int(m_barOrigin.GetItemID(i)))),
                                   TBBS_CHECKGROUP);

  CheckLanguage(m_barOrigin, UINT(g_nOrigin));
  CheckLanguage(m_barDestination, UINT(LanguageToDestinationCommand(g_nDestination)));
}

// From the top: "De :" with its selector, the category buttons (where the template puts
// them), "A :" with its selector, the pair line, the command bar left of the logo.
void CDlgAccueil::Layout() {
  CRect screen;
  GetClientRect(&screen);
  const int cx = screen.Width(), cy = screen.Height();
  CRect r, bar;
  m_stcFrom.GetWindowRect(&r);
  m_stcFrom.MoveWindow(0, 32, r.Width(), r.Height());
  m_barOrigin.GetWindowRect(&bar);
  const int originLeft = r.Width() + 4;
  m_barOrigin.MoveWindow(originLeft, 32 + (r.Height() - bar.Height()) / 2, cx - originLeft, bar.Height());

  m_barCommands.GetWindowRect(&bar);
  const int commandHeight = bar.Height();
  m_stcPair.GetWindowRect(&r);
  const int pairTop = cy - commandHeight - 2 - r.Height();
  m_stcPair.MoveWindow(4, pairTop, cx - 4, r.Height());
  m_stcTo.GetWindowRect(&r);
  m_stcTo.MoveWindow(0, pairTop - 4 - r.Height(), r.Width(), r.Height());
  m_barDestination.GetWindowRect(&bar);
  const int destinationLeft = r.Width() + 4;
  m_barDestination.MoveWindow(destinationLeft, pairTop - bar.Height(), cx - destinationLeft, bar.Height());
  // The bottom right corner is the logo's (76 pixels and a margin of 5).
  m_barCommands.MoveWindow(0, cy - commandHeight, cx - 81, commandHeight);
}

DomNode CDlgAccueil::CategoryNode(int i) const {
  if (i < 0 || i >= kCategoryCount) return {};
  const auto* node = reinterpret_cast<const DomNode*>(m_btnCategory[size_t(i)].GetUserData());
  return node ? *node : DomNode();
}

// The button keeps its own reference to the node in its user data slot.
void CDlgAccueil::SetCategoryNode(int i, const DomNode* node) {
  CZetButton& button = m_btnCategory[size_t(i)];
  delete reinterpret_cast<DomNode*>(button.GetUserData());
  button.SetUserData(node ? reinterpret_cast<uintptr_t>(new DomNode(*node)) : 0);
}

void CDlgAccueil::BindCategories() {
  if (m_imlCategories.IsNull()) {
    m_imlCategories.Create(IDB_CATEGORIES, 32, 0, RGB(192, 192, 192));
    m_imlCategoryIcons.Create(IDB_CATEGORY_ICONS, 16, 0, RGB(192, 192, 192));
    CBitmap logo;
    if (logo.LoadBitmap(IDB_SMALL_LOGO)) {
      m_sizeLogo = logo.GetSize();
      m_imlLogo.Create(IDB_SMALL_LOGO, m_sizeLogo.cx, 0, RGB(255, 255, 255));
    }
  }
  const long n = std::min<long>(theApp.m_pContexts.length(), m_imlCategories.GetImageCount());
  int bound = 0;
  for (; bound < n; ++bound) {
    CZetButton& button = m_btnCategory[size_t(bound)];
    button.m_pImageList = &m_imlCategories;
    button.m_nImage = bound;
    button.m_nImageDisabled = -1;
    const DomNode node = theApp.m_pContexts.item(bound);
    if (!node) break;
    SetCategoryNode(bound, &node);
    button.ShowWindow(SW_SHOWNOACTIVATE);
    button.Invalidate();
  }
  // Buttons left over from a destination with more categories open nothing and are hidden.
  for (int i = bound; i < kCategoryCount; ++i) {
    SetCategoryNode(i, nullptr);
    m_btnCategory[size_t(i)].ShowWindow(SW_HIDE);
  }
}

void CDlgAccueil::RefreshTexts() {
  const bool chinese = g_nOrigin == ID_LANG_CN;
  m_stcFrom.SetFont(chinese ? &g_fontNormalChinese : &g_fontNormal);
  m_stcTo.SetFont(chinese ? &g_fontNormalChinese : &g_fontNormal);
  m_stcPair.SetFont(chinese ? &g_fontBoldChinese : &g_fontBold);

  std::u16string name, destination;
  theApp.GetVocabulary(g_nOrigin, u"kalimo", name);
  if (!theApp.GetVocabulary(g_nOrigin, theApp.m_strDestination, destination)) destination = theApp.m_strDestination;
  SetDialogTexts(name + u":" + destination, FALSE);

  std::u16string label;
  theApp.GetVocabulary(g_nOrigin, u"de", label);
  m_stcFrom.SetWindowText(label + u" :");
  theApp.GetVocabulary(g_nOrigin, u"vers", label);
  m_stcTo.SetWindowText(label + u" :");
  std::u16string from, to;
  theApp.GetVocabulary(g_nOrigin, GetLanguageCode(g_nOrigin), from);
  theApp.GetVocabulary(g_nOrigin, GetLanguageCode(g_nDestination), to);
  m_stcPair.SetWindowText(from + u"->" + to);
}

// The selectors check the tapped button themselves; a command sent by other means shows too.
void CDlgAccueil::OnOrigin(UINT id) {
  g_nOrigin = int(id);
  CheckLanguage(m_barOrigin, id);
  RefreshTexts();
  WriteSettingInt(u"Origine", g_nOrigin);
}

void CDlgAccueil::OnDestination(UINT id) {
  g_nDestination = DestinationCommandToLanguage(int(id));
  CheckLanguage(m_barDestination, id);
  RefreshTexts();
  WriteSettingInt(u"Destination", g_nDestination);
}

void CDlgAccueil::OnSwap() {
  g_bUserSpeaks = !g_bUserSpeaks;
  std::swap(g_nOrigin, g_nDestination);
  CheckLanguage(m_barOrigin, UINT(g_nOrigin));
  CheckLanguage(m_barDestination, UINT(LanguageToDestinationCommand(g_nDestination)));
  RefreshTexts();
}

void CDlgAccueil::OnHelp() {
  CDlgAide help;
  help.DoModal();
}

void CDlgAccueil::OnCalendar() {
  CDlgPendule dateTime(this);
  dateTime.DoModal();
}

// The calculator as a plain tool: its result goes nowhere.
void CDlgAccueil::OnCalculator() {
  CDlgCalculette calculator(this);
  calculator.DoModal();
}

// The chosen line opens once the search has gone (and, from a conversation page, that page).
void CDlgAccueil::OnSearch() {
  CDlgRecherche search;
  if (search.DoModal() == IDOK) PostSearchResult(this, search.m_pResult);
}

void CDlgAccueil::OnChangeDestination() {
  // A failed change leaves the destination loaded before (or none): the buttons follow
  // what is loaded now either way.
  ChooseDocument(theApp);
  CheckLanguage(m_barDestination, UINT(LanguageToDestinationCommand(g_nDestination)));
  RefreshTexts();
  BindCategories();
}

// A category's page: its title, the names of its two sides and its icon.
void CDlgAccueil::FillCategoryPage(CDlgConversation& page, int i) {
  page.m_pRoot = CategoryNode(i);
  HICON& icon = m_hCategoryIcons[size_t(i)];
  if (!icon) icon = m_imlCategoryIcons.ExtractIcon(i);
  page.m_hIcon = icon;
  const platform::xml::DomAttributes attributes = page.m_pRoot.attributes();
  page.m_strTitleKey = attributes.getNamedItem(u"titre").nodeValue();
  page.m_strSpeakerKey = attributes.getNamedItem(u"locuteur").nodeValue();
  page.m_strListenerKey = attributes.getNamedItem(u"interlocuteur").nodeValue();
}

// The home screen keeps its pair: a page left with the other side speaking swaps back.
void CDlgAccueil::OnCategory(UINT id) {
  const int i = int(id) - IDC_CATEGORY_FIRST;
  if (!CategoryNode(i)) return;
  CDlgConversation page;
  FillCategoryPage(page, i);
  page.DoModal();
  if (!g_bUserSpeaks) OnSwap();
}

void CDlgAccueil::OnGuide() {
  CDlgConversation page;
  if (!FillAddressBookPage(page)) {
    ShowError(u"Impossible de charger l'interface %s.", u"", 7);
    return;
  }
  page.DoModal();
}

// The starred lines of the destination, each played and shown as on its page.
void CDlgAccueil::OnFavourites() {
  CDlgConversation page;
  page.m_bFavourites = true;
  page.m_hIcon = m_hSmallIcon;
  page.m_strTitleKey = u"favoris";
  page.DoModal();
}

LRESULT CDlgAccueil::OnOpenSearchResult(WPARAM, LPARAM element) {
  const DomNode line = TakeSearchResult(element);
  if (!line) return 0;
  CDlgConversation page;
  int category = 0;
  // A result outside the categories' pages (a broken tree) opens nothing.
  if (!LocateLine(line, page.m_pages, &category) || !CategoryNode(category)) return 0;
  FillCategoryPage(page, category);
  page.DoModal();
  return 0;
}

LRESULT CDlgAccueil::OnEnd(WPARAM, LPARAM) {
  EndDialog(IDOK);
  return 0;
}

// The caption's close button sends WM_CLOSE; the program ends with the home screen.
LRESULT CDlgAccueil::OnClose(WPARAM, LPARAM) {
  EndDialog(IDCANCEL);
  return 0;
}

void CDlgAccueil::OnPaint() {
  CPaintDC dc(this);
  if (m_imlLogo.IsNull()) return;
  CRect r;
  GetClientRect(&r);
  m_imlLogo.Draw(&dc, 0, CPoint(r.right - 5 - m_sizeLogo.cx, r.bottom - 2 - m_sizeLogo.cy), ILD_TRANSPARENT);
}

void CDlgAccueil::OnActivate(UINT state, CWnd* other, BOOL minimized) {
  if (state != WA_INACTIVE) {
    SetIcon(m_hSmallIcon, TRUE);
    SetIcon(m_hSmallIcon, FALSE);
  }
  CZetDialog::OnActivate(state, other, minimized);
}

void CDlgAccueil::OnDestroy() {
  for (int i = 0; i < kCategoryCount; ++i) SetCategoryNode(i, nullptr);
  Default();
}
