/*
 * Builds a device image for the window tests: a fresh temporary folder is made and mounted, the
 * test vocabulary is written scrambled into the data folder's vocabulaire.inc, and theApp loads
 * it.
 */
#include "tests/support/ui_test_support.h"

#include <gtest/gtest.h>

#include <random>

#include "device/app/kalimo_app.h"
#include "device/content/content_file.h"
#include "platform/core/device_image.h"
#include "platform/core/files.h"

const char kTestVocabulary[] = R"(<vocabulaire>
  <apropos><FR>À propos</FR><CN>关于</CN></apropos>
  <ok><FR>Valider</FR><CN>确定</CN></ok>
  <abandon><FR>Abandon</FR><CN>取消</CN></abandon>
  <titre><FR>Essai</FR><CN>测试</CN></titre>
</vocabulaire>
)";

std::filesystem::path MountVocabularyImage(const std::string& vocabularyXml) {
  std::random_device rd;
  // A random number in the folder name keeps separate calls from sharing one image.
  auto folder = std::filesystem::temp_directory_path() / ("kalimo-ui-" + std::to_string(rd()));
  std::string error;
  // EXPECT rather than ASSERT, so a failing step is recorded but the steps after it still run, and
  // the folder is returned either way.
  EXPECT_TRUE(platform::CreateDeviceImage(folder, platform::DeviceImageInfo{}, &error)) << error;
  EXPECT_TRUE(platform::MountDeviceImage(folder, &error)) << error;
  platform::CreateDirectory(u"\\Kalimo");
  std::string bytes = vocabularyXml;
  ScrambleFileBytes(bytes);
  platform::HANDLE f =
      platform::CreateFile(u"\\Kalimo\\vocabulaire.inc", platform::GENERIC_WRITE, 0, platform::CREATE_ALWAYS);
  uint32_t written = 0;
  EXPECT_TRUE(platform::WriteFile(f, bytes.data(), uint32_t(bytes.size()), &written));
  platform::CloseHandle(f);
  theApp.m_strDataFolder = u"\\Kalimo";
  EXPECT_TRUE(theApp.LoadVocabulary());
  return folder;
}
