// The kit's scrolling list: lines of different heights (each wrapped to the list's width),
// one selected line in a fixed highlight colour, scrolling by whole lines with its own
// scroll bar (made only when the lines do not fit), and the notifications of a list box
// (LBN_SELCHANGE, LBN_DBLCLK) to its parent. A line may carry one choice group "[a, b]":
// it is shown as a run of underscores with an inline choice control laid over it.
#pragma once

#include <map>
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

  // Appends a line; its height is measured when it is first needed, its choice control made
  // when it is first shown, so that a long list costs little more than its texts.
  virtual int AddString(std::u16string_view text);
  // The line as shown (the choice group replaced by its underscores); empty out of range.
  virtual void GetText(int n, std::u16string& out) const;
  virtual void MeasureItem(platform::ui::MEASUREITEMSTRUCT* mis);
  virtual void DrawItem(platform::ui::DRAWITEMSTRUCT* dis);
  // Paints the list's background and the lines that fit whole from the top line on.
  void PaintLines(platform::ui::CDC* dc);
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
  // Measures the lines until they pass the list's height and makes the scroll bar when they
  // do not fit (after a series of AddString).
  void UpdateScrollBar();
  // Makes the window a whole number of text rows high, plus 2 pixels.
  void FitHeightToLines();

  int GetLineHeight();
  // The line under a client point; -1 with outside TRUE when none.
  int ItemFromPoint(platform::ui::CPoint pt, platform::ui::BOOL& outside);
  // Line n's rectangle in client coordinates (zero height above the top line); -1 when n
  // is not shown from the top line on.
  int GetItemRect(int n, platform::ui::CRect* r);
  int GetBottomIndex();
  // Line n's height (0 <= n < GetCount()), measured at the list's width when first needed.
  int GetItemHeight(int n);
  // Lays the choice controls of the lines in view over their underscores (making those not
  // yet made) and hides the others.
  void PositionChoices();

  int m_nSel = -1;
  int m_nTop = 0;
  int m_nLineHeight = 0;
  int m_nTextOffset = 0;  // from a row's top to the top of its text's cell
  platform::ui::CScrollBar m_scrollBar;

  // A line's choice group and the number of underscores that stand for it in the text.
  using ChoiceGroup = std::map<std::vector<std::u16string>, int>::value_type;
  struct Line {
    std::u16string text;
    int height = -1;  // -1: not measured at the list's width
    uintptr_t data = 0;
    const ChoiceGroup* group = nullptr;  // none when the line has no choice
    int choicePos = 0;                   // where its underscores start in text
    CZetComboBox* choice = nullptr;      // its control, once the line has been shown
    // The text broken into rows for the list's width and font (no rows: not wrapped yet),
    // and the row and left edge of the choice's run in it.
    std::u16string rows;
    int rowCount = 0;
    int choiceRow = 0;
    int choiceX = 0;
  };
  std::vector<Line> m_items;
  std::vector<std::unique_ptr<CZetComboBox>> m_choiceCtrls;
  // The choice groups of the lines, each measured once (many lines share one).
  std::map<std::vector<std::u16string>, int> m_choiceGroups;
  std::vector<std::u16string> m_lineChoices;  // AddString's alternatives of the line it adds

  bool GetRowsForDriver(std::vector<DumpRow>* rows, int* selection, int* top) override;
  bool SelectRowForDriver(int row) override;

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  CZetComboBox* ChoiceOf(int n) const;
  // Forgets every line's rows and height when the width or the font they were wrapped for
  // has changed; the list's passes (measuring, painting, placing the choices) call it first.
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
