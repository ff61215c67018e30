// What the screen tests share: a device image filled as the installer fills it, and runs of
// the built handheld program on it through the driver, with its dumps read back.
#pragma once

#include <QJsonObject>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/scratch_folder.h"

// A fresh device image with a storage card, mounted in the test process too (the program
// and the test share it as two processes share a handheld).
class TestImage {
 public:
  TestImage();
  ~TestImage();
  TestImage(const TestImage&) = delete;
  TestImage& operator=(const TestImage&) = delete;

  const std::filesystem::path& path() const { return image_; }
  // Bytes of the main store: room for the content and two copies of the built program.
  uint64_t storeSize() const { return storeSize_; }
  // A content file at a handheld path, scrambled as the payload holds it; folders are made.
  void PutContent(std::u16string_view devicePath, const std::string& plain);
  // A host file copied to a handheld path.
  void PutHostFile(std::u16string_view devicePath, const std::filesystem::path& host);
  // The vocabulary and the Beijing destination of the project's content sources.
  void PutBeijing();
  void PutSettingInt(std::u16string_view name, int value);
  // A text value of any length (the program's own writes keep to what it reads back).
  void PutSettingString(std::u16string_view name, std::u16string_view value);
  // An integer setting of the program (-1 when absent).
  int SettingInt(std::u16string_view name) const;
  std::u16string SettingString(std::u16string_view name) const;

 private:
  void PutSetting(std::u16string_view name, uint32_t type, const void* data, uint32_t size);

  ScratchFolder scratch_;
  std::filesystem::path image_;
  uint64_t storeSize_;
};

// One dump of the driver: the topmost window and its controls.
class Screen {
 public:
  explicit Screen(QJsonObject dump) : dump_(std::move(dump)) {}
  std::string Class() const;  // the window's C++ class
  std::string Title() const;
  QJsonObject Window() const { return dump_["window"].toObject(); }  // class, title, rect
  // The first control with that id (and, when given, that C++ class); empty when none.
  QJsonObject Control(int id, const char* object = nullptr) const;
  bool Has(int id) const { return !Control(id).isEmpty(); }
  // The control with that id whose parent window has the id `parent` (0: the topmost
  // window itself), for windows that hold child dialogs with ids of their own.
  QJsonObject ControlIn(int parent, int id) const;
  std::string Text(int id) const;
  bool Visible(int id) const;
  bool Checked(int id) const;
  // Rows of a list, or of a toolbar ("32771 checked", "32787 hidden").
  std::vector<std::string> Rows(int id, const char* object = nullptr) const;
  int Selection(int id) const;
  int Beeps() const { return dump_["beeps"].toInt(); }
  int Focus() const { return dump_["focus"].toInt(); }
  // The whole dump (popups, colours and carets of edits).
  const QJsonObject& Json() const { return dump_; }

 private:
  QJsonObject dump_;
};

struct KalimoRun {
  int status = -1;
  std::vector<Screen> screens;  // one per "dump" of the script
  std::string errors;           // standard error, without the window system's notices
  std::string output;           // standard output, dumps included
};

// Runs `kalimo --device IMAGE --drive SCRIPT [args]` offscreen and waits for its end.
KalimoRun RunKalimo(const TestImage& image, const std::string& script, const std::vector<std::string>& args = {});
// Runs `COMMAND --device IMAGE --drive SCRIPT [args]` offscreen and waits for its end; the
// command is shell words (the quoted path of the handheld program or the installer, with
// environment settings before it); the script is written beside the image.
KalimoRun RunDriven(const std::string& program, const std::filesystem::path& image, const std::string& script,
                    const std::vector<std::string>& args = {});
// Driver script lines: the menu command with this id; a click on the control with this id.
std::string Command(int id);
std::string Click(int id);
// The whole content of a host file ("" when it cannot be read).
std::string ReadHost(const std::filesystem::path& path);
// Runs any command line through the shell; the status and standard output.
int RunShell(const std::string& command, std::string* output);
std::string Quote(const std::string& word);
