// Where the first record with a given key lies: an open-addressing table of
// key hashes and positions, so that a look-up costs one probe of a flat
// array however large the table grows. The first bytes of every key sit in
// its slot, and a slot never straddles a cache line, so that finding a short
// key (all the keys the host looks up are short) reads one line; only the
// rest of a longer key is kept apart, in one text. A bit per slot says
// whether it is taken: a key that is not there (the usual answer for
// additional fields) is mostly told by that small map alone, which stays in
// the cache where the slots of a large table do not. A byte per slot holds a
// few bits of its key's hash, 64 slots to a line: a probe reads only the
// slots whose bits agree. Keys may be
// filed by their beginning alone, so that keys looked up one after another
// (the fields of one owner) lie side by side and share their lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace devhost::store {

class KeyIndex {
 public:
  static constexpr std::size_t kWholeKey = static_cast<std::size_t>(-1);

  // Forgets every key and makes room for about `keys` of them. Keys that
  // share their first `home_bytes` bytes (at most 16) are filed side by side.
  void Reset(std::size_t keys, std::size_t home_bytes = kWholeKey);

  // Files `key` under `position` unless the key is filed already (the first
  // position of a key wins). Throws std::length_error past 4 GB of keys,
  // 2^31 keys or 2^32 positions.
  void Add(std::string_view key, std::size_t position);

  // The position filed under `key`, or -1.
  std::int64_t Find(std::string_view key) const;

  bool empty() const { return entries_ == 0; }

 private:
  static constexpr std::size_t kInline = 16;

  // 32 bytes, aligned so that two share a line and none is split.
  struct alignas(32) Slot {
    std::uint32_t hash = 0;  // the top half of the whole key's hash
    std::uint32_t position = 0;
    std::uint32_t key_length = 0;
    std::uint32_t rest_at = 0;  // where the bytes past the first kInline lie in rest_
    char head[kInline] = {};
  };

  struct Hashes {
    std::uint32_t home;   // of the first home_bytes_ bytes: picks the slot
    std::uint32_t whole;  // of the whole key: tells keys of one home apart
  };
  Hashes Hash(std::string_view key) const;
  std::size_t SlotOf(std::uint32_t hash) const { return static_cast<std::size_t>(hash >> shift_); }
  bool Holds(const Slot& slot, std::uint32_t hash, std::string_view key) const;
  void Grow();

  // A taken slot's mark: never 0, which marks a free one.
  static std::uint8_t MarkOf(std::uint32_t whole_hash) { return static_cast<std::uint8_t>(whole_hash | 0x80u); }

  bool Taken(std::size_t at) const { return (taken_[at / 64] >> (at % 64) & 1) != 0; }

  std::vector<Slot> slots_;
  std::vector<std::uint64_t> taken_;
  std::vector<std::uint8_t> marks_;  // by slot: 0 free, else MarkOf its hash
  std::string rest_;
  std::size_t entries_ = 0;
  std::size_t home_bytes_ = kWholeKey;
  int shift_ = 32;
};

}  // namespace devhost::store
