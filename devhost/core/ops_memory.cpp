// The host's heap: MemAlloc, MemRealloc, MemFree.
//
// Every block carries a small header with its size, so that a grown block's
// new bytes are zero like a fresh block's, and a pointer the host did not
// hand out is caught at MemFree instead of corrupting the heap.
// HostOptions::failing_allocation makes one chosen call of MemAlloc or
// MemRealloc fail, so that out-of-memory paths can be reached.
//
// On Linux a large block is a mapping of its own (see NewBlock).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "devhost/core/host_memory.h"
#include "devhost/core/host_state.h"
#include "devhost/core/operations.h"

#if defined(__linux__) && !defined(__SANITIZE_ADDRESS__)
#include <sys/mman.h>
#include <unistd.h>
#define DEVHOST_MAPPED_BLOCKS 1
#endif

namespace devhost {
namespace {

constexpr std::size_t kLiveMagic = 0x54524C4EU;    // "TRLN"
constexpr std::size_t kMappedMagic = 0x4D524C4EU;  // "TRLM": a live block of its own mapping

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
  if (header->magic != kLiveMagic && header->magic != kMappedMagic) {
    std::fprintf(stderr, "devhost: the plug-in passed a block the host did not allocate (%p)\n", block);
    std::abort();
  }
  return header;
}

void* DataOf(BlockHeader* header) { return reinterpret_cast<unsigned char*>(header) + sizeof(BlockHeader); }

// Marks a fresh block live and counts it.
void* Started(BlockHeader* header, std::size_t size, std::size_t magic) {
  header->size = size;
  header->magic = magic;
  ++live_blocks;
  Grew(0, size);
  return DataOf(header);
}

#if defined(DEVHOST_MAPPED_BLOCKS)
// From this size a block is a mapping of its own. Its zeros are the
// system's zero pages, faulted in small pages only where the plug-in
// writes: the document's blocks (one of a megabyte) and the categories'
// array (some 100 KB) are mostly written in their first part only. From the heap, calloc would clear
// them whole, and once the store has marked the heap for large pages
// (store/record_heap.h) the first touch of its fresh part faults in a whole
// 2 MB page, which where memory is fresh costs milliseconds (seen as 5-8 ms
// inside an export). Not under AddressSanitizer, which guards heap blocks
// only.
constexpr std::size_t kMappedFrom = std::size_t{64} << 10;

std::size_t MappedLength(std::size_t size) {
  static const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  return (sizeof(BlockHeader) + size + page - 1) / page * page;
}

BlockHeader* NewMapping(std::size_t size) {
  void* mapping = mmap(nullptr, MappedLength(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  return mapping == MAP_FAILED ? nullptr : static_cast<BlockHeader*>(mapping);
}

// A mapped block resized in place or moved by the system; null (the old
// block unchanged) when it cannot be. Bytes beyond the old size are zero:
// those in the old mapping's last page are cleared (a block shrunk before
// kept them), the pages added are new.
BlockHeader* ResizedMapping(BlockHeader* header, std::size_t size) {
  const std::size_t old_size = header->size;
  const std::size_t old_length = MappedLength(old_size);
  void* moved = mremap(header, old_length, MappedLength(size), MREMAP_MAYMOVE);
  if (moved == MAP_FAILED) return nullptr;
  auto* grown = static_cast<BlockHeader*>(moved);
  if (size > old_size) {
    const std::size_t kept = std::min(size, old_length - sizeof(BlockHeader));
    std::memset(static_cast<unsigned char*>(DataOf(grown)) + old_size, 0, kept - old_size);
  }
  return grown;
}
#endif

// A new zero-filled block of `size` bytes, or null.
void* NewBlock(std::uint64_t size) {
  if (size > SIZE_MAX - sizeof(BlockHeader)) return nullptr;
#if defined(DEVHOST_MAPPED_BLOCKS)
  if (size >= kMappedFrom) {
    BlockHeader* header = NewMapping(static_cast<std::size_t>(size));
    return header == nullptr ? nullptr : Started(header, static_cast<std::size_t>(size), kMappedMagic);
  }
#endif
  auto* header = static_cast<BlockHeader*>(std::calloc(1, sizeof(BlockHeader) + static_cast<std::size_t>(size)));
  if (header == nullptr) return nullptr;
  return Started(header, static_cast<std::size_t>(size), kLiveMagic);
}

// The block resized, its bytes kept up to the smaller size and zero beyond
// the old one; null (the old block unchanged) when memory is short.
BlockHeader* Resized(BlockHeader* header, std::size_t size) {
  const std::size_t old_size = header->size;
#if defined(DEVHOST_MAPPED_BLOCKS)
  if (header->magic == kMappedMagic) return ResizedMapping(header, size);
  if (size >= kMappedFrom) {
    BlockHeader* moved = NewMapping(size);
    if (moved == nullptr) return nullptr;
    std::memcpy(moved, header, sizeof(BlockHeader) + std::min(old_size, size));
    moved->magic = kMappedMagic;
    std::free(header);
    return moved;
  }
#endif
  auto* grown = static_cast<BlockHeader*>(std::realloc(header, sizeof(BlockHeader) + size));
  if (grown == nullptr) return nullptr;
  if (size > old_size) std::memset(static_cast<unsigned char*>(DataOf(grown)) + old_size, 0, size - old_size);
  return grown;
}

void Release(BlockHeader* header) {
#if defined(DEVHOST_MAPPED_BLOCKS)
  if (header->magic == kMappedMagic) {
    const std::size_t length = MappedLength(header->size);
    header->magic = 0;
    munmap(header, length);
    return;
  }
#endif
  header->magic = 0;
  std::free(header);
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
  const std::size_t old_size = header->size;
  devhost::BlockHeader* grown = devhost::Resized(header, size);
  if (grown == nullptr) return nullptr;
  grown->size = size;
  devhost::Grew(old_size, size);
  return devhost::DataOf(grown);
}

// A null block is ignored.
DEVHOST_OP void torlen_MemFree(void* block) {
  if (block == nullptr) return;
  devhost::BlockHeader* header = devhost::HeaderOf(block);
  --devhost::live_blocks;
  devhost::Grew(header->size, 0);
  devhost::Release(header);
}
