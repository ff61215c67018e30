#include "platform/core/store_usage.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/core/device_paths.h"
#include "platform/core/text.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// The bytes of the regular files under an open folder. Folders are opened relative to the
// one holding them and links are neither followed nor counted, so a folder swapped for a
// link during the walk cannot take it out of the image.
uint64_t SumFolder(DIR* folder, const std::vector<std::u16string>* skippedFolders) {
  uint64_t used = 0;
  const int fd = ::dirfd(folder);
  while (const dirent* item = ::readdir(folder)) {
    const char* name = item->d_name;
    if (std::string_view(name) == "." || std::string_view(name) == "..") continue;
    unsigned char type = item->d_type;
    struct stat st;
    if (type == DT_REG || type == DT_UNKNOWN) {
      if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      if (S_ISREG(st.st_mode)) used += static_cast<uint64_t>(st.st_size);
      type = S_ISDIR(st.st_mode) ? DT_DIR : DT_REG;
    }
    if (type != DT_DIR) continue;
    if (skippedFolders &&
        std::find(skippedFolders->begin(), skippedFolders->end(), FoldCase(Utf8ToUtf16(name))) != skippedFolders->end())
      continue;  // a storage card is a store of its own
    if (const FolderListing below = OpenFolderListing(fd, name)) used += SumFolder(below.get(), nullptr);
  }
  return used;
}

}  // namespace

StoreUsage::StoreUsage(fs::path root, std::vector<std::u16string> cardKeys, uint64_t size)
    : root_(std::move(root)), cardKeys_(std::move(cardKeys)), size_(size) {}

uint64_t StoreUsage::Walk() {
  const FolderListing root = OpenFolderListing(AT_FDCWD, root_.c_str());
  used_ = (root ? SumFolder(root.get(), &cardKeys_) : 0) + unwritten_;
  countedAt_ = std::chrono::steady_clock::now();
  return *used_;
}

uint64_t StoreUsage::Refresh() {
  std::lock_guard lock(mutex_);
  return Walk();
}

void StoreUsage::RefreshIfOld() {
  std::lock_guard lock(mutex_);
  if (!used_ || std::chrono::steady_clock::now() - countedAt_ > kCountLifetime) Walk();
}

bool StoreUsage::Grow(uint64_t growth) {
  std::lock_guard lock(mutex_);
  if (!used_) Walk();
  if (*used_ + growth > size_) Walk();
  if (*used_ + growth > size_) return false;
  *used_ += growth;
  return true;
}

void StoreUsage::Release(uint64_t bytes) {
  std::lock_guard lock(mutex_);
  if (used_) *used_ -= std::min(*used_, bytes);
}

void StoreUsage::CountUnwritten(int64_t change) {
  std::lock_guard lock(mutex_);
  unwritten_ = static_cast<uint64_t>(static_cast<int64_t>(unwritten_) + change);
}

}  // namespace platform
