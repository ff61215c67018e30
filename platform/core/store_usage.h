// Bytes used on the main store of a mounted image: the sizes of its files, storage cards
// apart. Counted by walking the tree once, then kept up to date by this process's writes,
// truncations, deletions and replacements, so a run of file copies costs no walk per file.
// Other processes may change the store meanwhile: the count is walked again when it is
// asked for (free space), when a growth would not fit, and when it is older than
// kCountLifetime at the opening of a file for writing.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class StoreUsage {
 public:
  static constexpr std::chrono::seconds kCountLifetime{1};

  // cardKeys: the folded names of the root's folders that are storage cards.
  StoreUsage(std::filesystem::path root, std::vector<std::u16string> cardKeys, uint64_t size);

  uint64_t size() const { return size_; }
  // Walks the tree again and returns the used bytes.
  uint64_t Refresh();
  // Walks the tree again when the count is older than kCountLifetime (or not yet made).
  void RefreshIfOld();
  // Takes `growth` more bytes; false when they do not fit in the store, even after a fresh
  // count (a count kept from earlier may be too high after other processes removed files).
  bool Grow(uint64_t growth);
  // Gives back bytes that this process freed (a file deleted, truncated or replaced).
  void Release(uint64_t bytes);
  // Bytes this process has taken but not yet written to the host (writes gathered by a
  // file handle) grow or shrink by `change`; a walk of the tree adds them, as it cannot
  // see them.
  void CountUnwritten(int64_t change);

 private:
  // Called with the mutex held.
  uint64_t Walk();

  const std::filesystem::path root_;
  const std::vector<std::u16string> cardKeys_;
  const uint64_t size_;
  std::mutex mutex_;
  std::optional<uint64_t> used_;
  uint64_t unwritten_ = 0;
  std::chrono::steady_clock::time_point countedAt_;
};

}  // namespace platform
