// A fresh device image in a temporary folder, mounted for the test, removed afterwards.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/core/device_image.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "tests/support/scratch_folder.h"

// While it lives, the host refuses to write past `bytes` into any file of this process (the
// write fails with EFBIG instead of the process being signalled): a host write error.
class HostFileSizeLimit {
 public:
  explicit HostFileSizeLimit(rlim_t bytes) : signal_(std::signal(SIGXFSZ, SIG_IGN)) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    struct rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~HostFileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, signal_);
  }
  HostFileSizeLimit(const HostFileSizeLimit&) = delete;
  HostFileSizeLimit& operator=(const HostFileSizeLimit&) = delete;

 private:
  struct rlimit saved_ = {};
  void (*signal_)(int);
};

class DeviceTest : public ::testing::Test {
 protected:
  static constexpr uint64_t kStoreSize = 64 * 1024;

  void SetUp() override {
    platform::DeviceImageInfo info;
    info.storeSize = kStoreSize;
    info.cards = {"Storage Card"};
    std::string error;
    ASSERT_TRUE(platform::CreateDeviceImage(image(), info, &error)) << error;
    ASSERT_TRUE(platform::MountDeviceImage(image(), &error)) << error;
  }
  void TearDown() override { platform::UnmountDevice(); }

  std::filesystem::path image() const { return temp_.path() / "image"; }
  std::filesystem::path root() const { return image() / "root"; }

  // Writes a whole device file (created or replaced); false when any call fails.
  static bool WriteDeviceFile(std::u16string_view path, std::string_view bytes) {
    using namespace platform;
    HANDLE file = CreateFile(path, GENERIC_WRITE, 0, CREATE_ALWAYS);
    if (file == INVALID_HANDLE_VALUE) return false;
    uint32_t written = 0;
    const bool ok = WriteFile(file, bytes.data(), static_cast<uint32_t>(bytes.size()), &written);
    const bool closed = CloseHandle(file);
    return ok && closed && written == bytes.size();
  }

  // The whole content of a device file, or "<error N>" when it cannot be read.
  static std::string ReadDeviceFile(std::u16string_view path) {
    using namespace platform;
    HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
    if (file == INVALID_HANDLE_VALUE) return "<error " + std::to_string(GetLastError()) + ">";
    std::string bytes(GetFileSize(file), '\0');
    uint32_t read = 0;
    ReadFile(file, bytes.data(), static_cast<uint32_t>(bytes.size()), &read);
    CloseHandle(file);
    bytes.resize(read);
    return bytes;
  }

 private:
  ScratchFolder temp_;
};
