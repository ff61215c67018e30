// Bytes used on the main store of a mounted image: the sizes of its files, storage cards
// apart. Counted by walking the tree when needed and kept up to date by this process's
// writes, so a long run of small writes costs no walk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class StoreUsage {
 public:
  // cardKeys: the folded names of the root's folders that are storage cards.
  StoreUsage(std::filesystem::path root, std::vector<std::u16string> cardKeys, uint64_t size);

  uint64_t size() const { return size_; }
  // Walks the tree again (other processes may have changed it) and returns the used bytes.
  uint64_t Refresh();
  // Takes `growth` more bytes; false when they do not fit in the store, even after a fresh
  // count (a count kept from earlier may be too high after files were removed).
  bool Grow(uint64_t growth);

 private:
  uint64_t Walk() const;

  const std::filesystem::path root_;
  const std::vector<std::u16string> cardKeys_;
  const uint64_t size_;
  std::mutex mutex_;
  std::optional<uint64_t> used_;
};

}  // namespace platform
