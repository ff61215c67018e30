// The version resource written into an executable at build time and read back from its
// file, and the about box's version line.
#include <gtest/gtest.h>

#include <fstream>

#include "device/app/version_info.h"
#include "device/screens/about_box.h"
#include "platform/core/text.h"
#include "platform/ui/version_resource.h"
#include "tests/support/kalimo_run.h"

namespace {

// Turns the UTF-8 program paths given at build time into the UTF-16 paths CVersionInfo takes.
std::u16string Path(const char* p) { return platform::Utf8ToUtf16(p); }

TEST(VersionInfo, AProgramBuiltWithAnotherVersionShowsIt) {
  CVersionInfo probe(Path(KALIMO_VERSION_PROBE));
  // The high 16 bits hold the major number and the low 16 the minor, so 2.1 is 0x00020001.
  EXPECT_EQ(probe.m_dwFileVersionMS, (2u << 16) | 1u);
  EXPECT_EQ(probe.m_dwFileVersionLS, 12u);
  EXPECT_EQ(FormatVersionLine(probe.m_dwFileVersionMS, probe.m_dwFileVersionLS), u"Version 2.1 (Build 012)");
  EXPECT_EQ(probe.m_strProductName, u"Sonde");
  EXPECT_EQ(probe.m_strFileDescription, u"Programme d'essai à version propre");
  EXPECT_EQ(probe.m_strLegalCopyright, u"© Essai");
  // A string the resource lacks reads as empty.
  EXPECT_EQ(probe.m_strLegalTrademarks, u"");
  EXPECT_EQ(probe.QueryString(u"InternalName"), u"");
}

TEST(VersionInfo, TheHandheldProgramCarriesTheProjectsVersion) {
  CVersionInfo kalimo(Path(KALIMO_PROGRAM));
  EXPECT_EQ(kalimo.m_dwFileVersionMS >> 16, unsigned(KALIMO_VERSION_MAJOR));
  EXPECT_EQ(kalimo.m_dwFileVersionMS & 0xFFFF, unsigned(KALIMO_VERSION_MINOR));
  EXPECT_EQ(kalimo.m_strProductName, u"Kalimo");
  EXPECT_EQ(kalimo.m_strCompanyName, u"Orvane");
}

TEST(VersionInfo, FilesWithoutAVersionResourceGiveEmptyStringsAndZero) {
  const std::string text = testing::TempDir() + "/not-a-program.txt";
  std::ofstream(text) << "plain text";
  // This test program is built without a version resource.
  const std::u16string self = platform::ui::GetOwnExecutablePath();
  ASSERT_FALSE(self.empty());
  // An executable without a resource, a text file and a missing path all give null data, zero
  // numbers and empty strings.
  for (const std::u16string& path : {self, Path(text.c_str()), Path("/no/such/file")}) {
    CVersionInfo info(path);
    EXPECT_EQ(info.m_pData, nullptr);
    EXPECT_EQ(info.m_dwFileVersionMS, 0u);
    EXPECT_EQ(info.m_dwFileVersionLS, 0u);
    EXPECT_EQ(info.m_strProductName, u"");
  }
}

TEST(VersionInfo, TheVersionLine) {
  struct Case {
    uint32_t ms, ls;
    const char16_t* line;
  } cases[] = {
      {0x00010000, 0x00000005, u"Version 1.0 (Build 005)"},
      {0x00020001, 0x0000000C, u"Version 2.1 (Build 012)"},
      {0x000A0003, 0x00071234, u"Version 10.3 (Build 4660)"},
  };
  // The build is the low 16 bits of ls, at least three digits with leading zeros: 0x00071234 gives
  // 4660.
  for (const Case& c : cases) EXPECT_EQ(FormatVersionLine(c.ms, c.ls), c.line);
}

// What `PROGRAM --version` prints and its exit status.
std::pair<std::string, int> VersionOutput(const std::string& program) {
  std::string output;
  // 2>&1 counts anything written to standard error as output too.
  const int status = RunShell(Quote(program) + " --version 2>&1", &output);
  return {output, status};
}

TEST(VersionInfo, EveryProgramPrintsTheNumberOfItsOwnResource) {
  struct Case {
    const char* program;
    std::string line;
  } cases[] = {
      {KALIMO_VERSION_PROBE, "version_probe 2.1.0.12\n"},
      {KALIMO_PROGRAM, std::string("kalimo ") + KALIMO_VERSION + ".0\n"},
      {KALIMO_SETUP, "kalimo-setup 1.0.0.1\n"},
      {KALIMO_DEVICE_TOOL, std::string("kalimo-device ") + KALIMO_VERSION + ".0\n"},
      {KALIMO_CONTENT_TOOL, std::string("kalimo-content ") + KALIMO_VERSION + ".0\n"},
  };
  for (const Case& c : cases) {
    const auto [output, status] = VersionOutput(c.program);
    EXPECT_EQ(status, 0) << c.program;
    EXPECT_EQ(output, c.line) << c.program;
  }
  // A program without a resource gives an empty number, and a missing file gives 0.
  EXPECT_EQ(platform::ui::FileVersionNumber(platform::ui::GetOwnExecutablePath()), "");
  EXPECT_EQ(platform::ui::FileVersion(Path("/no/such/file")), 0u);
}

}  // namespace
