// Installs killed at every step of their file swaps: a preloaded library (kill_at_call.c)
// kills the installer as it enters its N-th link, rename or unlink call, for N = 1, 2, ...
// until a run is no longer reached. After each kill every file of the manifest must be in
// place and whole (the earlier version or the new one), and the next run must leave no
// leftover.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "installer/manifest.h"
#include "platform/core/text.h"
#include "tests/support/setup_run.h"

namespace {

namespace fs = std::filesystem;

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

// The installer's command line, killed as it enters its `when`-th call of `syscall` (a
// rename of a new file, the link that keeps an old one, the rename that replaces it, the
// deletion of what the run kept). A sanitizer build wants its runtime loaded first: the
// preloaded library comes before it, which is harmless.
std::string Killed(const std::string& installer, const std::string& syscall, int when) {
  return "LD_PRELOAD=" + Quote(KALIMO_KILL_AT_CALL) + " KALIMO_KILL_AT=" + syscall + ":" + std::to_string(when) +
         " ASAN_OPTIONS=verify_asan_link_order=0 " + installer;
}

std::string SilentInstall(const fs::path& image, const fs::path& payload) {
  return "env LANG=C timeout 300 " + Quote(KALIMO_SETUP) + " --device " + Quote(image.string()) + " /Silent /D " +
         Quote(payload.string());
}

// The command's status; its output goes with the failure of a test that expects another.
struct Ran {
  int status;
  std::string output;
  bool operator==(int expected) const { return status == expected; }
};
std::ostream& operator<<(std::ostream& out, const Ran& ran) { return out << ran.status << "\n" << ran.output; }

Ran Status(const std::string& command) {
  Ran ran;
  ran.status = RunShell(command + " 2>&1", &ran.output);
  return ran;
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
    if (bytes == "<missing>")
      ++o.missing;
    else if (bytes == Version("old", f.source))
      ++o.oldFiles;
    else if (bytes == Version("new", f.source))
      ++o.newFiles;
    else
      ++o.broken;
    if (f.program && bytes != "<missing>") o.programPresent = true;
  }
  return o;
}

class KilledInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    oldPayload_ = MakePayload(scratch_.path() / "old", "old");
    newPayload_ = MakePayload(scratch_.path() / "new", "new");
  }

  ScratchFolder scratch_;
  fs::path oldPayload_, newPayload_;
};

// Runs `installer` killed at each `when` of each syscall in turn, the last `when` of a
// syscall being the first that the run gets past; `afterKill` looks at the device after
// each kill and puts it back. The number of kills.
int KillAt(const std::string& installer, const std::vector<std::pair<std::string, std::vector<int>>>& points,
           const std::function<void()>& afterKill) {
  int kills = 0;
  for (const auto& [syscall, whens] : points) {
    for (int when : whens) {
      SCOPED_TRACE("killed at " + syscall + " call " + std::to_string(when));
      const Ran killed = Status(Killed(installer, syscall, when));
      if (killed == 0) break;  // the run ended before that call
      EXPECT_EQ(killed, kStatusKilled);
      if (killed.status != kStatusKilled) return kills;
      ++kills;
      afterKill();
    }
  }
  return kills;
}

std::vector<int> Every(int count) {
  std::vector<int> whens;
  for (int when = 1; when <= count; ++when) whens.push_back(when);
  return whens;
}

// A reinstall over an earlier installation, killed before the link that keeps each old file
// and before the rename that puts each new one in its place (so also just after the one
// before), and in its final clean-up.
TEST_F(KilledInstall, AReinstallKilledAnywhereLosesNoFileAndLeavesNothingBehind) {
  TestImage image;
  ASSERT_EQ(Status(SilentInstall(image.path(), oldPayload_)), 0);
  const int files = int(ManifestFiles().size());
  int mixed = 0;
  const std::vector<std::pair<std::string, std::vector<int>>> points = {
      {"linkat", Every(files + 1)}, {"renameat", Every(files + 1)}, {"unlinkat", {1, files, files + 1}}};
  const int kills = KillAt(SilentInstall(image.path(), newPayload_), points, [&] {
    const Outcome o = Inspect(image.path());
    EXPECT_EQ(o.missing, 0);
    EXPECT_EQ(o.broken, 0);
    if (o.oldFiles > 0 && o.newFiles > 0) ++mixed;
    // The next run finishes what the killed one left.
    ASSERT_EQ(Status(SilentInstall(image.path(), oldPayload_)), 0);
    EXPECT_EQ(Inspect(image.path()).oldFiles, files);
    EXPECT_EQ(Leftovers(image.path()), std::vector<std::string>{});
  });
  EXPECT_EQ(kills, 2 * files + 2);
  EXPECT_GT(mixed, 0);
}

// A first install killed part-way leaves no program in the programs menu without the files
// it needs; the removal that follows takes everything away, leftovers too.
TEST_F(KilledInstall, AFirstInstallKilledPartWayOffersNoProgramWithoutItsFiles) {
  TestImage image;
  const int files = int(ManifestFiles().size());
  bool programSeen = false;
  const std::vector<std::pair<std::string, std::vector<int>>> points = {
      {"renameat2", {1, 2, files - 1, files, files + 1}}};
  const int kills = KillAt(SilentInstall(image.path(), oldPayload_), points, [&] {
    const Outcome o = Inspect(image.path());
    EXPECT_EQ(o.broken, 0);
    if (o.programPresent) {
      programSeen = true;
      EXPECT_EQ(o.missing, 0);
    }
    ASSERT_EQ(Status("env LANG=C timeout 300 " + Quote(KALIMO_SETUP) + " --device " + Quote(image.path().string()) +
                     " /Silent /Uninstall"),
              0);
    EXPECT_EQ(Inspect(image.path()).missing, files);
    EXPECT_EQ(Leftovers(image.path()), std::vector<std::string>{});
  });
  EXPECT_EQ(kills, 4);  // the last rename, of the program, is the run's last traced call
  EXPECT_FALSE(programSeen);
}

// The wizard's transfer runs on a thread of its own: killed in its first swaps, it leaves
// the same guarantees.
TEST_F(KilledInstall, TheWizardKilledInItsTransferLosesNoFile) {
  TestImage image;
  ASSERT_EQ(Status(SilentInstall(image.path(), oldPayload_)), 0);
  int mixed = 0;
  for (const char* syscall : {"linkat", "renameat"}) {
    for (int when = 1; when <= 3; ++when) {
      SCOPED_TRACE(std::string("killed at ") + syscall + " call " + std::to_string(when));
      const std::string program =
          "env QT_QPA_PLATFORM=offscreen LC_ALL= LANGUAGE= LANG=C " + Killed(Quote(KALIMO_SETUP), syscall, when);
      const KalimoRun run = RunDriven(program, image.path(),
                                      "click 1004\nclick 1\nclick 1\nwait already installed\nclick 6\n"
                                      "wait is now installed\nclick 1\n",
                                      {"/D", newPayload_.string()});
      ASSERT_EQ(run.status, kStatusKilled) << run.errors;
      const Outcome o = Inspect(image.path());
      EXPECT_EQ(o.missing, 0);
      EXPECT_EQ(o.broken, 0);
      if (o.oldFiles > 0 && o.newFiles > 0) ++mixed;
      ASSERT_EQ(Status(SilentInstall(image.path(), oldPayload_)), 0);
      EXPECT_EQ(Leftovers(image.path()), std::vector<std::string>{});
    }
  }
  EXPECT_GT(mixed, 0);
}

}  // namespace
