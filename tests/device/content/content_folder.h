// A host folder mounted as the handheld's "\" for the test, holding scrambled content files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "device/content/content_file.h"
#include "platform/core/device_image.h"
#include "tests/support/scratch_folder.h"

class ContentFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(platform::MountHostFolder(temp_.path(), &error)) << error;
  }
  void TearDown() override { platform::UnmountDevice(); }

  // Writes a content file as the payload holds it: plain UTF-8 scrambled.
  void Put(const std::string& relativePath, std::string plain) const {
    const std::filesystem::path path = temp_.path() / relativePath;
    std::filesystem::create_directories(path.parent_path());
    ScrambleFileBytes(plain);
    std::ofstream(path, std::ios::binary) << plain;
  }
  const std::filesystem::path& host() const { return temp_.path(); }

 private:
  ScratchFolder temp_;
};
