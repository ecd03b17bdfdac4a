// One record of the store, held compactly.
//
// A host record is mostly zeros (a generated product uses about 200 of its
// 1024 bytes), so the record keeps only its non-zero 8-byte words, behind a
// bitmap of which words they are. Reading it whole zero-fills the buffer and
// writes those words; a field is found through the bitmap without reading
// the rest. Every byte read back is the byte given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "devhost/core/store/record_arena.h"

namespace devhost::store {

// Frees the words a record holds itself, not those in an arena.
struct HeldWords {
  bool own = true;
  void operator()(std::uint64_t* words) const {
    if (own) delete[] words;
  }
};

class StoredRecord {
 public:
  StoredRecord() = default;
  // A copy of the `size` bytes at `bytes` (a host record: at most 65535;
  // std::length_error for more).
  StoredRecord(const unsigned char* bytes, std::size_t size);
  // The same, its words held in lane `lane` of `arena`, which must outlive
  // the record. A copy, and the record once assigned anew, hold their own.
  StoredRecord(const unsigned char* bytes, std::size_t size, RecordArena* arena, std::size_t lane);
  StoredRecord(const StoredRecord& other);
  StoredRecord& operator=(const StoredRecord& other);
  StoredRecord(StoredRecord&& other) noexcept = default;
  StoredRecord& operator=(StoredRecord&& other) noexcept = default;

  // The record's size in bytes: the table's record size (0 for an empty
  // StoredRecord).
  std::size_t size() const { return size_; }

  // Writes the whole record, size() bytes, to `out`.
  void CopyTo(unsigned char* out) const;

  // The value of `sizeof(T)` bytes at `offset`, which lie within the record.
  template <typename T>
  T Get(std::size_t offset) const {
    T value;
    Read(offset, &value, sizeof value);
    return value;
  }

  // The text at `offset`: up to its first NUL, at most `width` bytes (and
  // never past the record's end).
  std::string Text(std::size_t offset, std::size_t width) const;

  // `count` bytes from `offset` (within the record) to `out`.
  void Read(std::size_t offset, void* out, std::size_t count) const;

  // Replaces the record with a copy of the `size` bytes at `bytes` (as the
  // constructor).
  void Assign(const unsigned char* bytes, std::size_t size);

  // Starts bringing the record into the processor's cache, for a scan that
  // reads it next.
  void Prefetch() const {
    const char* start = reinterpret_cast<const char*>(words_.get());
    const char* end = start + HeldBytes();
    // From the line the words start in: they need not start at a line's
    // beginning, and then end in one more line.
    const char* at = start - reinterpret_cast<std::uintptr_t>(start) % 64;
    for (; at < end; at += 64) __builtin_prefetch(at);
  }

  // True when both records hold the same bytes (sub-number and line aside).
  bool SameBytes(const StoredRecord& other) const;

  std::int16_t sub_number = 0;  // the warehouse of a product; else 0
  int line = 0;                 // of its header in the file; 0 when made by the host

 private:
  std::size_t BitmapWords() const { return (size_ + 511) / 512; }
  // The bytes held besides the StoredRecord itself.
  std::size_t HeldBytes() const { return (BitmapWords() + count_) * sizeof(std::uint64_t); }
  // The record's word `index` (its last may be partial; the rest then 0).
  std::uint64_t Word(std::size_t index) const;

  void Pack(const unsigned char* bytes, std::size_t size, RecordArena* arena, std::size_t lane);

  // The bitmap (bit i: word i is not zero), then the non-zero words in order.
  std::unique_ptr<std::uint64_t[], HeldWords> words_;
  std::uint32_t size_ = 0;
  std::uint32_t count_ = 0;  // non-zero words
};

}  // namespace devhost::store
