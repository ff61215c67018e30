// A second destination added as content/README.md tells: a folder beside beijing with its
// document, a vocabulary key, then pack-folder and validate; the program offers both.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "device/res/resource_ids.h"
#include "tests/support/kalimo_run.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(SecondDestination, AFolderAddedAsTheGuideSaysIsPackedValidatedAndOffered) {
  ScratchFolder scratch;
  const fs::path content = scratch.path() / "content", payload = scratch.path() / "payload";
  const fs::path fixtures = KALIMO_TEST_FIXTURES "/second-destination";
  fs::copy(KALIMO_CONTENT_SOURCES, content, fs::copy_options::recursive);
  // The folder, then the destination's name as a vocabulary key.
  fs::copy(fixtures / "lyon", content / "lyon", fs::copy_options::recursive);
  std::string vocabulary = ReadFile(content / "vocabulaire.inc");
  const size_t end = vocabulary.rfind("</vocabulaire>");
  ASSERT_NE(end, std::string::npos);
  vocabulary.insert(end, ReadFile(fixtures / "vocabulary-key.inc"));
  std::ofstream(content / "vocabulaire.inc", std::ios::binary) << vocabulary;

  const std::string tool = Quote(KALIMO_CONTENT_TOOL);
  ASSERT_EQ(RunShell(tool + " pack-folder " + Quote(content.string()) + " " + Quote(payload.string()), nullptr), 0);
  std::string report;
  EXPECT_EQ(RunShell(tool + " validate " + Quote(payload.string()), &report), 0) << report;
  EXPECT_NE(report.find("2 destination(s) fine"), std::string::npos) << report;

  // Laid into the handheld as the run command lays the payload: each folder under the
  // name of its document.
  TestImage image;
  image.PutHostFile(u"\\Kalimo\\vocabulaire.inc", payload / "vocabulaire.inc");
  for (const char* name : {"beijing/Beijing", "lyon/Lyon"}) {
    const fs::path document = payload / (std::string(name) + ".klm");
    for (const fs::directory_entry& file : fs::directory_iterator(document.parent_path()))
      image.PutHostFile(u"\\Kalimo\\" + document.stem().u16string() + u"\\" + file.path().filename().u16string(),
                        file.path());
  }
  image.PutSettingInt(u"afficherdemarrage", 0);
  image.PutSettingInt(u"Origine", 32771);
  const KalimoRun run = RunKalimo(image, "dump\nselect 1000 0\nclick 1\ndump\nquit\n");
  ASSERT_EQ(run.status, 0) << run.errors;
  ASSERT_EQ(run.screens.size(), 2u) << run.errors;
  EXPECT_EQ(run.screens[0].Class(), "CDlgDestinations");
  EXPECT_EQ(run.screens[0].Rows(IDC_DESTINATIONS_LIST), (std::vector<std::string>{"Lyon", "Pékin"}));
  EXPECT_EQ(run.screens[1].Title(), "Kalimo:Lyon");
  EXPECT_TRUE(run.screens[1].Visible(IDC_CATEGORY_FIRST + 1));
  EXPECT_FALSE(run.screens[1].Visible(IDC_CATEGORY_FIRST + 2));
}

}  // namespace
