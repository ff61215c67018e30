// A date-time picker whose arrows step by a quarter of an hour (a day in a date format),
// whatever part of the value is focused, and tell the parent after every step.
#pragma once

#include "platform/ui/date_time.h"

class CStepTimeCtrl : public platform::ui::CDateTimeCtrl {
 public:
  const platform::ui::MessageMap* GetMessageMap() const override { return &messageMap; }
  static const platform::ui::MessageMap messageMap;

 private:
  void OnDeltaPos(platform::ui::NMHDR* header, platform::ui::LRESULT* result);
};
