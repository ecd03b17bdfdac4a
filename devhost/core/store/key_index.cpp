/*
 * Maps key texts to positions by open addressing in a power-of-two slot array. Add appends a new
 * key's text to keys_ and stores its full hash in the slot, so a differing hash rules a slot out
 * without reading the text. At most half the slots are filled, so the probes in Add and Find reach
 * a free one.
 */
#include "devhost/core/store/key_index.h"

#include <limits>
#include <stdexcept>

namespace devhost::store {
namespace {

constexpr std::size_t kFewestSlots = 16;

}  // namespace

std::uint64_t KeyIndex::Hash(std::string_view key) {
  // FNV-1a, then mixed so that the top bits (which pick the slot) depend on
  // every byte.
  std::uint64_t hash = 0xCBF29CE484222325u;
  for (unsigned char byte : key) hash = (hash ^ byte) * 0x100000001B3u;
  hash ^= hash >> 31;
  hash *= 0x9E3779B97F4A7C15u;
  // Hash 0 marks a free slot, so no key may hash to it.
  return hash == 0 ? 1 : hash;
}

void KeyIndex::Reset(std::size_t keys) {
  std::size_t count = kFewestSlots;
  int bits = 4;
  // For 100 keys, 16 doubles to 256 slots, giving 8 bits and a shift_ of 56.
  while (count < 2 * keys) {
    count *= 2;
    ++bits;
  }
  slots_.assign(count, Slot{});
  taken_.assign(count / 64 + 1, 0);
  keys_.clear();
  entries_ = 0;
  shift_ = 64 - bits;
}

void KeyIndex::Grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.assign(old.size() * 2, Slot{});
  taken_.assign(slots_.size() / 64 + 1, 0);
  // Twice the slots take one more top bit of the hash; this must be set before SlotOf places the
  // old entries.
  --shift_;
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.hash == 0) continue;
    std::size_t at = SlotOf(slot.hash);
    while (slots_[at].hash != 0) at = (at + 1) & mask;
    slots_[at] = slot;
    taken_[at / 64] |= std::uint64_t{1} << (at % 64);
  }
}

void KeyIndex::Add(std::string_view key, std::size_t position) {
  if (slots_.empty()) Reset(0);
  if (2 * (entries_ + 1) > slots_.size()) Grow();
  const std::uint64_t hash = Hash(key);
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = SlotOf(hash);
  for (; slots_[at].hash != 0; at = (at + 1) & mask) {
    // A key added again keeps its first position.
    if (slots_[at].hash == hash && KeyOf(slots_[at]) == key) return;
  }
  constexpr std::size_t kLargest = std::numeric_limits<std::uint32_t>::max();
  // Checked before the slot is written, since text offsets and positions are stored in 32 bits.
  if (keys_.size() + key.size() > kLargest || position > kLargest) throw std::length_error("key index full");
  Slot& slot = slots_[at];
  slot.hash = hash;
  slot.key_at = static_cast<std::uint32_t>(keys_.size());
  slot.key_length = static_cast<std::uint32_t>(key.size());
  slot.position = static_cast<std::uint32_t>(position);
  taken_[at / 64] |= std::uint64_t{1} << (at % 64);
  keys_.append(key);
  ++entries_;
}

std::int64_t KeyIndex::Find(std::string_view key) const {
  // Also covers an index without slots, where the mask would wrap around.
  if (entries_ == 0) return -1;
  const std::uint64_t hash = Hash(key);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = SlotOf(hash); Taken(at); at = (at + 1) & mask) {
    if (slots_[at].hash == hash && KeyOf(slots_[at]) == key) return static_cast<std::int64_t>(slots_[at].position);
  }
  return -1;
}

}  // namespace devhost::store
