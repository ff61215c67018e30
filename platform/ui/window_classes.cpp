/*
 * Maps each WindowClass, by its integer value, to a row giving the class name, a factory for the
 * class behaviour and a factory for the framework object of a window that no application class has
 * taken. ClassInfo indexes the rows by that value, so the table must list classes in enum order.
 * Dialog and ToolBar windows get a plain CWnd as their framework object.
 */
#include "platform/ui/window_classes.h"

#include <array>

#include "platform/ui/controls.h"
#include "platform/ui/date_time.h"

namespace platform::ui {

// Each class's behaviour is made in the file of its class.
std::unique_ptr<ClassBehaviour> MakeGenericBehaviour();
std::unique_ptr<ClassBehaviour> MakeDialogBehaviour();
std::unique_ptr<ClassBehaviour> MakeButtonBehaviour();
std::unique_ptr<ClassBehaviour> MakeStaticBehaviour();
std::unique_ptr<ClassBehaviour> MakeEditBehaviour();
std::unique_ptr<ClassBehaviour> MakeListBoxBehaviour();
std::unique_ptr<ClassBehaviour> MakeComboBoxBehaviour();
std::unique_ptr<ClassBehaviour> MakeScrollBarBehaviour();
std::unique_ptr<ClassBehaviour> MakeProgressBehaviour();
std::unique_ptr<ClassBehaviour> MakeToolBarBehaviour();
std::unique_ptr<ClassBehaviour> MakeDateTimeBehaviour();

namespace {

// Instantiating this template gives a plain function pointer that matches makeFrameworkObject,
// which lets the table stay constexpr.
template <class T>
CWnd* New() {
  return new T;
}

// In the order of WindowClass.
constexpr std::array kClasses = {
    WindowClassInfo{u"Window", MakeGenericBehaviour, New<CWnd>},
    WindowClassInfo{u"Dialog", MakeDialogBehaviour, New<CWnd>},
    WindowClassInfo{u"Button", MakeButtonBehaviour, New<CButton>},
    WindowClassInfo{u"Static", MakeStaticBehaviour, New<CStatic>},
    WindowClassInfo{u"Edit", MakeEditBehaviour, New<CEdit>},
    WindowClassInfo{u"ListBox", MakeListBoxBehaviour, New<CListBox>},
    WindowClassInfo{u"ComboBox", MakeComboBoxBehaviour, New<CComboBox>},
    WindowClassInfo{u"ScrollBar", MakeScrollBarBehaviour, New<CScrollBar>},
    WindowClassInfo{u"msctls_progress32", MakeProgressBehaviour, New<CProgressCtrl>},
    WindowClassInfo{u"SysDateTimePick32", MakeDateTimeBehaviour, New<CDateTimeCtrl>},
    WindowClassInfo{u"ToolbarWindow32", MakeToolBarBehaviour, New<CWnd>},
};
// This checks only the count, and only while ToolBar is the last enumerator. Swapping two rows
// still compiles.
static_assert(kClasses.size() == size_t(WindowClass::ToolBar) + 1, "one row per window class");

}  // namespace

const WindowClassInfo& ClassInfo(WindowClass cls) {
  const size_t index = size_t(cls);
  // An out-of-range value falls back to row 0, the Generic "Window" row. For example,
  // WindowClass::Edit (4) gives "Edit", while a value cast from 42 gives "Window".
  return kClasses[index < kClasses.size() ? index : 0];
}

}  // namespace platform::ui
