#include "device/controls/step_time_ctrl.h"

using namespace platform::ui;

const MessageMap CStepTimeCtrl::messageMap{
    &CDateTimeCtrl::messageMap,
    {
        msgmap::Notify<&CStepTimeCtrl::OnDeltaPos>(UDN_DELTAPOS, kPickerUpDownId),
    }};

// The upper arrow (a negative change) goes later, the lower one earlier. The picker's own
// stepping of the focused field does not happen: this handler takes the notification.
void CStepTimeCtrl::OnDeltaPos(NMHDR* header, LRESULT* result) {
  const int delta = reinterpret_cast<NMUPDOWN*>(header)->iDelta;
  COleDateTime time;
  GetTime(time);
  time.SetStatus(COleDateTime::valid);
  if ((GetStyle() & DTS_TIMEFORMAT) != 0) {
    const COleDateTimeSpan quarter(0, 0, 15, 0);
    time = delta > 0 ? time - quarter : time + quarter;
  } else {
    time = time + COleDateTimeSpan(-delta, 0, 0, 0);
  }
  SetTime(time);
  NMDATETIMECHANGE change;
  change.nmhdr.hwndFrom = m_hWnd;
  change.nmhdr.idFrom = uintptr_t(GetDlgCtrlID());
  change.nmhdr.code = DTN_DATETIMECHANGE;
  change.dwFlags = GDT_VALID;
  time.GetAsSystemTime(change.st);
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_NOTIFY, WPARAM(change.nmhdr.idFrom), LPARAM(&change));
  *result = 0;
}
