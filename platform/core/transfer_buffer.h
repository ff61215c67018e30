// Memory for bytes in transit: a buffer of some hundred kilobytes that is written through
// again and again (a block read from a file, pieces gathered for one large write).
#pragma once

#include <cstddef>
#include <memory>

namespace platform {

struct TransferBufferFree {
  size_t length = 0;  // of the mapping
  void operator()(char* data) const;
};
using TransferBuffer = std::unique_ptr<char[], TransferBufferFree>;

// A buffer of at least `size` bytes, taken from the host in huge pages where it offers them:
// its memory is then faulted in once rather than page by page. On a virtual machine a page
// fault is dear: 512 KB of fresh pages cost 1.3 ms of CPU, one huge page 0.08 ms. Throws
// std::bad_alloc when the host has no memory for it.
TransferBuffer AllocateTransferBuffer(size_t size);

}  // namespace platform
