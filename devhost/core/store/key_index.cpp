#include "devhost/core/store/key_index.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace devhost::store {
namespace {

constexpr std::size_t kFewestSlots = 16;
// The slot is picked by the top bits of a 32-bit hash.
constexpr int kMostBits = 32;

// FNV-1a, then mixed so that the top bits (which pick the slot) depend on
// every byte.
std::uint64_t Fnv(std::uint64_t hash, std::string_view bytes) {
  for (unsigned char byte : bytes) hash = (hash ^ byte) * 0x100000001B3u;
  return hash;
}

std::uint32_t Mixed(std::uint64_t hash) {
  hash ^= hash >> 31;
  hash *= 0x9E3779B97F4A7C15u;
  return static_cast<std::uint32_t>(hash >> 32);
}

}  // namespace

KeyIndex::Hashes KeyIndex::Hash(std::string_view key) const {
  const std::size_t home = key.size() < home_bytes_ ? key.size() : home_bytes_;
  const std::uint64_t head = Fnv(0xCBF29CE484222325u, key.substr(0, home));
  const std::uint32_t home_hash = Mixed(head);
  return {home_hash, home == key.size() ? home_hash : Mixed(Fnv(head, key.substr(home)))};
}

bool KeyIndex::Holds(const Slot& slot, std::uint32_t hash, std::string_view key) const {
  if (slot.hash != hash || slot.key_length != key.size()) return false;
  if (key.empty()) return true;
  if (key.size() <= kInline) return std::memcmp(slot.head, key.data(), key.size()) == 0;
  return std::memcmp(slot.head, key.data(), kInline) == 0 &&
         std::memcmp(rest_.data() + slot.rest_at, key.data() + kInline, key.size() - kInline) == 0;
}

void KeyIndex::Reset(std::size_t keys, std::size_t home_bytes) {
  std::size_t count = kFewestSlots;
  int bits = 4;
  while (count < 2 * keys && bits < kMostBits) {
    count *= 2;
    ++bits;
  }
  slots_.assign(count, Slot{});
  taken_.assign(count / 64 + 1, 0);
  rest_.clear();
  entries_ = 0;
  // The beginning must sit in the slot for the table to grow.
  home_bytes_ = home_bytes == kWholeKey || home_bytes <= kInline ? home_bytes : kInline;
  shift_ = 32 - bits;
}

void KeyIndex::Grow() {
  if (shift_ == 0) throw std::length_error("key index full");
  std::vector<Slot> old;
  old.swap(slots_);
  std::vector<std::uint64_t> old_taken;
  old_taken.swap(taken_);
  slots_.assign(old.size() * 2, Slot{});
  taken_.assign(slots_.size() / 64 + 1, 0);
  --shift_;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t from = 0; from < old.size(); ++from) {
    if ((old_taken[from / 64] >> (from % 64) & 1) == 0) continue;
    const Slot& slot = old[from];
    std::uint32_t home = slot.hash;
    if (home_bytes_ != kWholeKey) {
      home = Hash(std::string_view(slot.head, slot.key_length < home_bytes_ ? slot.key_length : home_bytes_)).home;
    }
    std::size_t at = SlotOf(home);
    while (Taken(at)) at = (at + 1) & mask;
    slots_[at] = old[from];
    taken_[at / 64] |= std::uint64_t{1} << (at % 64);
  }
}

void KeyIndex::Add(std::string_view key, std::size_t position) {
  if (slots_.empty()) Reset(0);
  if (2 * (entries_ + 1) > slots_.size()) Grow();
  const Hashes hash = Hash(key);
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = SlotOf(hash.home);
  for (; Taken(at); at = (at + 1) & mask) {
    if (Holds(slots_[at], hash.whole, key)) return;
  }
  constexpr std::size_t kLargest = std::numeric_limits<std::uint32_t>::max();
  const std::size_t rest = key.size() > kInline ? key.size() - kInline : 0;
  if (rest_.size() + rest > kLargest || key.size() > kLargest || position > kLargest) {
    throw std::length_error("key index full");
  }
  Slot& slot = slots_[at];
  slot.hash = hash.whole;
  slot.position = static_cast<std::uint32_t>(position);
  slot.key_length = static_cast<std::uint32_t>(key.size());
  slot.rest_at = static_cast<std::uint32_t>(rest_.size());
  if (!key.empty()) std::memcpy(slot.head, key.data(), key.size() - rest);
  if (rest != 0) rest_.append(key.substr(kInline));
  taken_[at / 64] |= std::uint64_t{1} << (at % 64);
  ++entries_;
}

std::int64_t KeyIndex::Find(std::string_view key) const {
  if (entries_ == 0) return -1;
  const Hashes hash = Hash(key);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = SlotOf(hash.home); Taken(at); at = (at + 1) & mask) {
    if (Holds(slots_[at], hash.whole, key)) return static_cast<std::int64_t>(slots_[at].position);
  }
  return -1;
}

}  // namespace devhost::store
