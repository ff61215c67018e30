// The dialog base of every screen: a full-screen page with its own caption strip (title,
// small icon, OK image button), the tiled background behind every control, and the OK and
// Cancel buttons of the template replaced by the kit's image buttons with vocabulary labels.
#pragma once

#include <string>
#include <string_view>

#include "device/controls/zet_button.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

inline constexpr int kCaptionHeight = 26;

// A title "subject:role" (a conversation page's category and who speaks) shortened to fit
// `width` with the context's font: whole when it fits, else the subject cut with an
// ellipsis; the role is never cut (it is the only sign of who talks after a swap).
std::u16string FitCaption(platform::ui::CDC& dc, const std::u16string& title, int width);

class CCaptionBar : public platform::ui::CWnd {
 public:
  virtual platform::ui::BOOL Create(platform::ui::CWnd* parent);
  virtual void SetFont(platform::ui::CFont* font, platform::ui::BOOL redraw);

  platform::ui::CBitmapButton m_btnClose;
  platform::ui::CFont* m_pFont = nullptr;

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  void OnPaint();
  void OnClose();
};

class CZetDialog : public platform::ui::CDialog {
 public:
  CZetDialog(platform::ui::UINT templateId, platform::ui::CWnd* parent);

  void DoDataExchange(platform::ui::CDataExchange* dx) override;
  platform::ui::BOOL OnInitDialog() override;
  // `text` is a vocabulary key when `translate`, else the title itself.
  void SetDialogTexts(std::u16string_view text, platform::ui::BOOL translate);
  // Sounds the asterisk beep when `text` is not empty and the dialog is visible.
  void BeepOnMessage(std::u16string_view text);

  CZetButton m_btnOK;
  CZetButton m_btnCancel;
  CCaptionBar m_wndCaption;

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 protected:
  platform::ui::BOOL OnEraseBkgnd(platform::ui::CDC* dc);
  platform::ui::CBrush* OnCtlColor(platform::ui::CDC* dc, platform::ui::CWnd* control, platform::ui::UINT kind);
  void OnLButtonDown(platform::ui::UINT flags, platform::ui::CPoint point);
  void OnActivate(platform::ui::UINT state, platform::ui::CWnd* other, platform::ui::BOOL minimized);

 private:
  void RemoveTabStops();
  // Covers the whole screen: no taskbar, menu bar or input-panel button.
  void TakeWholeScreen();
};
