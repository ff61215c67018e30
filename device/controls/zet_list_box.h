// The kit's scrolling list: lines of different heights (each wrapped to the list's width),
// one selected line in a fixed highlight colour, scrolling by whole lines with its own
// scroll bar (made only when the lines do not fit), and the notifications of a list box
// (LBN_SELCHANGE, LBN_DBLCLK) to its parent. A line may carry one choice group "[a, b]":
// it is shown as a run of underscores with an inline choice control laid over it.
#pragma once

#include <climits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/controls.h"

class CZetComboBox;

class CZetListBox : public platform::ui::CWnd {
 public:
  // The list's own scroll bar.
  static constexpr int kScrollBarId = 32771;

  CZetListBox();
  ~CZetListBox() override;

  // Appends a line; its height stays unmeasured until UpdateScrollBar.
  virtual int AddString(std::u16string_view text);
  // The line as shown (the choice group replaced by its underscores); empty out of range.
  virtual void GetText(int n, std::u16string& out) const;
  virtual void MeasureItem(platform::ui::MEASUREITEMSTRUCT* mis);
  virtual void DrawItem(platform::ui::DRAWITEMSTRUCT* dis);
  virtual void ResetContent();
  virtual int GetCount() const;
  void PreSubclassWindow() override;

  // Makes n (-1: none) the selection and notifies the parent; nothing when n is already it.
  void SelectItem(int n);
  // Scrolls so that line n is visible; FALSE only when n is past the end.
  platform::ui::BOOL EnsureVisible(int n);
  void SetTopIndex(int n);
  platform::ui::BOOL SetItemData(int n, uintptr_t value);
  uintptr_t GetItemData(int n) const;
  // The chosen alternative of line n's choice control; -1 when the line has none.
  int GetChoice(int n) const;
  // Measures every line and makes the scroll bar when they do not fit (after a series of
  // AddString).
  void UpdateScrollBar();
  // Makes the window a whole number of text rows high, plus 2 pixels.
  void FitHeightToLines();

  int GetLineHeight();
  // The line under a client point; -1 with outside TRUE when none.
  int ItemFromPoint(platform::ui::CPoint pt, platform::ui::BOOL& outside) const;
  // Line n's rectangle in client coordinates (zero height above the top line); -1 when n
  // is not shown from the top line on.
  int GetItemRect(int n, platform::ui::CRect* r) const;
  int GetBottomIndex() const;
  // Measures the lines' heights and returns their sum; stops as soon as the sum is above
  // `stopAbove` (the heights after that line are then left as they were).
  int RecalcItemHeights(int stopAbove = INT_MAX);
  // Lays each choice control over its line's underscores.
  void PositionChoices();

  int m_nSel = -1;
  int m_nTop = 0;
  int m_nLineHeight = 0;
  platform::ui::CScrollBar m_scrollBar;

  struct Line {
    std::u16string text;
    int height = 0;
    uintptr_t data = 0;
    CZetComboBox* choice = nullptr;  // over the line's run of underscores, if any
    // The text broken into rows for the list's width and font (no rows: not wrapped yet),
    // and the row and left edge of the choice's run in it.
    std::u16string rows;
    int rowCount = 0;
    int choiceRow = 0;
    int choiceX = 0;
  };
  std::vector<Line> m_items;
  std::vector<std::unique_ptr<CZetComboBox>> m_choiceCtrls;

  bool GetRowsForDriver(std::vector<DumpRow>* rows, int* selection, int* top) override;
  bool SelectRowForDriver(int row) override;

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  CZetComboBox* ChoiceOf(int n) const;
  // Forgets every line's rows when the width or the font they were wrapped for has
  // changed; the list's passes (measuring, painting, placing the choices) call it first.
  void CheckWraps();
  // Line n with its rows, wrapped once for the current width and font and then shared by
  // measuring, painting and placing the choice.
  const Line& Wrapped(int n);
  void Notify(platform::ui::UINT code);
  void SetScrollPosition();
  // Repaints the whole list and moves the choice controls after a scroll.
  void Scrolled();

  int m_wrapWidth = -1;
  const void* m_wrapFont = nullptr;

  platform::ui::BOOL OnEraseBkgnd(platform::ui::CDC* dc);
  void OnPaint();
  void OnLButtonDown(platform::ui::UINT flags, platform::ui::CPoint point);
  void OnLButtonDblClk(platform::ui::UINT flags, platform::ui::CPoint point);
  void OnKeyDown(platform::ui::UINT key, platform::ui::UINT repeat, platform::ui::UINT flags);
  void OnSize(platform::ui::UINT type, int cx, int cy);
  void OnVScroll(platform::ui::UINT code, platform::ui::UINT position, platform::ui::CScrollBar* bar);
};
