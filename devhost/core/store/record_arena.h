// Room for stored records' words, taken in large chunks and handed out one
// after another in lanes: the records given the same lane lie side by side
// in memory, in the order they were packed. The store packs each
// warehouse's products into a lane of their own, so that a scan of one
// warehouse reads its records in a run instead of one in every few.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace devhost::store {

class RecordArena {
 public:
  RecordArena() = default;
  RecordArena(const RecordArena&) = delete;
  RecordArena& operator=(const RecordArena&) = delete;

  // Room for `words` words in lane `lane`, valid as long as the arena.
  std::uint64_t* Take(std::size_t lane, std::size_t words);

 private:
  struct Lane {
    std::uint64_t* next = nullptr;
    std::size_t left = 0;
  };
  std::vector<Lane> lanes_;
  std::vector<std::unique_ptr<std::uint64_t[]>> chunks_;
};

}  // namespace devhost::store
