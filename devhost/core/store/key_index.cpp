/*
 * Maps byte-string keys to record positions in an open-addressing table with linear probing. Add
 * and Find both hash a key in two stages: the hash of its beginning picks the first slot, and the
 * hash of the whole key is compared along the run of taken slots from there. Slots, taken bits and
 * marks are parallel arrays that Reset, Grow and Add change together. A search for an absent key
 * stops at the first free slot, so Add keeps the table at most half full.
 */
#include "devhost/core/store/key_index.h"

#include <cstring>
#include <limits>
#include <stdexcept>

namespace devhost::store {
namespace {

constexpr std::size_t kFewestSlots = 16;
// The slot is picked by the top bits of a 32-bit hash.
constexpr int kMostBits = 32;

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15u;

std::uint64_t Step(std::uint64_t hash, std::uint64_t word) {
  hash = (hash ^ word) * kMultiplier;
  return hash ^ (hash >> 29);
}

// The bytes folded into the hash eight at a time (the last eight may
// overlap the eight before): the keys are a few words long.
std::uint64_t Folded(std::uint64_t hash, std::string_view bytes) {
  const char* at = bytes.data();
  std::size_t size = bytes.size();
  hash = Step(hash, size);
  if (size >= 8) {
    std::uint64_t word;
    // Stops with 1 to 8 bytes left, which the word ending at the key's last byte covers: 12 bytes
    // are read as the words at 0 and 4.
    for (; size > 8; at += 8, size -= 8) {
      std::memcpy(&word, at, sizeof word);
      hash = Step(hash, word);
    }
    std::memcpy(&word, at + size - 8, sizeof word);
    return Step(hash, word);
  }
  // Fewer than eight: two four-byte halves that may overlap, or for fewer
  // than four the first, middle and last bytes (the length is in the hash).
  std::uint64_t word = 0;
  if (size >= 4) {
    std::uint32_t low, high;
    std::memcpy(&low, at, sizeof low);
    std::memcpy(&high, at + size - 4, sizeof high);
    word = std::uint64_t{high} << 32 | low;
  } else if (size > 0) {
    word = std::uint64_t{static_cast<unsigned char>(at[0])} << 16 |
           std::uint64_t{static_cast<unsigned char>(at[size / 2])} << 8 | static_cast<unsigned char>(at[size - 1]);
  }
  return Step(hash, word);
}

// Mixed so that the top bits (which pick the slot) depend on every byte.
std::uint32_t Mixed(std::uint64_t hash) {
  hash ^= hash >> 31;
  hash *= kMultiplier;
  return static_cast<std::uint32_t>(hash >> 32);
}

}  // namespace

// The remainder is hashed on from the beginning's unmixed state. A key no longer than home_bytes_
// has one hash for both uses.
KeyIndex::Hashes KeyIndex::Hash(std::string_view key) const {
  const std::size_t home = key.size() < home_bytes_ ? key.size() : home_bytes_;
  const std::uint64_t head = Folded(0xCBF29CE484222325u, key.substr(0, home));
  const std::uint32_t home_hash = Mixed(head);
  return {home_hash, home == key.size() ? home_hash : Mixed(Folded(head, key.substr(home)))};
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
  // Room for twice the keys: 100 keys give 256 slots, 8 bits and a shift_ of 24.
  while (count < 2 * keys && bits < kMostBits) {
    count *= 2;
    ++bits;
  }
  slots_.assign(count, Slot{});
  taken_.assign(count / 64 + 1, 0);
  marks_.assign(count, 0);
  rest_.clear();
  entries_ = 0;
  // The beginning must sit in the slot for the table to grow.
  home_bytes_ = home_bytes == kWholeKey || home_bytes <= kInline ? home_bytes : kInline;
  shift_ = 32 - bits;
}

void KeyIndex::Grow() {
  // At shift_ 0 all 32 bits of the hash pick the slot already, and there is no further bit to
  // double with.
  if (shift_ == 0) throw std::length_error("key index full");
  std::vector<Slot> old;
  old.swap(slots_);
  std::vector<std::uint8_t> old_marks;
  old_marks.swap(marks_);
  slots_.assign(old.size() * 2, Slot{});
  taken_.assign(slots_.size() / 64 + 1, 0);
  marks_.assign(slots_.size(), 0);
  --shift_;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t from = 0; from < old.size(); ++from) {
    if (old_marks[from] == 0) continue;
    const Slot& slot = old[from];
    // For whole-key filing the stored hash is the home hash. Otherwise it is worked out again from
    // slot.head, which holds the whole beginning because Reset caps home_bytes_ at kInline.
    std::uint32_t home = slot.hash;
    if (home_bytes_ != kWholeKey) {
      home = Hash(std::string_view(slot.head, slot.key_length < home_bytes_ ? slot.key_length : home_bytes_)).home;
    }
    // The old keys are distinct, so the first free slot will do without comparing keys.
    std::size_t at = SlotOf(home);
    while (marks_[at] != 0) at = (at + 1) & mask;
    slots_[at] = old[from];
    marks_[at] = old_marks[from];
    taken_[at / 64] |= std::uint64_t{1} << (at % 64);
  }
}

void KeyIndex::Add(std::string_view key, std::size_t position) {
  if (slots_.empty()) Reset(0);
  // Must come before SlotOf and the mask, which Grow changes. Of 16 slots 8 may be taken; the
  // ninth key doubles them.
  if (2 * (entries_ + 1) > slots_.size()) Grow();
  const Hashes hash = Hash(key);
  const std::size_t mask = slots_.size() - 1;
  const std::uint8_t mark = MarkOf(hash.whole);
  std::size_t at = SlotOf(hash.home);
  for (; marks_[at] != 0; at = (at + 1) & mask) {
    if (marks_[at] == mark && Holds(slots_[at], hash.whole, key)) return;
  }
  constexpr std::size_t kLargest = std::numeric_limits<std::uint32_t>::max();
  const std::size_t rest = key.size() > kInline ? key.size() - kInline : 0;
  // Tested before the slot is written, so a throw leaves no half-filed key.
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
  marks_[at] = mark;
  taken_[at / 64] |= std::uint64_t{1} << (at % 64);
  ++entries_;
}

std::int64_t KeyIndex::Find(std::string_view key) const {
  // Also covers a table never Reset, which has no slots to probe.
  if (entries_ == 0) return -1;
  const Hashes hash = Hash(key);
  const std::size_t mask = slots_.size() - 1;
  const std::uint8_t mark = MarkOf(hash.whole);
  const std::uint8_t* marks = marks_.data();
  for (std::size_t at = SlotOf(hash.home); Taken(at); at = (at + 1) & mask) {
    if (marks[at] == mark && Holds(slots_[at], hash.whole, key)) return static_cast<std::int64_t>(slots_[at].position);
  }
  return -1;
}

}  // namespace devhost::store
