// The window system lives for the whole test program, offscreen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/ui/app.h"

namespace {

class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    m_platform = new platform::ui::UiPlatform(argc, argv, platform::ui::UiOptions{});
  }

 private:
  platform::ui::UiPlatform* m_platform = nullptr;  // kept to the end of the program
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

}  // namespace
