// The behaviour of each window class.
#include "platform/ui/internal.h"

namespace platform::ui {

// One factory for each class's behaviour; each call makes a new object, so every window gets its
// own state, such as a button's check state or a combo box's widget.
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

// Maps a window class to a new behaviour object. Any class without its own case,
// WindowClass::Generic among them, gets the generic behaviour.
std::unique_ptr<ClassBehaviour> MakeBehaviour(WindowClass cls) {
  switch (cls) {
    case WindowClass::Dialog: return MakeDialogBehaviour();
    case WindowClass::Button: return MakeButtonBehaviour();
    case WindowClass::Static: return MakeStaticBehaviour();
    case WindowClass::Edit: return MakeEditBehaviour();
    case WindowClass::ListBox: return MakeListBoxBehaviour();
    case WindowClass::ComboBox: return MakeComboBoxBehaviour();
    case WindowClass::ScrollBar: return MakeScrollBarBehaviour();
    case WindowClass::Progress: return MakeProgressBehaviour();
    case WindowClass::ToolBar: return MakeToolBarBehaviour();
    case WindowClass::DateTime: return MakeDateTimeBehaviour();
    default: return MakeGenericBehaviour();
  }
}

}  // namespace platform::ui
