// The handheld program's run on the framework: from the file type and the storage roots
// to the home screen, with the application's state in theApp.
#pragma once

#include "platform/ui/app.h"

class CKalimoProgram : public platform::ui::CWinApp {
 public:
  // Runs the program from start to end and returns FALSE.
  platform::ui::BOOL InitInstance() override;
  int ExitInstance() override;
};
