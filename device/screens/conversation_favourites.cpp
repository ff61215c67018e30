// The conversation page's favourites: the sentence shown kept as a favourite, and the page
// in favourites mode, which lists the destination's starred lines instead of a category's.
#include <algorithm>
#include <optional>

#include "device/app/kalimo_app.h"
#include "device/content/compose_sentence.h"
#include "device/screens/conversation_page.h"

Favourite CDlgConversation::CurrentFavourite() const {
  if (m_bFavourites) {
    const int row = m_list.m_nSel;
    return row >= 0 && size_t(row) < m_favourites.size() ? m_favourites[size_t(row)] : Favourite();
  }
  // Only the traveller's own lines are kept: the other side's belong to the local person.
  if (!m_bPhrasebook || !g_bUserSpeaks || m_pages.empty()) return {};
  int category = 0;
  while (category < theApp.m_pContexts.length() && !(theApp.m_pContexts.item(category) == m_pRoot)) ++category;
  if (category == theApp.m_pContexts.length()) return {};
  Favourite favourite = MakeFavourite(category, m_pages);
  favourite.inserted = m_strInserted;
  favourite.insertedSource = m_strInsertedSource;
  favourite.insertedReading = m_strInsertedReading;
  favourite.insertedSpoken = m_insertedSpoken;
  return favourite;
}

// Stars the sentence shown, or takes its star away (in the favourites, the line goes).
void CDlgConversation::OnStar() {
  const Favourite current = CurrentFavourite();
  if (current.category < 0) return;
  std::vector<Favourite> favourites = ReadFavourites();
  const auto found = std::find(favourites.begin(), favourites.end(), current);
  if (found == favourites.end())
    favourites.push_back(current);
  else
    favourites.erase(found);
  WriteFavourites(favourites);
  if (m_bFavourites) ShowFavourites();
}

void CDlgConversation::ShowFavourites() {
  const std::vector<Favourite> stored = ReadFavourites();
  m_favourites.clear();
  m_favouritePages.clear();
  m_list.ResetContent();
  for (const Favourite& favourite : stored) {
    std::optional<PageStack> pages = FavouritePages(favourite, theApp.m_pContexts);
    if (!pages) continue;
    std::u16string text = ComposeLevels(*pages, g_nOrigin, SentencePart::Text, g_nOrigin != ID_LANG_CN);
    if (!favourite.inserted.empty())
      FillGap(text, favourite.insertedSource.empty() ? favourite.inserted : favourite.insertedSource);
    m_list.SetItemData(m_list.AddString(text), m_favourites.size());
    m_favourites.push_back(favourite);
    m_favouritePages.push_back(std::move(*pages));
  }
  // Lines gone from the content are forgotten without a word.
  if (m_favourites.size() != stored.size()) WriteFavourites(m_favourites);
  m_list.UpdateScrollBar();
  m_pages.clear();
  m_strSentence.clear();
  m_strReading.clear();
  ShowSentence();
  if (m_list.GetCount() > 0) {
    m_list.SelectItem(0);
    m_list.EnsureVisible(0);
  }
  OnSelChange();
}
