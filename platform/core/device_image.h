// The emulated handheld: a device-image folder holding the handheld's file system, its
// registry database, its storage cards, its processor type and the size of its main store.
// One image is mounted per process; files.h and registry.h work inside it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct DeviceImageInfo {
  std::string processor = "ARM";             // the processor type the handheld reports
  uint64_t storeSize = 32ull * 1024 * 1024;  // bytes of the main store
  std::vector<std::string> cards;            // names of mounted storage cards, e.g. "Storage Card"
};

// Makes a new image with the handheld's standard folders. False with a message on failure.
bool CreateDeviceImage(const std::filesystem::path& image, const DeviceImageInfo& info, std::string* error);
// Reads the description of an image without mounting it.
bool ReadDeviceImageInfo(const std::filesystem::path& image, DeviceImageInfo* info, std::string* error);

// Mounts an image for this process (its file system and its registry).
bool MountDeviceImage(const std::filesystem::path& image, std::string* error);
// Mounts a plain host folder as the handheld's "\" with no registry and no store limit:
// the desktop tools read content files through the same calls as the handheld program.
bool MountHostFolder(const std::filesystem::path& folder, std::string* error);
void UnmountDevice();

// The host path of the mounted image ("" when none, or for a plain host folder) and of a
// handheld path inside it ("" when the path cannot be resolved).
std::filesystem::path MountedImagePath();
std::filesystem::path HostPathOf(std::u16string_view devicePath);
// The description of the mounted image (processor, store size, cards); for a plain host
// folder or when nothing is mounted, no cards and a store size of 0.
DeviceImageInfo MountedDeviceInfo();

// Sets what GetModuleFileName (files.h) reports: the handheld path of the running
// program's executable, set by the program's start-up. Mounting clears it. Like the
// handheld, the file is kept open (reading, sharing only reading) until the name changes
// or the device is unmounted, so that it can be neither replaced nor deleted meanwhile;
// false (with the last error) when the file cannot be opened, the name being set anyway.
bool SetModuleFileName(std::u16string_view path);

}  // namespace platform
