// Kalimo started without --device, as from the application menu: the user's own handheld
// made under XDG_DATA_HOME, Kalimo installed on it from the payload laid beside the
// programs, and a destination document opened from the PC copied onto it.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/scratch_folder.h"
#include "tests/support/setup_run.h"

namespace fs = std::filesystem;

namespace {

class FirstStartTest : public testing::Test {
 protected:
  // An installed layout: PREFIX/bin with the programs, PREFIX/lib/TRIPLET/kalimo/payload.
  void SetUp() override {
    const fs::path bin = prefix_ / "bin";
    fs::create_directories(bin);
    for (const char* program : {KALIMO_PROGRAM, KALIMO_SETUP, KALIMO_SETUP_WINDOWS})
      fs::copy_file(program, bin / fs::path(program).filename());
    const fs::path packaged = prefix_ / KALIMO_PAYLOAD_DIR;
    fs::create_directories(packaged.parent_path());
    fs::copy(payload_.path(), packaged, fs::copy_options::recursive);
  }

  fs::path Handheld() const { return scratch_.path() / "data" / "kalimo" / "device-image"; }
  fs::path InstalledProgram() const {
    return Handheld() / "root" / "Windows" / "Start Menu" / "Programs" / "kalimo.exe";
  }

  // `kalimo [args] --drive SCRIPT` from the prefix, offscreen, on the user's own handheld.
  KalimoRun Run(const std::string& script, const std::vector<std::string>& args = {}) {
    const fs::path scriptFile = scratch_.path() / "drive.txt";
    std::ofstream(scriptFile) << script;
    std::string command =
        "env QT_QPA_PLATFORM=offscreen LANG=C XDG_DATA_HOME=" + Quote((scratch_.path() / "data").string()) +
        " XDG_CONFIG_HOME=" + Quote((scratch_.path() / "config").string()) + " timeout 300 " +
        Quote((prefix_ / "bin" / "kalimo").string());
    for (const std::string& arg : args) command += " " + Quote(arg);
    KalimoRun run;
    run.status = RunShell(command + " --drive " + Quote(scriptFile.string()) + " 2>&1", &run.output);
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
      if (line.starts_with("{"))
        run.screens.emplace_back(QJsonDocument::fromJson(QByteArray::fromStdString(line)).object());
    return run;
  }

  // Through the help page, which opens first on a new handheld, to the home screen.
  static constexpr char kToHomeScreen[] = "wait Afficher au d\xc3\xa9marrage\ndump\nclick 1\ndump\nquit\n";
  // Until the help page shows (the installer has ended), then the end.
  static constexpr char kToHelpPage[] = "wait Afficher au d\xc3\xa9marrage\nquit\n";

  ScratchFolder scratch_;
  fs::path prefix_ = scratch_.path() / "usr";
  TestPayload payload_;
};

TEST_F(FirstStartTest, ANewHandheldGetsKalimoThenTheHomeScreenOpens) {
  const KalimoRun run = Run(kToHomeScreen);
  EXPECT_EQ(run.status, 0) << run.output;
  ASSERT_EQ(run.screens.size(), 2u) << run.output;
  EXPECT_EQ(run.screens[0].Class(), "CDlgAide");
  EXPECT_EQ(run.screens[1].Class(), "CDlgAccueil");
  EXPECT_EQ(fs::file_size(InstalledProgram()), fs::file_size(payload_.File("kalimo.exe")));
  EXPECT_TRUE(fs::exists(Handheld() / "root" / "Kalimo" / "vocabulaire.inc"));
  EXPECT_TRUE(fs::exists(Handheld() / "root" / "Storage Card"));
}

TEST_F(FirstStartTest, KalimoIsInstalledOnlyWhenMissingOrOlder) {
  ASSERT_EQ(Run(kToHelpPage).status, 0);
  const fs::file_time_type installed = fs::last_write_time(InstalledProgram());
  ASSERT_EQ(Run(kToHelpPage).status, 0);
  EXPECT_EQ(fs::last_write_time(InstalledProgram()), installed) << "installed again over the same version";

  // A program without a version resource counts as older than this one.
  std::ofstream(InstalledProgram(), std::ios::trunc) << "an older kalimo.exe";
  const KalimoRun run = Run(kToHomeScreen);
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(fs::file_size(InstalledProgram()), fs::file_size(payload_.File("kalimo.exe")));
}

TEST_F(FirstStartTest, APayloadThatIsNotThereIsReported) {
  fs::remove_all(prefix_ / KALIMO_PAYLOAD_DIR);
  const KalimoRun run = Run("dump\nclick 1\n");
  EXPECT_EQ(run.status, 1) << run.output;
  ASSERT_EQ(run.screens.size(), 1u) << run.output;
  EXPECT_NE(run.output.find("introuvables"), std::string::npos) << run.output;
  EXPECT_FALSE(fs::exists(InstalledProgram()));
}

TEST_F(FirstStartTest, ADestinationOpenedFromThePcIsCopiedOnceTheUserAgrees) {
  // A downloaded Beijing with one more include file and its voices.
  const fs::path download = scratch_.path() / "Downloads" / "Beijing";
  fs::create_directories(download.parent_path());
  fs::copy(payload_.path() / "beijing", download, fs::copy_options::recursive);
  std::ofstream(download / "nouveau.inc") << "";
  const fs::path copied = Handheld() / "root" / "Kalimo" / "Beijing" / "nouveau.inc";
  ASSERT_EQ(Run(kToHelpPage).status, 0);  // Kalimo installed: only the copy is asked for

  struct Case {
    int answer;  // IDYES or IDNO
    const char* after;
    int status;
    bool copied;
  } cases[] = {{7, "quit\n", 0, false}, {6, kToHomeScreen, 0, true}};
  for (const Case& c : cases) {
    const KalimoRun run = Run("wait Copier la destination\ndump\nclick " + std::to_string(c.answer) + "\n" + c.after,
                              {(download / "Beijing.klm").string()});
    EXPECT_EQ(run.status, c.status) << run.output;
    ASSERT_GE(run.screens.size(), 1u) << run.output;
    EXPECT_NE(run.output.find("Copier la destination \xc2\xab\xc2\xa0"
                              "Beijing\xc2\xa0\xc2\xbb"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(fs::exists(copied), c.copied) << c.answer;
    if (c.copied) {
      EXPECT_EQ(run.screens.back().Class(), "CDlgAccueil");
    }
  }
}

}  // namespace
