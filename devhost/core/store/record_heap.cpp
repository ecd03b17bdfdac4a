#include "devhost/core/store/record_heap.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#include <sys/mman.h>
#endif

namespace devhost::store {

RecordHeapRoom::RecordHeapRoom(std::size_t bytes) {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && defined(MADV_HUGEPAGE)
  // Below this the small pages cost little.
  constexpr std::size_t kWorthIt = std::size_t{32} << 20;
  constexpr std::size_t kMost = std::size_t{1} << 30;
  // The largest block the C library still takes from its heap.
  constexpr std::size_t kPart = std::size_t{16} << 20;
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  if (bytes < kWorthIt) return;
  if (bytes > kMost) bytes = kMost;
  // Parts of the heap, not separate mappings, and kept once freed: the
  // records taken afterwards come from the same room.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(kPart * 2));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kMost * 2 - 1));
  std::vector<void*> parts;
  for (std::size_t taken = 0; taken < bytes; taken += kPart) {
    void* part = std::malloc(kPart);
    if (part == nullptr) break;
    parts.push_back(part);
    const std::uintptr_t start = (reinterpret_cast<std::uintptr_t>(part) + kLargePage - 1) & ~(kLargePage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(part) + kPart) & ~(kLargePage - 1);
    if (end > start && madvise(reinterpret_cast<void*>(start), end - start, MADV_HUGEPAGE) == 0) {
      marked_.emplace_back(start, end);
    }
  }
  for (void* part : parts) std::free(part);
#else
  (void)bytes;
#endif
}

RecordHeapRoom::~RecordHeapRoom() {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__) && defined(MADV_NOHUGEPAGE)
  // The large pages already faulted in stay as they are.
  for (const auto& [start, end] : marked_) madvise(reinterpret_cast<void*>(start), end - start, MADV_NOHUGEPAGE);
#endif
}

}  // namespace devhost::store
