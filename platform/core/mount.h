// The device mounted in this process: where its "\" lies on the host and what it holds.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/device_image.h"
#include "platform/core/store_usage.h"

namespace platform {

struct HostFolder;

struct Mount {
  std::filesystem::path image;  // the image folder; empty for a plain host folder
  std::filesystem::path root;   // canonical host folder of "\"
  // "\" held open while mounted: paths are resolved from it without looking up `root` again.
  std::shared_ptr<const HostFolder> rootFolder;
  DeviceImageInfo info;
  std::vector<std::u16string> cardKeys;  // folded names of the storage cards
  std::unique_ptr<StoreUsage> store;     // the main store's limit; null for a host folder

  bool IsCard(std::u16string_view rootEntryName) const;
};

// The current mount, or null with ERROR_DEVICE_NOT_CONNECTED when nothing is mounted.
std::shared_ptr<const Mount> CurrentMount();

}  // namespace platform
