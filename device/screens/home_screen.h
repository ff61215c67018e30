// The home screen: the category buttons of the destination, the two language selectors,
// the line naming the pair, the command toolbar and the logo. It is the program's main
// window; every other screen runs modally above it.
#pragma once

#include <array>
#include <vector>

#include "device/controls/zet_dialog.h"
#include "platform/ui/toolbar.h"
#include "platform/xml/dom.h"

inline constexpr int kCategoryCount = 12;

class CDlgConversation;

class CDlgAccueil : public CZetDialog {
 public:
  CDlgAccueil();

  void DoDataExchange(platform::ui::CDataExchange* dx) override;
  platform::ui::BOOL OnInitDialog() override;
  // Return opens the category or tool the keyboard marks (home_keys.cpp); Escape leaves the
  // home screen open: it ends by its caption's close button.
  void OnOK() override;
  void OnCancel() override {}

  // The contexte element that category button i opens; empty when the button is unbound.
  platform::xml::DomNode CategoryNode(int i) const;

  std::array<CZetButton, kCategoryCount> m_btnCategory;
  platform::ui::HICON m_hSmallIcon = nullptr;
  platform::ui::CToolBar m_barOrigin;       // the traveller's language
  platform::ui::CToolBar m_barCommands;     // the other screens
  platform::ui::CToolBar m_barDestination;  // the destination's language
  platform::ui::CStatic m_stcPair, m_stcFrom, m_stcTo;
  platform::ui::CImageList m_imlCategories;
  platform::ui::CImageList m_imlCategoryIcons;
  std::array<platform::ui::HICON, kCategoryCount> m_hCategoryIcons{};  // made from it when first opened
  platform::ui::CImageList m_imlLogo;
  platform::ui::CSize m_sizeLogo;

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  // A place the keyboard can mark: a category button or a tool, with its screen rectangle.
  struct KeyPlace {
    platform::ui::UINT id;
    platform::ui::CRect rect;
  };
  std::vector<KeyPlace> KeyPlaces();
  void MarkKeyPlace(platform::ui::UINT id);
  void OnKeyDown(platform::ui::UINT key, platform::ui::UINT repeat, platform::ui::UINT flags);
  platform::ui::UINT m_nKeyPlace = 0;  // the marked category or tool; 0: none yet

  void CreateBars();
  void Layout();
  void BindCategories();
  void RefreshTexts();
  void SetCategoryNode(int i, const platform::xml::DomNode* node);

  void OnOrigin(platform::ui::UINT id);
  void OnDestination(platform::ui::UINT id);
  void OnSwap();
  void OnHelp();
  void OnCalendar();
  void OnCalculator();
  void OnSearch();
  void OnChangeDestination();
  void FillCategoryPage(CDlgConversation& page, int i);
  void OnCategory(platform::ui::UINT id);
  void OnGuide();
  void OnFavourites();
  platform::ui::LRESULT OnOpenSearchResult(platform::ui::WPARAM, platform::ui::LPARAM element);
  platform::ui::LRESULT OnEnd(platform::ui::WPARAM, platform::ui::LPARAM);
  platform::ui::LRESULT OnClose(platform::ui::WPARAM, platform::ui::LPARAM);
  void OnPaint();
  void OnActivate(platform::ui::UINT state, platform::ui::CWnd* other, platform::ui::BOOL minimized);
  void OnDestroy();
};
