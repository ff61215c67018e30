// A fresh handheld mounted for the test, with the message boxes it shows recorded.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "device/app/kalimo_app.h"
#include "device/content/content_file.h"
#include "platform/core/device_image.h"
#include "platform/core/files.h"
#include "platform/core/message_box.h"
#include "tests/support/scratch_folder.h"

// One message box the code under test asked to show, as the handler received it.
struct ShownMessage {
  std::u16string text;
  std::u16string caption;
  uint32_t flags;
};

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    // ASSERT_TRUE in SetUp stops the test when the image cannot be made or mounted.
    ASSERT_TRUE(platform::CreateDeviceImage(temp_.path() / "image", platform::DeviceImageInfo{}, &error)) << error;
    ASSERT_TRUE(platform::MountDeviceImage(temp_.path() / "image", &error)) << error;
    // The handler records each box and answers IDOK at once, so no test waits on a dialog; the
    // handler it replaces is kept in previous_ and put back in TearDown.
    previous_ =
        platform::SetMessageBoxHandler([this](std::u16string_view text, std::u16string_view caption, uint32_t flags) {
          shown_.push_back({std::u16string(text), std::u16string(caption), flags});
          return platform::IDOK;
        });
    g_nOrigin = ID_LANG_FR;
    g_nDestination = ID_LANG_CN;
  }
  void TearDown() override {
    platform::SetMessageBoxHandler(previous_);
    platform::UnmountDevice();
  }

  // Writes a content file at a handheld path, with the folders above it, as the payload
  // holds it: scrambled.
  static void PutContent(std::u16string_view devicePath, std::string plain) {
    using namespace platform;
    // The search starts at index 1 so the leading backslash makes no empty folder: for
    // "\Kalimo\Beijing\a.klm" it creates "\Kalimo" then "\Kalimo\Beijing". Failures of
    // CreateDirectory, such as for a folder already there, are ignored.
    for (size_t slash = devicePath.find(u'\\', 1); slash != std::u16string_view::npos;
         slash = devicePath.find(u'\\', slash + 1)) {
      CreateDirectory(devicePath.substr(0, slash));
    }
    ScrambleFileBytes(plain);
    const HANDLE file = CreateFile(devicePath, GENERIC_WRITE, 0, CREATE_ALWAYS);
    // An ASSERT here returns from PutContent and fails the test without writing.
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    uint32_t written = 0;
    EXPECT_TRUE(WriteFile(file, plain.data(), static_cast<uint32_t>(plain.size()), &written));
    CloseHandle(file);
  }

  const std::vector<ShownMessage>& shown() const { return shown_; }
  // Lets a test ignore boxes shown before the step it checks.
  void ForgetShown() { shown_.clear(); }
  const std::filesystem::path& scratch() const { return temp_.path(); }

 private:
  ScratchFolder temp_;
  platform::MessageBoxHandler previous_;
  std::vector<ShownMessage> shown_;
};
