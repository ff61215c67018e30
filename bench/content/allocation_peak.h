// Bytes held through malloc and its kin, and their peak, for the benchmark's counters.
#pragma once

#include <cstddef>

// False when allocations are not counted (builds with sanitizers, which own malloc).
bool AllocationsCounted();
size_t AllocatedBytes();
// Starts a new peak from what is held now; PeakAllocatedBytes() is the highest since.
void ResetAllocationPeak();
size_t PeakAllocatedBytes();
