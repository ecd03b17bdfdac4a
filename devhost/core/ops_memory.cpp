// The host's heap: MemAlloc, MemRealloc, MemFree.
//
// Every block carries a small header with its size, so that a grown block's
// new bytes are zero like a fresh block's, and a pointer the host did not
// hand out is caught at MemFree instead of corrupting the heap.
// HostOptions::failing_allocation makes one chosen call of MemAlloc or
// MemRealloc fail, so that out-of-memory paths can be reached.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "devhost/core/host_memory.h"
#include "devhost/core/host_state.h"
#include "devhost/core/operations.h"

namespace devhost {
namespace {

constexpr std::size_t kLiveMagic = 0x54524C4EU;  // "TRLN"

struct alignas(std::max_align_t) BlockHeader {
  std::size_t size;
  std::size_t magic;
};

long allocation_count = 0;
std::size_t live_blocks = 0;
std::size_t live_bytes = 0;
std::size_t peak_bytes = 0;

void Grew(std::size_t before, std::size_t after) {
  live_bytes = live_bytes - before + after;
  if (live_bytes > peak_bytes) peak_bytes = live_bytes;
}

// Counts the call; false when this is the one that must fail.
bool AllocationAllowed() {
  ++allocation_count;
  long failing = Options().failing_allocation;
  return failing == 0 || allocation_count != failing;
}

BlockHeader* HeaderOf(void* block) {
  auto* header = reinterpret_cast<BlockHeader*>(static_cast<unsigned char*>(block) - sizeof(BlockHeader));
  if (header->magic != kLiveMagic) {
    std::fprintf(stderr, "devhost: the plug-in passed a block the host did not allocate (%p)\n", block);
    std::abort();
  }
  return header;
}

void* DataOf(BlockHeader* header) { return reinterpret_cast<unsigned char*>(header) + sizeof(BlockHeader); }

// A new zero-filled block of `size` bytes, or null.
void* NewBlock(std::uint64_t size) {
  if (size > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
  auto* header = static_cast<BlockHeader*>(std::calloc(1, sizeof(BlockHeader) + static_cast<std::size_t>(size)));
  if (header == nullptr) return nullptr;
  header->size = static_cast<std::size_t>(size);
  header->magic = kLiveMagic;
  ++live_blocks;
  Grew(0, header->size);
  return DataOf(header);
}

}  // namespace

long AllocationCount() { return allocation_count; }

std::size_t LiveBlockCount() { return live_blocks; }

std::size_t LiveBlockBytes() { return live_bytes; }

std::size_t PeakBlockBytes() { return peak_bytes; }

void ResetHostMemoryPeak() { peak_bytes = live_bytes; }

ScopedFailingAllocation::ScopedFailingAllocation(long k) : previous_(Options().failing_allocation) {
  Options().failing_allocation = allocation_count + k;
}

ScopedFailingAllocation::~ScopedFailingAllocation() { Options().failing_allocation = previous_; }

}  // namespace devhost

// count × size zero-filled bytes; null when the product overflows 32 bits,
// when memory is short, or when this is the failing allocation. A zero size
// gives a valid empty block.
DEVHOST_OP void* torlen_MemAlloc(u32 count, u32 size) {
  if (!devhost::AllocationAllowed()) return nullptr;
  std::uint64_t total = static_cast<std::uint64_t>(count) * size;
  if (total > UINT32_MAX) return nullptr;
  return devhost::NewBlock(total);
}

// A null block allocates. On failure the old block stays as it was and
// stays the caller's. Bytes beyond the old size are zero.
DEVHOST_OP void* torlen_MemRealloc(void* block, u32 size) {
  if (!devhost::AllocationAllowed()) return nullptr;
  if (block == nullptr) return devhost::NewBlock(size);
  devhost::BlockHeader* header = devhost::HeaderOf(block);
  std::size_t old_size = header->size;
  auto* grown = static_cast<devhost::BlockHeader*>(std::realloc(header, sizeof(devhost::BlockHeader) + size));
  if (grown == nullptr) return nullptr;
  if (size > old_size) std::memset(static_cast<unsigned char*>(devhost::DataOf(grown)) + old_size, 0, size - old_size);
  grown->size = size;
  devhost::Grew(old_size, size);
  return devhost::DataOf(grown);
}

// A null block is ignored.
DEVHOST_OP void torlen_MemFree(void* block) {
  if (block == nullptr) return;
  devhost::BlockHeader* header = devhost::HeaderOf(block);
  header->magic = 0;
  --devhost::live_blocks;
  devhost::Grew(header->size, 0);
  std::free(header);
}
