/*
 * Keeps the process's one mount, together with the running program's name and open file, in a
 * state guarded by one mutex. Mounting an image or a host folder builds a new Mount and installs
 * it, which also closes that program file and clears its name. CurrentMount hands out a shared_ptr
 * copy, so a mount replaced meanwhile stays alive for callers still using it.
 */
#include "platform/core/mount.h"

#include <fcntl.h>

#include <algorithm>
#include <mutex>

#include "platform/core/device_paths.h"
#include "platform/core/errors.h"
#include "platform/core/files.h"
#include "platform/core/registry_database.h"
#include "platform/core/text.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

struct MountState {
  std::mutex mutex;
  std::shared_ptr<const Mount> mount;
  std::u16string moduleName;
  HANDLE moduleFile = INVALID_HANDLE_VALUE;
};

MountState& State() {
  static MountState state;
  return state;
}

// Closes the running program's file; called with the state locked.
void ReleaseModuleFile(MountState& state) {
  if (state.moduleFile != INVALID_HANDLE_VALUE) CloseHandle(state.moduleFile);
  state.moduleFile = INVALID_HANDLE_VALUE;
}

// Always returns true, so each mount function can end by returning it; a null mount unmounts.
bool Install(std::shared_ptr<Mount> mount) {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  ReleaseModuleFile(state);
  state.moduleName.clear();
  state.mount = std::move(mount);
  return true;
}

// Finds the mount's root folder and opens it.
bool OpenRoot(const fs::path& folder, Mount* mount, std::string* error) {
  std::error_code ec;
  // canonical resolves links and "..", so root is a real absolute folder. When it fails, ec is set
  // and rootFolder stays empty, which the check below reports.
  mount->root = fs::canonical(folder, ec);
  if (!ec) mount->rootFolder = OpenHostFolder(AT_FDCWD, mount->root.c_str());
  if (!mount->rootFolder) {
    if (error) *error = folder.string() + " is not a folder";
    return false;
  }
  return true;
}

}  // namespace

bool Mount::IsCard(std::u16string_view rootEntryName) const {
  return std::find(cardKeys.begin(), cardKeys.end(), FoldCase(rootEntryName)) != cardKeys.end();
}

std::shared_ptr<const Mount> CurrentMount() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.mount) SetLastError(ERROR_DEVICE_NOT_CONNECTED);
  return state.mount;
}

bool MountDeviceImage(const fs::path& image, std::string* error) {
  auto mount = std::make_shared<Mount>();
  if (!ReadDeviceImageInfo(image, &mount->info, error)) return false;
  // The handheld's files and its registry must lie in the image: through a link at its top
  // level every write would land wherever the link leads.
  std::error_code ec;
  // Only one link is reported: the root folder when it is a link, otherwise whatever
  // LinkedRegistryFile finds among the registry's files, which is empty when there is none.
  const bool rootIsLink = fs::is_symlink(fs::symlink_status(image / "root", ec));
  const fs::path link = rootIsLink ? image / "root" : LinkedRegistryFile(image / kRegistryFileName);
  if (!link.empty()) {
    if (error) *error = link.string() + " is a link: a device image's files must lie in the image itself";
    return false;
  }
  if (!OpenRoot(image / "root", mount.get(), error)) return false;
  mount->image = fs::absolute(image);
  // Card names are folded once here, so IsCard compares a folded root entry name against them.
  for (const auto& card : mount->info.cards) mount->cardKeys.push_back(FoldCase(Utf8ToUtf16(card)));
  mount->store = std::make_unique<StoreUsage>(mount->root, mount->cardKeys, mount->info.storeSize);
  return Install(std::move(mount));
}

bool MountHostFolder(const fs::path& folder, std::string* error) {
  auto mount = std::make_shared<Mount>();
  if (!OpenRoot(folder, mount.get(), error)) return false;
  mount->info.cards.clear();
  // A host folder has no cards and no store limit; its Mount keeps image empty and store null.
  mount->info.storeSize = 0;
  return Install(std::move(mount));
}

void UnmountDevice() { Install(nullptr); }

fs::path MountedImagePath() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.mount ? state.mount->image : fs::path();
}

DeviceImageInfo MountedDeviceInfo() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  if (state.mount) return state.mount->info;
  // With nothing mounted, default info is returned with storeSize forced to 0, as for a host
  // folder.
  DeviceImageInfo none;
  none.storeSize = 0;
  return none;
}

fs::path HostPathOf(std::u16string_view devicePath) {
  const auto mount = CurrentMount();
  ResolvedPath resolved;
  if (!mount || !ResolveDevicePath(*mount, devicePath, &resolved)) return {};
  return resolved.host;
}

bool SetModuleFileName(std::u16string_view path) {
  auto& state = State();
  {
    std::lock_guard lock(state.mutex);
    ReleaseModuleFile(state);
    state.moduleName = path;
  }
  // An empty path only clears the name, leaving no file open.
  if (path.empty()) return true;
  // The handheld keeps a running program's file open, reading and sharing only reading:
  // it can be neither replaced nor deleted, and the installer's check sees it running.
  const HANDLE file = CreateFile(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  if (file == INVALID_HANDLE_VALUE) return false;
  std::lock_guard lock(state.mutex);
  // The lock is released around CreateFile, so another call may have stored a file meanwhile; that
  // file is closed before this one is kept.
  ReleaseModuleFile(state);
  state.moduleFile = file;
  return true;
}

std::u16string GetModuleFileName() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.moduleName;
}

}  // namespace platform
