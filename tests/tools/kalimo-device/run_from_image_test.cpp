// The program installed in the image's programs menu, started with `kalimo-device run`:
// while it runs, the installer's opens of its file fail with the sharing violation that
// tells the installer it is running, and the file type it registers opens documents with it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>

#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/registry.h"
#include "tests/support/kalimo_run.h"

namespace {

constexpr char16_t kProgram[] = u"\\Windows\\Start Menu\\Programs\\kalimo.exe";

std::string Tool(const TestImage& image) { return Quote(KALIMO_DEVICE_TOOL) + " run " + Quote(image.path().string()); }

bool HasLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  return static_cast<bool>(std::getline(in, line));
}

TEST(RunFromImage, TheRunningProgramHoldsItsOwnFile) {
  TestImage image;
  image.PutBeijing();
  image.PutSettingInt(u"afficherdemarrage", 0);
  image.PutHostFile(kProgram, KALIMO_PROGRAM);
  ASSERT_FALSE(HasFailure()) << "the program could not be put into the image";
  const std::filesystem::path out = image.path().parent_path() / "run.out";
  // Commands come from a pipe, so the program runs until it is told to quit.
  FILE* program = ::popen(
      ("QT_QPA_PLATFORM=offscreen timeout 300 " + Tool(image) + " --drive - > " + Quote(out.string()) + " 2>/dev/null")
          .c_str(),
      "w");
  ASSERT_NE(program, nullptr);
  std::fputs("dump\n", program);
  std::fflush(program);
  for (int i = 0; i < 6000 && !HasLine(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(HasLine(out)) << "the program never showed its home screen";

  using namespace platform;
  // The installer's running check (reading, sharing only writing) and its copy over the file.
  struct Open {
    uint32_t access, share, disposition;
  } opens[] = {{GENERIC_READ, FILE_SHARE_WRITE, OPEN_EXISTING}, {GENERIC_WRITE, 0, CREATE_ALWAYS}};
  for (const Open& open : opens) {
    EXPECT_EQ(CreateFile(kProgram, open.access, open.share, open.disposition), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  }

  std::fputs("quit\n", program);
  EXPECT_EQ(::pclose(program), 0);
  EXPECT_EQ(GetFileSize(CreateFile(kProgram, GENERIC_READ, FILE_SHARE_WRITE, OPEN_EXISTING)),
            std::filesystem::file_size(KALIMO_PROGRAM));

  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyEx(HKEY_CLASSES_ROOT, u"KalimoFile\\Shell\\Open\\Command", 0, KEY_READ, &key), ERROR_SUCCESS);
  char16_t command[128] = {};
  uint32_t size = sizeof command - sizeof(char16_t);
  EXPECT_EQ(RegQueryValueEx(key, u"", nullptr, command, &size), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(std::u16string(command), u"\"\\Windows\\Start Menu\\Programs\\kalimo.exe\" \"%1\"");
}

TEST(RunFromImage, AnImageWithoutTheProgramIsReported) {
  TestImage image;
  std::string output;
  EXPECT_EQ(RunShell(Tool(image) + " 2>&1", &output), 1);
  EXPECT_NE(output.find("is not installed"), std::string::npos) << output;
}

}  // namespace
