/*
 * Gives the process one folder made by mkdtemp on first use and removed with its contents at exit;
 * when mkdtemp fails the path stays empty and nothing is removed.
 */
#include "tests/support/audio/scratch_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

namespace {

struct Scratch {
  Scratch() {
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "kalimo-audio-XXXXXX").string();
    if (mkdtemp(pattern.data())) path = pattern;
  }
  ~Scratch() {
    std::error_code ignored;
    if (!path.empty()) std::filesystem::remove_all(path, ignored);
  }
  std::filesystem::path path;
};

}  // namespace

const std::filesystem::path& ScratchFolder() {
  static Scratch scratch;
  return scratch.path;
}
