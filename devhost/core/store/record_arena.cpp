#include "devhost/core/store/record_arena.h"

#include <algorithm>

namespace devhost::store {
namespace {

// 256 KB: a few per warehouse, and room for the largest record (65535
// bytes packed into at most 8,320 words).
constexpr std::size_t kChunkWords = std::size_t{32} << 10;

}  // namespace

std::uint64_t* RecordArena::Take(std::size_t lane, std::size_t words) {
  if (lane >= lanes_.size()) lanes_.resize(lane + 1);
  Lane& taken = lanes_[lane];
  if (taken.left < words) {
    const std::size_t size = std::max(kChunkWords, words);
    chunks_.emplace_back(new std::uint64_t[size]);
    taken.next = chunks_.back().get();
    taken.left = size;
  }
  std::uint64_t* room = taken.next;
  taken.next += words;
  taken.left -= words;
  return room;
}

}  // namespace devhost::store
