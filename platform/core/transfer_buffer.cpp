#include "platform/core/transfer_buffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace platform {

namespace {

constexpr size_t kHugePage = size_t{2} << 20;

}  // namespace

void TransferBufferFree::operator()(char* data) const {
  if (data) ::munmap(data, length);
}

TransferBuffer AllocateTransferBuffer(size_t size) {
  // Whole huge pages, aligned: a mapping one huge page longer is trimmed to the aligned part.
  const size_t length = (size + kHugePage - 1) / kHugePage * kHugePage;
  void* mapped = ::mmap(nullptr, length + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  char* const start = static_cast<char*>(mapped);
  char* const aligned =
      reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(start) + kHugePage - 1) & ~(kHugePage - 1));
  if (aligned > start) ::munmap(start, static_cast<size_t>(aligned - start));
  if (const size_t after = static_cast<size_t>(start + length + kHugePage - (aligned + length)))
    ::munmap(aligned + length, after);
  ::madvise(aligned, length, MADV_HUGEPAGE);  // a host without huge pages gives plain ones
  return TransferBuffer(aligned, TransferBufferFree{length});
}

}  // namespace platform
