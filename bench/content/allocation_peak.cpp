// Counts every block of the C allocator by wrapping glibc's own entry points, so that the
// DOM's pages, the content buffers and C++ objects are all seen.
#include "allocation_peak.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>

// glibc's own entry points, which the wrappers below call: their names are reserved.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace {

std::atomic<size_t> g_current{0};
std::atomic<size_t> g_peak{0};

void* Counted(void* block) {
  if (!block) return block;
  const size_t size = malloc_usable_size(block);
  const size_t now = g_current.fetch_add(size, std::memory_order_relaxed) + size;
  size_t peak = g_peak.load(std::memory_order_relaxed);
  while (now > peak && !g_peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
  return block;
}

void Uncounted(void* block) {
  if (block) g_current.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
}

}  // namespace

extern "C" {

void* malloc(size_t size) { return Counted(__libc_malloc(size)); }
void* calloc(size_t count, size_t size) { return Counted(__libc_calloc(count, size)); }
void* memalign(size_t alignment, size_t size) { return Counted(__libc_memalign(alignment, size)); }
void* aligned_alloc(size_t alignment, size_t size) { return Counted(__libc_memalign(alignment, size)); }

int posix_memalign(void** block, size_t alignment, size_t size) {
  void* p = Counted(__libc_memalign(alignment, size));
  if (!p) return ENOMEM;
  *block = p;
  return 0;
}

void* realloc(void* block, size_t size) {
  const size_t before = block ? malloc_usable_size(block) : 0;
  void* moved = __libc_realloc(block, size);
  if (moved || size == 0) g_current.fetch_sub(before, std::memory_order_relaxed);
  return Counted(moved);
}

void free(void* block) {
  Uncounted(block);
  __libc_free(block);
}

}  // extern "C"

bool AllocationsCounted() { return true; }
size_t AllocatedBytes() { return g_current.load(std::memory_order_relaxed); }
void ResetAllocationPeak() { g_peak.store(AllocatedBytes(), std::memory_order_relaxed); }
size_t PeakAllocatedBytes() { return g_peak.load(std::memory_order_relaxed); }
