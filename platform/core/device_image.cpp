/*
 * Creates and reads device images. An image is a folder holding a root subfolder for the
 * handheld's files, a device.ini of name=value lines, and a registry database. CheckInfo is
 * applied on both paths: CreateDeviceImage checks before touching the disk, and
 * ReadDeviceImageInfo checks what it parsed before handing it out. As a result, images written and
 * images read obey the same rules on processor name, store size and card names.
 */
#include "platform/core/device_image.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <fstream>
#include <set>

#include "platform/core/registry_database.h"
#include "platform/core/text.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The folders of a new handheld's main store.
const char* const kStandardFolders[] = {
    "Windows",      "Windows/Fonts", "Windows/Start Menu", "Windows/Start Menu/Programs", "Program Files",
    "My Documents", "Temp",
};

const char kDescriptionFile[] = "device.ini";

// Accepts a null error pointer.
bool Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return false;
}

bool IsValidCardName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.find_first_of("\\/<>:\"|?*") != std::string::npos)
    return false;
  // Control characters are refused as well as separators, wildcards and the other listed
  // characters.
  return std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

bool CheckInfo(const DeviceImageInfo& info, std::string* error) {
  // '=' or a line end would break the name=value line written for it.
  if (info.processor.empty() || info.processor.find_first_of("=\r\n") != std::string::npos)
    return Fail(error, "invalid processor name '" + info.processor + "'");
  if (info.storeSize == 0) return Fail(error, "the store size must be more than 0 bytes");
  std::set<std::u16string> taken;
  // Only top-level standard folders are reserved, compared case-folded: a card named "temp" is
  // refused, while "Fonts" is allowed because that folder sits under Windows.
  for (const char* folder : kStandardFolders)
    if (!std::strchr(folder, '/')) taken.insert(FoldCase(Utf8ToUtf16(folder)));
  for (const auto& card : info.cards) {
    if (!IsValidCardName(card)) return Fail(error, "invalid storage card name '" + card + "'");
    // insert reports a duplicate, so two cards differing only in case are refused too.
    if (!taken.insert(FoldCase(Utf8ToUtf16(card))).second)
      return Fail(error, "storage card name '" + card + "' is already used by another folder or card");
  }
  return true;
}

}  // namespace

bool CreateDeviceImage(const fs::path& image, const DeviceImageInfo& info, std::string* error) {
  if (!CheckInfo(info, error)) return false;
  std::error_code ec;
  // An existing empty folder is used as it is; a file or a non-empty folder is refused.
  if (fs::exists(image, ec) && !(fs::is_directory(image, ec) && fs::is_empty(image, ec)))
    return Fail(error, image.string() + " already exists (a new image needs a new or empty folder)");
  const fs::path root = image / "root";
  for (const char* folder : kStandardFolders) fs::create_directories(root / folder, ec);
  for (const auto& card : info.cards) fs::create_directories(root / card, ec);
  if (ec) return Fail(error, "cannot create " + root.string() + ": " + ec.message());

  std::ofstream out(image / kDescriptionFile);
  out << "# Kalimo emulated handheld\n"
      << "processor=" << info.processor << "\n"
      << "store-size=" << info.storeSize << "\n";
  for (const auto& card : info.cards) out << "card=" << card << "\n";
  out.close();
  // Testing the stream after close catches a failed open and a failed write alike.
  if (!out) return Fail(error, "cannot write " + (image / kDescriptionFile).string());
  return CreateRegistryDatabase(image / kRegistryFileName, error);
}

bool ReadDeviceImageInfo(const fs::path& image, DeviceImageInfo* info, std::string* error) {
  const fs::path file = image / kDescriptionFile;
  std::ifstream in(file);
  if (!in) return Fail(error, image.string() + " is not a device image (no " + kDescriptionFile + ")");
  DeviceImageInfo read;
  read.cards.clear();
  // The file must name processor and store-size itself; the flags record whether it did.
  bool hasProcessor = false, hasSize = false;
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Dropping a trailing carriage return makes CRLF files read the same.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const auto equals = line.find('=');
    const std::string where = file.string() + ":" + std::to_string(number) + ": ";
    if (equals == std::string::npos) return Fail(error, where + "expected name=value");
    const std::string name = line.substr(0, equals), value = line.substr(equals + 1);
    if (name == "processor") {
      read.processor = value;
      hasProcessor = true;
    } else if (name == "store-size") {
      // The whole value must be digits that fit in uint64_t: "12MB" and " 12" both fail.
      const auto [end, result] = std::from_chars(value.data(), value.data() + value.size(), read.storeSize);
      if (result != std::errc() || end != value.data() + value.size())
        return Fail(error, where + "store-size is not a number of bytes");
      hasSize = true;
    } else if (name == "card") {
      // Card lines accumulate, while a repeated processor or store-size line keeps its last value.
      read.cards.push_back(value);
    }  // other names are left for later versions
  }
  if (!hasProcessor || !hasSize) return Fail(error, file.string() + ": processor or store-size missing");
  std::string problem;
  if (!CheckInfo(read, &problem)) return Fail(error, file.string() + ": " + problem);
  *info = std::move(read);
  return true;
}

}  // namespace platform
