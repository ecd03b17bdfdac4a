// The host's heap, and the option that makes a chosen allocation fail.
#include "devhost/core/host_memory.h"

#include <gtest/gtest.h>

#include <cstring>

#include "devhost/core/host_state.h"
#include "frame/host_api.h"

namespace {

namespace host = shoplink::host;

// A size of zero gives true, since there is no byte to object to.
bool AllZero(const void* block, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(block);
  for (std::size_t i = 0; i < size; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

TEST(HostMemory, BlocksAreZeroFilledAndFreed) {
  // Counts are compared with this starting value, because blocks from elsewhere may be live
  // already.
  std::size_t live = devhost::LiveBlockCount();
  void* block = host::MemAlloc(10, 100);
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(AllZero(block, 1000));
  EXPECT_EQ(devhost::LiveBlockCount(), live + 1);
  host::MemFree(block);
  EXPECT_EQ(devhost::LiveBlockCount(), live);
  host::MemFree(nullptr);

  // A count of zero still gives a real block that has to be freed; null is thus left to mean
  // failure.
  void* empty = host::MemAlloc(0, 16);
  EXPECT_NE(empty, nullptr);
  host::MemFree(empty);
}

TEST(HostMemory, LiveBytesFollowTheBlocksAndThePeakStays) {
  // Brings the peak down to the bytes live now, so that an earlier, higher peak cannot hide this
  // test's own.
  devhost::ResetHostMemoryPeak();
  const std::size_t live = devhost::LiveBlockBytes();
  void* block = host::MemAlloc(1, 1000);
  EXPECT_EQ(devhost::LiveBlockBytes(), live + 1000);
  block = host::MemRealloc(block, 3000);
  EXPECT_EQ(devhost::LiveBlockBytes(), live + 3000);
  block = host::MemRealloc(block, 500);
  EXPECT_EQ(devhost::LiveBlockBytes(), live + 500);
  host::MemFree(block);
  EXPECT_EQ(devhost::LiveBlockBytes(), live);
  // The peak is the largest size the block reached, 3000. The old 1000 bytes are not added to it
  // while the block grows.
  EXPECT_EQ(devhost::PeakBlockBytes(), live + 3000);
  devhost::ResetHostMemoryPeak();
  EXPECT_EQ(devhost::PeakBlockBytes(), live);
}

TEST(HostMemory, ACountTimesSizeBeyond32BitsIsRefused) {
  // The product is exactly 2^32, which would wrap to 0 in 32 bits and pass for a tiny request. The
  // next one would wrap to 0xFFFFFFFE.
  EXPECT_EQ(host::MemAlloc(0x10000, 0x10000), nullptr);
  EXPECT_EQ(host::MemAlloc(0xFFFFFFFFu, 2), nullptr);
}

TEST(HostMemory, ReallocAllocatesGrowsWithZerosAndShrinks) {
  char* block = static_cast<char*>(host::MemRealloc(nullptr, 4));
  ASSERT_NE(block, nullptr);
  EXPECT_TRUE(AllZero(block, 4));
  // Four bytes include the terminator, so the zeros checked after growing begin at offset 4.
  std::memcpy(block, "abc", 4);
  block = static_cast<char*>(host::MemRealloc(block, 4000));
  ASSERT_NE(block, nullptr);
  EXPECT_STREQ(block, "abc");
  EXPECT_TRUE(AllZero(block + 4, 3996));
  block = static_cast<char*>(host::MemRealloc(block, 2));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::memcmp(block, "ab", 2), 0);
  host::MemFree(block);
}

// Large blocks are held apart from the small ones (a mapping of their own
// on Linux): the same zeros and kept bytes, across that line both ways, and
// no old byte back when a shrunk block grows again.
TEST(HostMemory, LargeBlocksKeepTheirBytesAndGrowWithZeros) {
  const std::size_t live = devhost::LiveBlockBytes();
  auto* block = static_cast<unsigned char*>(host::MemAlloc(1, 100));
  ASSERT_NE(block, nullptr);
  std::memset(block, 0xAB, 100);
  block = static_cast<unsigned char*>(host::MemRealloc(block, 1 << 20));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[0], 0xAB);
  EXPECT_EQ(block[99], 0xAB);
  EXPECT_TRUE(AllZero(block + 100, (1 << 20) - 100));
  std::memset(block, 0xCD, 1 << 20);
  block = static_cast<unsigned char*>(host::MemRealloc(block, 300001));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[300000], 0xCD);
  block = static_cast<unsigned char*>(host::MemRealloc(block, 700000));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[300000], 0xCD);
  EXPECT_TRUE(AllZero(block + 300001, 700000 - 300001));
  block = static_cast<unsigned char*>(host::MemRealloc(block, 50));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block[49], 0xCD);
  EXPECT_EQ(devhost::LiveBlockBytes(), live + 50);
  host::MemFree(block);

  void* fresh = host::MemAlloc(3, 100000);
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(AllZero(fresh, 300000));
  EXPECT_EQ(devhost::LiveBlockBytes(), live + 300000);
  host::MemFree(fresh);
  EXPECT_EQ(devhost::LiveBlockBytes(), live);
}

TEST(HostMemory, TheChosenAllocationFailsAndOnlyThatOne) {
  long before = devhost::AllocationCount();
  void* first = nullptr;
  void* third = nullptr;
  {
    devhost::ScopedFailingAllocation failing(2);  // the second from now
    first = host::MemAlloc(1, 8);
    EXPECT_NE(first, nullptr);
    EXPECT_EQ(host::MemAlloc(1, 8), nullptr);
    third = host::MemAlloc(1, 8);
    EXPECT_NE(third, nullptr);
  }
  // The failed call is counted as well: three calls, three more.
  EXPECT_EQ(devhost::AllocationCount(), before + 3);
  // Leaving the scope switches the failure off, so it cannot reach a later test.
  EXPECT_EQ(devhost::Options().failing_allocation, 0);
  host::MemFree(first);
  host::MemFree(third);
}

TEST(HostMemory, AFailedReallocKeepsTheOldBlock) {
  char* block = static_cast<char*>(host::MemAlloc(1, 8));
  ASSERT_NE(block, nullptr);
  std::memcpy(block, "keep me", 8);
  {
    devhost::ScopedFailingAllocation failing;
    EXPECT_EQ(host::MemRealloc(block, 1 << 20), nullptr);
  }
  EXPECT_STREQ(block, "keep me");
  host::MemFree(block);
}

TEST(HostMemory, TheOptionCountsMemAllocAndMemReallocAlike) {
  // Set as the command line sets it: an absolute call number.
  devhost::Options().failing_allocation = devhost::AllocationCount() + 2;
  void* block = host::MemAlloc(1, 8);
  EXPECT_NE(block, nullptr);
  // The result is not stored in block: the old block is still live and has to be freed through it.
  EXPECT_EQ(host::MemRealloc(block, 64), nullptr);
  devhost::Options().failing_allocation = 0;
  host::MemFree(block);
}

}  // namespace
