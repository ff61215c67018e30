// The driver: commands run inside the event loop, also while a modal dialog or a message
// box is up; a command that cannot be done ends the run with one line and status 1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// ProbeRun holds one probe run: the exit code, or -1 when the process did not end by exiting, then
// its standard output and its filtered standard error.
struct ProbeRun {
  int status = -1;
  std::string out;
  std::string err;
};

// ReadAll returns the whole file as one string. A file that cannot be opened gives a buffer with
// nothing in it, so the result is empty.
std::string ReadAll(const std::string& path) {
  std::ifstream f(path);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Runs the probe program with `script` given as a file (or on standard input).
ProbeRun Drive(const std::string& script, bool viaStdin = false, const std::string& options = "") {
  // Test cases may run side by side: each has files of its own.
  const std::string dir = testing::TempDir() + "/" + testing::UnitTest::GetInstance()->current_test_info()->name();
  // All three paths share the test's name as their stem, so the cases inside one test reuse the
  // same files one run after another.
  const std::string file = dir + ".txt", out = dir + ".out", err = dir + ".err";
  std::ofstream(file) << script;
  // The offscreen platform lets the probe build its windows with no display. `options` is joined
  // straight after the program path, so it must begin with a space, as " --desktop" does.
  std::string cmd = "QT_QPA_PLATFORM=offscreen " + std::string(KALIMO_DRIVER_PROBE) + options;
  // With viaStdin the driver is given "-" and the shell feeds the script file into standard input.
  // Otherwise the file's path is passed.
  cmd += viaStdin ? " --drive - < " + file : " --drive " + file;
  cmd += " > " + out + " 2> " + err;
  ProbeRun r;
  int raw = std::system(cmd.c_str());
  // std::system returns a wait status rather than the exit code. A run ended by a signal becomes
  // -1, so it can match neither the 0 nor the 1 that the tests expect.
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = ReadAll(out);
  std::string errText = ReadAll(err), line;
  std::istringstream lines(errText);
  // rfind(…, 0) is a prefix test. Lines from QStandardPaths are dropped, so the one-line error
  // checks count only the driver's own lines.
  while (std::getline(lines, line))
    if (line.rfind("QStandardPaths", 0) != 0) r.err += line + "\n";
  return r;
}

// Lines splits text at newlines. A final newline adds no empty element, so three dumps that each
// end a line give exactly three entries.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream s(text);
  for (std::string l; std::getline(s, l);) out.push_back(l);
  return out;
}

// Each dump writes one line of JSON. Clicking 103 opens a message box and the second dump shows
// it, which proves that commands keep running while the box is up. Clicking 7 inside the box then
// answers it, and the third dump shows "non".
TEST(Driver, TypesSelectsAndAnswersAMessageBoxWhileItIsUp) {
  // The script is run twice, once as a file and once through standard input, and both runs must
  // give the same dumps.
  for (bool viaStdin : {false, true}) {
    ProbeRun r = Drive(
        "type Pékin\n"
        "select 102 2\n"
        "dump\n"
        "click 103\n"
        "dump\n"
        "click 7\n"
        "dump\n"
        "quit\n",
        viaStdin);
    EXPECT_EQ(r.status, 0) << r.err;
    std::vector<std::string> dumps = Lines(r.out);
    // The ASSERT ends this pass before dumps[1] or dumps[2] could be read past the end.
    ASSERT_EQ(dumps.size(), 3u) << r.out;
    EXPECT_NE(dumps[0].find(R"("class":"CProbeDlg")"), std::string::npos);
    // The edit's entry lists its id and object before its rect, and the typed "Pékin" shows up in
    // the same dump.
    EXPECT_NE(dumps[0].find(R"("id":101,"object":"CEdit","rect")"), std::string::npos) << dumps[0];
    EXPECT_NE(dumps[0].find(R"("text":"Pékin")"), std::string::npos);
    EXPECT_NE(dumps[0].find(R"("selection":2)"), std::string::npos);
    EXPECT_NE(dumps[0].find(R"({"data":12,"text":"Au revoir"})"), std::string::npos);
    EXPECT_NE(dumps[0].find(R"("text":"choix 2")"), std::string::npos);
    EXPECT_NE(dumps[1].find(R"("class":"CMessageBoxDlg")"), std::string::npos);
    EXPECT_NE(dumps[1].find(R"("text":"Continuer ?")"), std::string::npos);
    EXPECT_NE(dumps[2].find(R"("text":"non")"), std::string::npos);
  }
}

TEST(Driver, KeysCommandsTheClockAndScreenshots) {
  const std::string png = testing::TempDir() + "/probe.png";
  std::remove(png.c_str());
  // "now" sets the probe's clock, and command 300 makes the dialog show it. The dump must then
  // hold that moment written with a space in place of the "T". Escape is last, since it closes the
  // dialog and so ends the program with status 0.
  ProbeRun r = Drive("now 2026-03-01T10:07\ncommand 300\ndump\nscreenshot " + png + "\nkey Escape\n");
  EXPECT_EQ(r.status, 0) << r.err;  // Escape ends the dialog, and the program with it
  EXPECT_NE(r.out.find(R"("text":"2026-03-01 10:07")"), std::string::npos) << r.out;
  std::ifstream f(png, std::ios::binary);
  std::string header(24, '\0');
  f.read(header.data(), 24);
  // By the PNG standard, bytes 1 to 3 of the signature spell "PNG". The IHDR chunk then puts the
  // width at offset 16 and the height at offset 20, each as a big-endian 32-bit value.
  ASSERT_EQ(header.substr(1, 3), "PNG");
  auto be32 = [&](int at) {
    return (uint32_t(uint8_t(header[at])) << 24) | (uint32_t(uint8_t(header[at + 1])) << 16) |
           (uint32_t(uint8_t(header[at + 2])) << 8) | uint32_t(uint8_t(header[at + 3]));
  };
  // The screenshot must be 240 pixels wide and 320 high.
  EXPECT_EQ(be32(16), 240u);
  EXPECT_EQ(be32(20), 320u);
}

// A window that takes the pointer capture during a press gets the release, as a grabbed
// pointer does on a display.
TEST(Driver, TheReleaseGoesToTheWindowThatTookTheCapture) {
  // Control 105 takes the capture on the press. The dump must show "relâché", which proves that
  // the release reached that window.
  ProbeRun r = Drive("click 105\ndump\nquit\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find(R"("text":"relâché")"), std::string::npos) << r.out;
}

TEST(Driver, DesktopWindowsWithoutTheHandheldsScreen) {
  const std::string png = testing::TempDir() + "/desktop.png";
  // The same message-box flow runs in desktop mode. There, clicking control 6 answers "oui", and
  // the screenshot is only checked to be a PNG.
  ProbeRun r = Drive("click 103\ndump\nclick 6\ndump\nscreenshot " + png + "\nquit\n", false, " --desktop");
  EXPECT_EQ(r.status, 0) << r.err;
  std::vector<std::string> dumps = Lines(r.out);
  ASSERT_EQ(dumps.size(), 2u) << r.out;
  EXPECT_NE(dumps[0].find(R"("class":"CMessageBoxDlg")"), std::string::npos);
  EXPECT_NE(dumps[1].find(R"("text":"oui")"), std::string::npos);
  std::ifstream f(png, std::ios::binary);
  std::string header(4, '\0');
  f.read(header.data(), 4);
  EXPECT_EQ(header.substr(1, 3), "PNG");
}

TEST(Driver, ACommandThatCannotBeDoneEndsTheRunWithOneLine) {
  struct Case {
    std::string script;
    std::string message;
  } cases[] = {
      {"dump\nfly away\ndump\n", "line 2: unknown command fly"},
      {"click 999\n", "line 1: no visible control 999"},
      {"select 101 0\n", "line 1: control 101 is not a list"},
      {"select 102 7\n", "line 1: control 102 has no row 7"},
      {"now yesterday\n", "line 1: usage: now"},
      {"tap 10\n", "line 1: usage: tap X Y"},
      {"screenshot /no/such/folder/x.png\n", "line 1: cannot write"},
  };
  for (const Case& c : cases) {
    ProbeRun r = Drive(c.script);
    EXPECT_EQ(r.status, 1) << c.script;
    std::vector<std::string> err = Lines(r.err);
    // The ASSERT keeps err[0] from being read when no error line came out.
    ASSERT_EQ(err.size(), 1u) << r.err;
    EXPECT_NE(err[0].find(c.message), std::string::npos) << err[0];
  }
}

}  // namespace
