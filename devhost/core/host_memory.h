// The host's heap as tests see it: how many allocations were made, how many
// blocks are still live, and a chosen allocation that fails.
#pragma once

#include <cstddef>

namespace devhost {

// Calls of MemAlloc and MemRealloc since the process started, failed ones
// included. HostOptions::failing_allocation counts the same calls.
long AllocationCount();

// Blocks handed out by MemAlloc or MemRealloc and not yet freed.
std::size_t LiveBlockCount();

// Bytes in those blocks now, and the most there were at once since the last
// ResetHostMemoryPeak (for the benchmarks: the plug-in's own memory).
std::size_t LiveBlockBytes();
std::size_t PeakBlockBytes();
void ResetHostMemoryPeak();

// Makes the k-th allocation from now on fail (k >= 1) by setting
// HostOptions::failing_allocation; restores the previous setting when it
// goes out of scope.
class ScopedFailingAllocation {
 public:
  explicit ScopedFailingAllocation(long k = 1);
  ~ScopedFailingAllocation();
  ScopedFailingAllocation(const ScopedFailingAllocation&) = delete;
  ScopedFailingAllocation& operator=(const ScopedFailingAllocation&) = delete;

 private:
  long previous_;
};

}  // namespace devhost
