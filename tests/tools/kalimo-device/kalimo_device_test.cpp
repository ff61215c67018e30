/*
 * Drives the kalimo-device command-line tool as a separate process against an image in a scratch
 * folder, and checks its exit status and the text it prints. Each test first builds an image with
 * "create", then pushes host files, lists, pulls, or prints info or registry contents, and
 * compares the output. Because the fixture gives each test its own scratch folder, images and host
 * files never carry over between tests. The failure tests check both the status (1 for a failed
 * operation, 2 for bad usage) and a fragment of the message.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/device_image.h"
#include "platform/core/errors.h"
#include "platform/core/registry.h"
#include "tests/support/kalimo_run.h"

namespace {

struct ToolRun {
  int status;
  std::string output;  // standard output and error together
};

// Each argument is quoted on its own, so names with spaces or backslashes reach the tool
// unchanged. "2>&1" merges standard error into the captured output, so error messages can be
// searched for in the same string as normal output.
ToolRun KalimoDevice(const std::vector<std::string>& args) {
  std::string command = Quote(KALIMO_DEVICE_TOOL);
  for (const auto& arg : args) command += " " + Quote(arg);
  ToolRun run{-1, ""};
  run.status = RunShell(command + " 2>&1", &run.output);
  return run;
}

class KalimoDeviceTool : public ::testing::Test {
 protected:
  // A path inside the scratch folder; the file exists only after a "create" has run.
  std::string image() const { return (temp_.path() / "image").string(); }
  std::filesystem::path host(const char* name) const { return temp_.path() / name; }
  void WriteHost(const char* name, const std::string& bytes) const {
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before the tool reads it.
    std::ofstream(host(name), std::ios::binary) << bytes;
  }

 private:
  ScratchFolder temp_;
};

}  // namespace

TEST_F(KalimoDeviceTool, CreatePushListPullRoundTrip) {
  // 64K gives a store of 65536 bytes, the figure that "info" reports at the end of this test.
  ASSERT_EQ(KalimoDevice({"create", image(), "--store-size", "64K", "--card", "Storage Card"}).status, 0);
  std::string voice(20000, '\0');
  // Multiplying by 7 and truncating to char gives varied bytes, NULs among them, so a pull that
  // altered or cut binary data would not compare equal.
  for (size_t i = 0; i < voice.size(); ++i) voice[i] = static_cast<char>(i * 7);
  WriteHost("Beijing.klm", "<donnees/>");
  WriteHost("FRBeijing.mp3", voice);

  ToolRun push = KalimoDevice(
      {"push", image(), host("Beijing.klm").string(), host("FRBeijing.mp3").string(), "\\Kalimo\\Beijing"});
  ASSERT_EQ(push.status, 0) << push.output;
  // The listed path differs in case from the pushed one, so this checks that device paths match
  // without regard to case.
  ToolRun ls = KalimoDevice({"ls", image(), "\\kalimo\\BEIJING"});
  EXPECT_EQ(ls.status, 0);
  // Each line is the size right-aligned in 12 columns, the attributes in hex, then the name. 10 is
  // the length of "<donnees/>".
  EXPECT_EQ(ls.output,
            "          10  0x0020  Beijing.klm\n"
            "       20000  0x0020  FRBeijing.mp3\n");
  ls = KalimoDevice({"ls", image()});
  // Searched with find because a new image's root may hold other entries; the card shows
  // attributes 0x0110 and the folder 0x0010.
  EXPECT_NE(ls.output.find("<CARD>  0x0110  Storage Card\n"), std::string::npos) << ls.output;
  EXPECT_NE(ls.output.find("<DIR>  0x0010  Kalimo\n"), std::string::npos) << ls.output;

  ASSERT_EQ(KalimoDevice({"pull", image(), "\\KALIMO\\beijing\\frbeijing.mp3", host("back.mp3").string()}).status, 0);
  EXPECT_EQ(ReadHost(host("back.mp3")), voice);
  ToolRun info = KalimoDevice({"info", image()});
  EXPECT_EQ(info.status, 0);
  EXPECT_NE(info.output.find("processor  ARM\n"), std::string::npos) << info.output;
  // 20010 used is 20000 + 10, the two pushed files, and 65536 - 20010 gives 45526 free.
  EXPECT_NE(info.output.find("store      65536 bytes, 20010 used, 45526 free\n"), std::string::npos) << info.output;
  EXPECT_NE(info.output.find("card       Storage Card: "), std::string::npos) << info.output;
}

TEST_F(KalimoDeviceTool, FailuresAreReportedWithAStatus) {
  // A 1000-byte store, so pushing the 5000-byte file below must fail for lack of space.
  ASSERT_EQ(KalimoDevice({"create", image(), "--store-size", "1000"}).status, 0);
  WriteHost("big.bin", std::string(5000, 'b'));
  // The second case expects "cannot find the file" because the refused push stored nothing.
  // "\..\.." is reported as a bad path rather than a missing file.
  const struct {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{"push", image(), host("big.bin").string(), "\\Temp"}, 1, "not enough space on the disk"},
      {{"pull", image(), "\\Temp\\big.bin", host("x").string()}, 1, "cannot find the file"},
      {{"pull", image(), "\\Temp", host("x").string()}, 1, "is a folder"},
      {{"push", image(), host("missing.bin").string(), "\\Temp"}, 1, "cannot read"},
      {{"ls", image(), "\\Nowhere"}, 1, "cannot find the file"},
      {{"ls", image(), "\\..\\.."}, 1, "cannot find the path"},
      {{"info", host("none").string()}, 1, "not a device image"},
      {{"create", image()}, 1, "already exists"},
      {{"create", host("other").string(), "--card", "Windows"}, 1, "already used"},
      {{"create", host("other").string(), "--store-size", "lots"}, 1, "not a number"},
      {{"push", image(), "\\Temp"}, 2, "usage: kalimo-device push"},
      {{"frobnicate"}, 2, "unknown command"},
  };
  for (const auto& c : cases) {
    const ToolRun run = KalimoDevice(c.args);
    EXPECT_EQ(run.status, c.status) << c.args[0] << ": " << run.output;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
  }
  EXPECT_EQ(KalimoDevice({"ls", image(), "\\Temp"}).output, "");  // the refused copy left nothing
}

TEST_F(KalimoDeviceTool, RegPrintsKeysAndDecodedValues) {
  ASSERT_EQ(KalimoDevice({"create", image()}).status, 0);
  std::string error;
  // The registry is filled through the platform library on the mounted image, and the image is
  // unmounted before the tool runs on the same file.
  ASSERT_TRUE(platform::MountDeviceImage(image(), &error)) << error;
  platform::HKEY key = nullptr;
  ASSERT_EQ(platform::RegCreateKeyEx(platform::HKEY_CURRENT_USER, u"Software\\Orvane\\Kalimo\\Settings",
                                     platform::KEY_WRITE, &key),
            platform::ERROR_SUCCESS);
  const std::u16string file = u"beijing.klm";
  // 24 bytes is "beijing.klm" as 11 UTF-16 units plus the terminator, times 2 bytes each; the tool
  // prints that byte count back.
  platform::RegSetValueEx(key, u"Fichier", platform::REG_SZ, file.c_str(), 24);
  // 32771 is 0x8003, the hex form the tool prints beside it.
  const uint32_t origin = 32771;
  platform::RegSetValueEx(key, u"Origine", platform::REG_DWORD, &origin, 4);
  platform::RegSetValueEx(key, u"Blob", platform::REG_BINARY, "\x01\xff", 2);
  platform::RegCloseKey(key);
  platform::UnmountDevice();

  const ToolRun reg = KalimoDevice({"reg", image()});
  EXPECT_EQ(reg.status, 0);
  // Every key path from each root is printed on its own line. Values are indented and listed in
  // name order (Blob, Fichier, Origine), not in the order they were set.
  EXPECT_EQ(reg.output,
            "HKEY_CLASSES_ROOT\n"
            "HKEY_CURRENT_USER\n"
            "HKEY_CURRENT_USER\\Software\n"
            "HKEY_CURRENT_USER\\Software\\Orvane\n"
            "HKEY_CURRENT_USER\\Software\\Orvane\\Kalimo\n"
            "HKEY_CURRENT_USER\\Software\\Orvane\\Kalimo\\Settings\n"
            "  Blob = REG_BINARY 01 ff (2 bytes)\n"
            "  Fichier = REG_SZ \"beijing.klm\" (24 bytes)\n"
            "  Origine = REG_DWORD 32771 (0x00008003)\n");
}

// A push over a file writes beside it and renames into place: a copy that no longer fits
// fails with the old file whole, and a host name that is not one device name is refused.
TEST_F(KalimoDeviceTool, PushKeepsTheOldFileAndTakesOnlyPlainNames) {
  // An 8000-byte store. The first 3000-byte file fits; the 6000-byte copy written beside it would
  // need 3000 + 6000 = 9000 bytes, so it fails even though 6000 alone would fit.
  ASSERT_EQ(KalimoDevice({"create", image(), "--store-size", "8000"}).status, 0);
  const std::string first(3000, 'a');
  std::filesystem::create_directories(host("v1"));
  std::filesystem::create_directories(host("v2"));
  std::ofstream(host("v1") / "voice.mp3", std::ios::binary) << first;
  std::ofstream(host("v2") / "voice.mp3", std::ios::binary) << std::string(6000, 'b');
  ASSERT_EQ(KalimoDevice({"push", image(), (host("v1") / "voice.mp3").string(), "\\Temp"}).status, 0);
  const ToolRun full = KalimoDevice({"push", image(), (host("v2") / "voice.mp3").string(), "\\Temp"});
  EXPECT_EQ(full.status, 1);
  EXPECT_NE(full.output.find("not enough space on the disk"), std::string::npos) << full.output;
  EXPECT_EQ(KalimoDevice({"ls", image(), "\\Temp"}).output, "        3000  0x0020  voice.mp3\n");
  ASSERT_EQ(KalimoDevice({"pull", image(), "\\Temp\\voice.mp3", host("back").string()}).status, 0);
  EXPECT_EQ(ReadHost(host("back")), first);

  // On the host each of these is a single file name: one with backslashes and "..", one with a
  // colon, and one ending in ".kalimo-partial". Each must be refused as a device name.
  for (const char* name : {"a\\..\\..\\Windows\\evil.txt", "x:y", "voice.mp3.kalimo-partial"}) {
    WriteHost(name, "evil");
    const ToolRun run = KalimoDevice({"push", image(), host(name).string(), "\\Temp"});
    EXPECT_EQ(run.status, 1) << name;
    EXPECT_NE(run.output.find("is not a valid device file name"), std::string::npos) << run.output;
  }
  // Confirms the name with ".." stored nothing outside \Temp.
  EXPECT_EQ(KalimoDevice({"ls", image(), "\\Windows\\evil.txt"}).status, 1);
  EXPECT_EQ(KalimoDevice({"ls", image(), "\\Temp"}).output, "        3000  0x0020  voice.mp3\n");
}
