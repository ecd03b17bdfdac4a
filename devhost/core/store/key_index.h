// Where the first record with a given key lies: an open-addressing table of
// key hashes and positions, with the keys kept side by side in one text, so
// that a look-up costs one probe of a flat array (and a key compare only
// when the hash matches) however large the table grows. A bit per slot says
// whether it is taken: a key that is not there (the usual answer for
// additional fields) is mostly told by that small map alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace devhost::store {

class KeyIndex {
 public:
  // Forgets every key and makes room for about `keys` of them.
  void Reset(std::size_t keys);

  // Files `key` under `position` unless the key is filed already (the first
  // position of a key wins). Throws std::length_error past 4 GB of keys or
  // 2^32 positions.
  void Add(std::string_view key, std::size_t position);

  // The position filed under `key`, or -1.
  std::int64_t Find(std::string_view key) const;

  bool empty() const { return entries_ == 0; }

 private:
  struct Slot {
    std::uint64_t hash = 0;  // 0: empty (hashes are never 0)
    std::uint32_t key_at = 0;
    std::uint32_t key_length = 0;
    std::uint32_t position = 0;
  };

  static std::uint64_t Hash(std::string_view key);
  std::size_t SlotOf(std::uint64_t hash) const { return static_cast<std::size_t>(hash >> shift_); }
  std::string_view KeyOf(const Slot& slot) const { return {keys_.data() + slot.key_at, slot.key_length}; }
  void Grow();

  bool Taken(std::size_t at) const { return (taken_[at / 64] >> (at % 64) & 1) != 0; }

  std::vector<Slot> slots_;
  std::vector<std::uint64_t> taken_;
  std::string keys_;
  std::size_t entries_ = 0;
  int shift_ = 64;
};

}  // namespace devhost::store
