// Installs killed at every step of their file swaps: strace delivers SIGKILL to the
// installer as it enters its N-th link, rename or unlink call, for N = 1, 2, ... until a run
// is no longer reached. After each kill every file of the manifest must be in place and
// whole (the earlier version or the new one), and the next run must leave no leftover.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "installer/manifest.h"
#include "platform/core/text.h"
#include "tests/installer/setup_run.h"

namespace {

namespace fs = std::filesystem;

constexpr char kTraced[] = "linkat,renameat,renameat2,unlinkat";
constexpr int kStatusKilled = 128 + 9;

// The manifest's files: source (as the payload holds it) and host path below the image's
// "\" where a silent install puts it.
struct ManifestFile {
  std::string source;
  std::string device;
  bool program;
};

std::vector<ManifestFile> ManifestFiles() {
  std::vector<ManifestFile> files;
  for (const std::u16string& row : ShippedManifestRows()) {
    if (row == u"$") break;
    const size_t first = row.find(u','), second = row.find(u',', first + 1);
    std::string source = platform::Utf16ToUtf8(row.substr(0, first));
    std::string target = platform::Utf16ToUtf8(platform::Trim(row.substr(second + 1)));
    std::replace(source.begin(), source.end(), '\\', '/');
    std::replace(target.begin(), target.end(), '\\', '/');
    const bool program = target == "%CE1%";
    if (program) target = "/Windows/Start Menu/Programs";
    if (target == "%CE15%") target = "/Windows/Fonts";
    files.push_back({source, target.substr(1) + "/" + fs::path(source).filename().string(), program});
  }
  return files;
}

// The bytes of a file in version `tag`: versions differ in length too.
std::string Version(const std::string& tag, const std::string& source) {
  std::string bytes;
  for (int i = 0; i < (tag == "new" ? 3 : 1); ++i) bytes += tag + " " + source + "\n";
  return bytes;
}

// A payload of small stand-ins for every manifest file, in version `tag`.
fs::path MakePayload(const fs::path& folder, const std::string& tag) {
  for (const ManifestFile& f : ManifestFiles()) {
    fs::create_directories((folder / f.source).parent_path());
    std::ofstream(folder / f.source, std::ios::binary) << Version(tag, f.source);
  }
  return folder;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Paths below the image's "\" that a transfer leaves beside its files.
std::vector<std::string> Leftovers(const fs::path& image) {
  std::vector<std::string> found;
  for (const auto& e : fs::recursive_directory_iterator(image / "root")) {
    const std::string name = e.path().filename().string();
    if (name.ends_with(".kalimo-new") || name.ends_with(".kalimo-old")) found.push_back(e.path().string());
  }
  return found;
}

// The installer's command line, run under strace, killed at its `when`-th traced call.
std::string Killed(const std::string& installer, int when) {
  return std::string("strace -f -qq -o /dev/null -e trace=") + kTraced + " -e inject=" + kTraced +
         ":signal=KILL:when=" + std::to_string(when) + " " + installer;
}

std::string SilentInstall(const fs::path& image, const fs::path& payload) {
  return "LANG=C timeout 300 " + Quote(KALIMO_SETUP) + " --device " + Quote(image.string()) + " /Silent /D " +
         Quote(payload.string());
}

int Run(const std::string& command) {
  std::string output;
  return RunShell(command + " >/dev/null 2>&1", &output);
}

// What a kill left: per manifest file, "old", "new" or what is wrong with it.
struct Outcome {
  int missing = 0, broken = 0, oldFiles = 0, newFiles = 0;
  bool programPresent = false;
};

Outcome Inspect(const fs::path& image) {
  Outcome o;
  for (const ManifestFile& f : ManifestFiles()) {
    const std::string bytes = Read(image / "root" / f.device);
    if (bytes == "<missing>") ++o.missing;
    else if (bytes == Version("old", f.source)) ++o.oldFiles;
    else if (bytes == Version("new", f.source)) ++o.newFiles;
    else ++o.broken;
    if (f.program && bytes != "<missing>") o.programPresent = true;
  }
  return o;
}

class KilledInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string version;
    ASSERT_EQ(RunShell("strace -V 2>&1", &version), 0) << "strace is needed to kill the installer: " << version;
    oldPayload_ = MakePayload(scratch_.path() / "old", "old");
    newPayload_ = MakePayload(scratch_.path() / "new", "new");
  }

  ScratchFolder scratch_;
  fs::path oldPayload_, newPayload_;
};

// A reinstall over an earlier installation, killed before each link, rename and unlink of
// its swaps and of its final clean-up (so also just after each of them).
TEST_F(KilledInstall, AReinstallKilledAnywhereLosesNoFileAndLeavesNothingBehind) {
  TestImage image;
  ASSERT_EQ(Run(SilentInstall(image.path(), oldPayload_)), 0);
  int kills = 0, mixed = 0;
  for (int when = 1;; ++when) {
    SCOPED_TRACE("killed at traced call " + std::to_string(when));
    const int status = Run(Killed(SilentInstall(image.path(), newPayload_), when));
    if (status == 0) break;  // the run ended before its when-th call
    ASSERT_EQ(status, kStatusKilled);
    ++kills;
    const Outcome o = Inspect(image.path());
    EXPECT_EQ(o.missing, 0);
    EXPECT_EQ(o.broken, 0);
    if (o.oldFiles > 0 && o.newFiles > 0) ++mixed;
    // The next run finishes what the killed one left.
    ASSERT_EQ(Run(SilentInstall(image.path(), oldPayload_)), 0);
    EXPECT_EQ(Inspect(image.path()).oldFiles, int(ManifestFiles().size()));
    EXPECT_EQ(Leftovers(image.path()), std::vector<std::string>{});
    ASSERT_LT(when, 1000);
  }
  // Three calls a file (the move refused by the file in place, the link, the rename) and
  // the clean-up: the kills went through every swap.
  EXPECT_GE(kills, int(3 * ManifestFiles().size()));
  EXPECT_GT(mixed, 0);
}

// A first install killed part-way leaves no program in the programs menu without the files
// it needs; the removal that follows takes everything away, leftovers too.
TEST_F(KilledInstall, AFirstInstallKilledPartWayOffersNoProgramWithoutItsFiles) {
  TestImage image;
  int kills = 0;
  for (int when = 1;; ++when) {
    SCOPED_TRACE("killed at traced call " + std::to_string(when));
    const int status = Run(Killed(SilentInstall(image.path(), oldPayload_), when));
    if (status == 0) break;
    ASSERT_EQ(status, kStatusKilled);
    ++kills;
    const Outcome o = Inspect(image.path());
    EXPECT_EQ(o.broken, 0);
    if (o.programPresent) EXPECT_EQ(o.missing, 0);
    ASSERT_EQ(Run("LANG=C timeout 300 " + Quote(KALIMO_SETUP) + " --device " + Quote(image.path().string()) +
                  " /Silent /Uninstall"),
              0);
    EXPECT_EQ(Inspect(image.path()).missing, int(ManifestFiles().size()));
    EXPECT_EQ(Leftovers(image.path()), std::vector<std::string>{});
    ASSERT_LT(when, 1000);
  }
  EXPECT_GE(kills, int(ManifestFiles().size()));
}

// The wizard's transfer runs on a thread of its own: killed in its first swaps, it leaves
// the same guarantees.
TEST_F(KilledInstall, TheWizardKilledInItsTransferLosesNoFile) {
  TestImage image;
  ASSERT_EQ(Run(SilentInstall(image.path(), oldPayload_)), 0);
  const std::string wizard = "env QT_QPA_PLATFORM=offscreen LC_ALL= LANGUAGE= LANG=C " + Killed(Quote(KALIMO_SETUP), 0);
  int mixed = 0;
  for (int when = 1; when <= 9; ++when) {
    SCOPED_TRACE("killed at traced call " + std::to_string(when));
    std::string program = wizard;
    program.replace(program.find("when=0"), 6, "when=" + std::to_string(when));
    const KalimoRun run = RunDriven(program, image.path(),
                                    "click 1004\nclick 1\nclick 1\nwait already installed\nclick 6\n"
                                    "wait is now installed\nclick 1\n",
                                    {"/D", newPayload_.string()});
    ASSERT_EQ(run.status, kStatusKilled) << run.errors;
    const Outcome o = Inspect(image.path());
    EXPECT_EQ(o.missing, 0);
    EXPECT_EQ(o.broken, 0);
    if (o.oldFiles > 0 && o.newFiles > 0) ++mixed;
    ASSERT_EQ(Run(SilentInstall(image.path(), oldPayload_)), 0);
    EXPECT_EQ(Leftovers(image.path()), std::vector<std::string>{});
  }
  EXPECT_GT(mixed, 0);
}

}  // namespace
