/*
 * Fills mounted device images for screen tests and runs built programs on them through their
 * --drive option. TestImage makes and mounts an image in its own scratch folder and writes
 * scrambled content, host files and registry settings into it from the test process. RunDriven
 * writes the script beside the image, runs the program through the shell with a time bound, and
 * parses each JSON line of its standard output into a Screen. Screen answers questions about one
 * dump by searching its "controls" array.
 */
#include "tests/support/kalimo_run.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "device/content/content_file.h"
#include "platform/core/device_image.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/registry.h"

namespace fs = std::filesystem;

std::string ReadHost(const fs::path& path) {
  std::ostringstream bytes;
  bytes << std::ifstream(path, std::ios::binary).rdbuf();
  return bytes.str();
}

namespace {

// Starts at index 1 so the leading backslash yields no empty folder: "\Kalimo\Beijing\a.klm" makes
// "\Kalimo" then "\Kalimo\Beijing".
void MakeFolders(std::u16string_view devicePath) {
  for (size_t slash = devicePath.find(u'\\', 1); slash != std::u16string_view::npos;
       slash = devicePath.find(u'\\', slash + 1))
    platform::CreateDirectory(devicePath.substr(0, slash));
}

void WriteDeviceFile(std::u16string_view devicePath, const std::string& bytes) {
  MakeFolders(devicePath);
  const platform::HANDLE file = platform::CreateFile(devicePath, platform::GENERIC_WRITE, 0, platform::CREATE_ALWAYS);
  // An ASSERT returns from this void helper, so a failed create fails the test and writes nothing.
  ASSERT_NE(file, platform::INVALID_HANDLE_VALUE);
  uint32_t written = 0;
  EXPECT_TRUE(platform::WriteFile(file, bytes.data(), uint32_t(bytes.size()), &written));
  platform::CloseHandle(file);
}

// Room for what the tests put in an image: the content, and the built program twice, since
// a reinstall writes the new program beside the old one before the swap. A sanitizer build's
// program is about four times the optimised one's 26 MB.
uint64_t TestStoreSize() {
  constexpr uint64_t kMegabyte = 1024 * 1024;
  // With a 26 MB program this gives 2 × 26 + 16 = 68 MB; smaller programs still get 64 MB.
  return std::max(64 * kMegabyte, 2 * fs::file_size(KALIMO_PROGRAM) + 16 * kMegabyte);
}

// The key starts null and callers check it before querying, so a missing settings key reads as
// absent values.
platform::HKEY OpenSettings() {
  platform::HKEY key = nullptr;
  platform::RegOpenKeyEx(platform::HKEY_CURRENT_USER, u"Software\\Orvane\\Kalimo\\Settings", 0, platform::KEY_READ,
                         &key);
  return key;
}

}  // namespace

// scratch_ is declared before image_, so the folder exists when image_ is built from it. EXPECT is
// used rather than ASSERT, which cannot be used in a constructor; a failure is reported and the
// test goes on.
TestImage::TestImage() : image_(scratch_.path() / "image"), storeSize_(TestStoreSize()) {
  platform::DeviceImageInfo info;
  info.storeSize = storeSize_;
  info.cards = {"Storage Card"};
  std::string error;
  EXPECT_TRUE(platform::CreateDeviceImage(image_, info, &error)) << error;
  EXPECT_TRUE(platform::MountDeviceImage(image_, &error)) << error;
}

TestImage::~TestImage() { platform::UnmountDevice(); }

void TestImage::PutContent(std::u16string_view devicePath, const std::string& plain) {
  std::string bytes = plain;
  ScrambleFileBytes(bytes);
  WriteDeviceFile(devicePath, bytes);
}

void TestImage::PutHostFile(std::u16string_view devicePath, const fs::path& host) {
  WriteDeviceFile(devicePath, ReadHost(host));
}

void TestImage::PutBeijing() {
  const fs::path sources = KALIMO_CONTENT_SOURCES;
  PutContent(u"\\Kalimo\\vocabulaire.inc", ReadHost(sources / "vocabulaire.inc"));
  for (const fs::directory_entry& entry : fs::directory_iterator(sources / "beijing"))
    PutContent(u"\\Kalimo\\Beijing\\" + entry.path().filename().u16string(), ReadHost(entry.path()));
}

void TestImage::PutSettingInt(std::u16string_view name, int value) {
  const int32_t data = value;
  PutSetting(name, platform::REG_DWORD, &data, sizeof data);
}

void TestImage::PutSettingString(std::u16string_view name, std::u16string_view value) {
  const std::u16string data(value);
  // The size counts the terminating null: "ab" is stored as 6 bytes.
  PutSetting(name, platform::REG_SZ, data.c_str(), uint32_t((data.size() + 1) * sizeof(char16_t)));
}

void TestImage::PutSetting(std::u16string_view name, uint32_t type, const void* data, uint32_t size) {
  platform::HKEY key = nullptr;
  // An ASSERT failure returns before any value is written.
  ASSERT_EQ(platform::RegCreateKeyEx(platform::HKEY_CURRENT_USER, u"Software\\Orvane\\Kalimo\\Settings",
                                     platform::KEY_WRITE, &key),
            platform::ERROR_SUCCESS);
  platform::RegSetValueEx(key, name, type, data, size);
  platform::RegCloseKey(key);
}

int TestImage::SettingInt(std::u16string_view name) const {
  platform::HKEY key = OpenSettings();
  int32_t value = -1;
  uint32_t size = sizeof value;
  // Stays -1 both when the key is missing and when the query fails.
  if (key && platform::RegQueryValueEx(key, name, nullptr, &value, &size) != platform::ERROR_SUCCESS) value = -1;
  if (key) platform::RegCloseKey(key);
  return value;
}

std::u16string TestImage::SettingString(std::u16string_view name) const {
  platform::HKEY key = OpenSettings();
  char16_t value[64] = {};
  // One char16_t is held back from the 64, so the zeroed last element ends the string even for a
  // value filling the buffer; a missing value returns "".
  uint32_t size = sizeof value - sizeof(char16_t);
  if (key) {
    platform::RegQueryValueEx(key, name, nullptr, value, &size);
    platform::RegCloseKey(key);
  }
  return value;
}

std::string Screen::Class() const { return dump_["window"].toObject()["class"].toString().toStdString(); }
std::string Screen::Title() const { return dump_["window"].toObject()["title"].toString().toStdString(); }

QJsonObject Screen::Control(int id, const char* object) const {
  for (const QJsonValue c : dump_["controls"].toArray()) {
    QJsonObject control = c.toObject();
    // A null `object` matches any class; the first match in dump order wins.
    if (control["id"].toInt() == id && (!object || control["object"].toString() == object)) return control;
  }
  return {};
}

QJsonObject Screen::ControlIn(int parent, int id) const {
  for (const QJsonValue c : dump_["controls"].toArray()) {
    QJsonObject control = c.toObject();
    // A control with no "parent" field counts as parent 0.
    if (control["id"].toInt() == id && control["parent"].toInt(0) == parent) return control;
  }
  return {};
}
std::string Screen::Text(int id) const { return Control(id)["text"].toString().toStdString(); }
bool Screen::Visible(int id) const { return Control(id)["visible"].toBool(); }
bool Screen::Checked(int id) const { return Control(id)["checked"].toBool(); }
// -2 when the control or its selection is missing.
int Screen::Selection(int id) const { return Control(id)["selection"].toInt(-2); }

std::vector<std::string> Screen::Rows(int id, const char* object) const {
  std::vector<std::string> rows;
  for (const QJsonValue row : Control(id, object)["rows"].toArray())
    rows.push_back(row.toObject()["text"].toString().toStdString());
  return rows;
}

std::string Command(int id) { return "command " + std::to_string(id) + "\n"; }

std::string Click(int id) { return "click " + std::to_string(id) + "\n"; }

std::string Quote(const std::string& word) {
  std::string quoted = "'";
  // Each ' becomes '\'' which closes the quote, adds an escaped quote and reopens it: it's gives
  // 'it'\''s'.
  for (char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

int RunShell(const std::string& command, std::string* output) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return -1;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
    if (output) output->append(buffer, n);
  const int status = ::pclose(pipe);
  // -1 when popen fails or the child did not exit normally.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

KalimoRun RunKalimo(const TestImage& image, const std::string& script, const std::vector<std::string>& args) {
  return RunDriven(Quote(KALIMO_PROGRAM), image.path(), script, args);
}

KalimoRun RunDriven(const std::string& program, const fs::path& image, const std::string& script,
                    const std::vector<std::string>& args) {
  const fs::path folder = image.parent_path();
  const fs::path scriptFile = folder / "drive.txt", errFile = folder / "drive.err";
  // Each run overwrites drive.txt and drive.err in the image's folder.
  std::ofstream(scriptFile) << script;
  // A bound for a program that hangs, far above any normal run.
  std::string command = "QT_QPA_PLATFORM=offscreen timeout 300 " + program + " --device " + Quote(image.string()) +
                        " --drive " + Quote(scriptFile.string());
  for (const std::string& arg : args) command += " " + Quote(arg);
  command += " 2> " + Quote(errFile.string());
  KalimoRun run;
  // A run stopped by timeout gets status 124.
  run.status = RunShell(command, &run.output);
  std::istringstream lines(run.output);
  for (std::string line; std::getline(lines, line);) {
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(line));
    // Lines that are not JSON objects are skipped.
    if (json.isObject()) run.screens.emplace_back(json.object());
  }
  // Standard error keeps every line except the window system notices filtered below.
  std::istringstream errors(ReadHost(errFile));
  for (std::string line; std::getline(errors, line);)
    if (line.rfind("QStandardPaths", 0) != 0 && line.find("grabbing the mouse") == std::string::npos &&
        line.find("does not support raise()") == std::string::npos)
      run.errors += line + "\n";
  return run;
}
