// Builds with sanitizers: their allocator is left alone and nothing is counted.
#include "allocation_peak.h"

bool AllocationsCounted() { return false; }
size_t AllocatedBytes() { return 0; }
void ResetAllocationPeak() {}
size_t PeakAllocatedBytes() { return 0; }
