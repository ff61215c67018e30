// The address entry: name, address, telephone and free text of one entry of the address
// book, in the traveller's language or (Translate, each tap alternating) in the
// destination's, with the reading (pinyin) under a Chinese name and address. Show puts the
// destination's name and address alone on the screen for a local person. Opened from the
// address book it also steps to the previous and next entries, in the order they are listed.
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
  bool m_bBrowse = false;          // the address book: step between entries too
  int m_nIndex = -1;               // the entry's row in the opener's list
  int m_nLast = -1;                // the last row of that list

  int m_nLang = -1;  // the language shown
  std::u16string m_strNom, m_strAdresse, m_strTelephone, m_strInfo;
  std::u16string m_strNomLecture, m_strAdresseLecture;  // tone-marked; empty unless shown
  CZetButton m_btnTranslate, m_btnPrev, m_btnNext, m_btnShow;
  platform::ui::HICON m_hIcon = nullptr;

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  void ReadFields();
  void SetFieldFonts();
  // Stacks the fields from the top, each as high as its text, and the buttons along the
  // bottom; the free text takes the room left between.
  void LayOutFields();
  void LayOutButtons();
  void ShowFields();
  void Step(int by);
  void OnTranslate();
  void OnShow();
  void OnPrev() { Step(-1); }
  void OnNext() { Step(+1); }
};
