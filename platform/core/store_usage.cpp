#include "platform/core/store_usage.h"

#include <algorithm>

#include "platform/core/text.h"

namespace platform {

namespace fs = std::filesystem;

StoreUsage::StoreUsage(fs::path root, std::vector<std::u16string> cardKeys, uint64_t size)
    : root_(std::move(root)), cardKeys_(std::move(cardKeys)), size_(size) {}

uint64_t StoreUsage::Walk() const {
  uint64_t used = 0;
  std::error_code ec;
  fs::recursive_directory_iterator it(root_, fs::directory_options::skip_permission_denied, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const fs::file_status status = it->symlink_status(ec);
    if (ec) break;
    if (fs::is_directory(status)) {
      if (it.depth() == 0 && std::find(cardKeys_.begin(), cardKeys_.end(),
                                       FoldCase(Utf8ToUtf16(it->path().filename().string()))) != cardKeys_.end())
        it.disable_recursion_pending();  // a storage card is a store of its own
    } else if (fs::is_regular_file(status)) {
      const auto size = it->file_size(ec);
      if (!ec) used += size;
      ec.clear();
    }
  }
  return used;
}

uint64_t StoreUsage::Refresh() {
  std::lock_guard lock(mutex_);
  used_ = Walk();
  return *used_;
}

bool StoreUsage::Grow(uint64_t growth) {
  std::lock_guard lock(mutex_);
  if (!used_) used_ = Walk();
  if (*used_ + growth > size_) used_ = Walk();
  if (*used_ + growth > size_) return false;
  *used_ += growth;
  return true;
}

}  // namespace platform
