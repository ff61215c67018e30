// The window classes the framework knows: for each, its name, the behaviour of its windows
// and the framework object of a window that no application class has taken.
#pragma once

#include <memory>

#include "platform/ui/window_record.h"

namespace platform::ui {

struct WindowClassInfo {
  const char16_t* name;
  std::unique_ptr<ClassBehaviour> (*makeBehaviour)();
  CWnd* (*makeFrameworkObject)();
};

const WindowClassInfo& ClassInfo(WindowClass cls);

}  // namespace platform::ui
