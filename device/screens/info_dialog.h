// The address entry: name, address, telephone and free text of one entry of the address
// book, in the traveller's language or (Translate) in the destination's, to be shown to a
// local person. Opened from the address book it steps to the previous and next entries.
#pragma once

#include <string>

#include "device/controls/zet_dialog.h"
#include "platform/xml/dom.h"

class CDlgInfo : public CZetDialog {
 public:
  CDlgInfo();

  void DoDataExchange(platform::ui::CDataExchange* dx) override;
  platform::ui::BOOL OnInitDialog() override;

  // Set by the opener.
  platform::xml::DomNode m_pNode;  // the entry's ligne; replaced when stepping
  bool m_bBrowse = false;          // the address book: step instead of translating
  int m_nIndex = -1;               // the entry's index in the opener's lines
  int m_nLast = -1;                // the highest index of those lines

  int m_nLang = -1;  // the language shown
  std::u16string m_strNom, m_strAdresse, m_strTelephone, m_strInfo;
  CZetButton m_btnTranslate, m_btnPrev, m_btnNext;
  platform::ui::HICON m_hIcon = nullptr;

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  void ReadFields();
  void SetFieldFonts();
  void Step(int by);
  void OnTranslate();
  void OnPrev() { Step(-1); }
  void OnNext() { Step(+1); }
};
