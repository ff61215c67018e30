// Runs of the built installer on test images, with a small payload made by the test:
// the project's content packed as the payload holds it, the built program as kalimo.exe,
// and short stand-ins for the font and the voices.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/kalimo_run.h"

class TestPayload {
 public:
  explicit TestPayload(bool withOptions = true);
  const std::filesystem::path& path() const { return folder_; }
  // The host file of a manifest source ("beijing/Beijing.klm").
  std::filesystem::path File(const std::string& source) const { return folder_ / source; }

 private:
  ScratchFolder scratch_;
  std::filesystem::path folder_;
};

// `kalimo-setup --device IMAGE --drive SCRIPT /D PAYLOAD [args]`, in the language of `lang`
// (a locale name for LANG, e.g. "fr_FR.UTF-8"; empty: none).
KalimoRun RunSetupWizard(const std::filesystem::path& image, const TestPayload& payload, const std::string& script,
                         const std::vector<std::string>& args = {}, const std::string& lang = "");
// A windowless run: `kalimo-setup --device IMAGE [args]`; its status and standard output.
KalimoRun RunSetup(const std::filesystem::path& image, const std::vector<std::string>& args,
                   const std::string& lang = "");
// Every path below the image's "\" with the size of each file, in order.
std::vector<std::string> DeviceTree(const std::filesystem::path& image);
