// The window system lives for the whole test program, offscreen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/ui/app.h"

namespace {

class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "ui_tests";
    static char* argv[] = {name, nullptr};
    m_platform = std::make_unique<platform::ui::UiPlatform>(argc, argv, platform::ui::UiOptions{});
  }
  // After the last test, so that the leak check of a sanitizer build sees the window system closed.
  void TearDown() override { m_platform.reset(); }

 private:
  std::unique_ptr<platform::ui::UiPlatform> m_platform;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

}  // namespace
