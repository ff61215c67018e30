// The date-and-time dialog: the traveller picks a time (by quarter hours) and a day
// (today, tomorrow, the day after, or any date from the calendar field), and gets a short
// phrase in the destination's language to show to a local person.
#pragma once

#include <string>

#include "device/content/spoken_numbers.h"
#include "device/controls/step_time_ctrl.h"
#include "device/controls/zet_date_ctrl.h"
#include "device/controls/zet_dialog.h"
#include "platform/ui/controls.h"

// The large bold fonts of the time and of the part of the day, made by the first dialog and
// kept until the program ends.
extern platform::ui::CFont g_fontTime;
extern platform::ui::CFont g_fontTimeChinese;

// "14:30" followed by a blank and `dayPart` when there is one. An English destination reads
// the 12-hour clock: 00:15 is "12:15 AM", 12:30 "12:30 PM", 13:05 "01:05 PM".
std::u16string FormatTimePhrase(int hour, int minute, const std::u16string& dayPart, int language);

class CDlgPendule : public CZetDialog {
 public:
  explicit CDlgPendule(platform::ui::CWnd* parent = nullptr);

  void DoDataExchange(platform::ui::CDataExchange* dx) override;
  platform::ui::BOOL OnInitDialog() override;
  void OnOK() override;

  std::u16string m_strPhrase;  // the phrase, after IDOK
  SpokenWords m_spoken;        // the phrase as the destination's voice says it, after IDOK
  platform::ui::HICON m_hIcon = nullptr;
  CStepTimeCtrl m_timePicker;
  platform::ui::CButton m_btnToday;
  platform::ui::CStatic m_staticDayPart;
  CZetDateCtrl m_dateCtrl;

  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  void UpdateLabels();
  void OnDayChoice(platform::ui::UINT id);
  void OnTimeChange(platform::ui::NMHDR* header, platform::ui::LRESULT* result);
  void OnDatePicked(platform::ui::NMHDR* header, platform::ui::LRESULT* result);
};
