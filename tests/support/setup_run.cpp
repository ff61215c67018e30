/*
 * Builds a payload folder from the shipped manifest and runs the built installer on images, either
 * driven with that payload or windowless.
 */
#include "tests/support/setup_run.h"

#include <algorithm>
#include <fstream>

#include "device/content/content_file.h"
#include "installer/manifest.h"
#include "platform/core/text.h"

namespace fs = std::filesystem;

namespace {

void WriteHost(const fs::path& path, std::string bytes, bool scramble) {
  fs::create_directories(path.parent_path());
  if (scramble) ScrambleFileBytes(bytes);
  std::ofstream(path, std::ios::binary) << bytes;
}

// LC_ALL and LANGUAGE are cleared so LANG alone picks the language; an empty lang gives LANG=C.
std::string Environment(const std::string& lang) {
  return "QT_QPA_PLATFORM=offscreen LC_ALL= LANGUAGE= LANG=" + (lang.empty() ? std::string("C") : lang) + " ";
}

}  // namespace

TestPayload::TestPayload(bool withOptions) : folder_(scratch_.path() / "payload") {
  const fs::path sources = KALIMO_CONTENT_SOURCES;
  for (const std::u16string& row : ShippedManifestRows()) {
    // Rows after the "$" row are not payload files.
    if (row == u"$") break;
    // The source is the text before the first comma, with backslashes turned into slashes for the
    // host path.
    std::string source = platform::Utf16ToUtf8(row.substr(0, row.find(u',')));
    std::replace(source.begin(), source.end(), '\\', '/');
    const fs::path target = folder_ / source;
    // kalimo.exe is the built program; .inc and .klm files come scrambled from the content
    // sources; any other row becomes 3000 bytes of 'f' for .ttf or 'v' otherwise, only when
    // withOptions is set.
    if (source == "kalimo.exe")
      fs::create_directories(folder_), fs::copy_file(KALIMO_PROGRAM, target);
    else if (source.ends_with(".inc") || source.ends_with(".klm"))
      WriteHost(target, ReadHost(sources / source), true);
    else if (withOptions)
      WriteHost(target, std::string(3000, source.ends_with(".ttf") ? 'f' : 'v'), false);
  }
}

KalimoRun RunSetupWizard(const fs::path& image, const TestPayload& payload, const std::string& script,
                         const std::vector<std::string>& args, const std::string& lang) {
  std::vector<std::string> all = {"/D", payload.path().string()};
  all.insert(all.end(), args.begin(), args.end());
  return RunDriven("env " + Environment(lang) + Quote(KALIMO_SETUP), image, script, all);
}

KalimoRun RunSetup(const fs::path& image, const std::vector<std::string>& args, const std::string& lang) {
  std::string command = Environment(lang) + "timeout 300 " + Quote(KALIMO_SETUP) + " --device " + Quote(image.string());
  for (const std::string& a : args) command += " " + Quote(a);
  KalimoRun run;
  // 2>&1 puts standard error into output too; no screens are parsed.
  run.status = RunShell(command + " 2>&1", &run.output);
  return run;
}

std::vector<std::string> DeviceTree(const fs::path& image) {
  std::vector<std::string> tree;
  for (const auto& e : fs::recursive_directory_iterator(image / "root"))
    tree.push_back(fs::relative(e.path(), image / "root").string() +
                   (e.is_regular_file() ? " " + std::to_string(e.file_size()) : "/"));
  // Sorted so the list does not depend on directory iteration order; folders end in "/", files
  // carry their size.
  std::sort(tree.begin(), tree.end());
  return tree;
}
