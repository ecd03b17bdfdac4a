#include "devhost/core/store/stored_record.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace devhost::store {
namespace {

constexpr std::size_t kWord = sizeof(std::uint64_t);
constexpr std::size_t kLargestRecord = 65535;

// Goes through memcpy because the host's bytes need not be aligned for a 64-bit load.
std::uint64_t LoadWord(const unsigned char* bytes, std::size_t index) {
  std::uint64_t word;
  std::memcpy(&word, bytes + index * kWord, kWord);
  return word;
}

// The set bits of a word. Not std::popcount: without a POPCNT instruction
// in the build's baseline that becomes a library call per word.
std::size_t Ones(std::uint64_t x) {
  // Sums bits in pairs, then fours, then bytes; the multiplication adds the byte counts into the
  // top byte. 0xFF becomes 0xAA, 0x44, then 0x08, giving 8.
  x = x - ((x >> 1) & 0x5555555555555555u);
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return static_cast<std::size_t>((x * 0x0101010101010101u) >> 56);
}

// The place of the lowest set bit of a word that is not 0. On x86-64 as
// one instruction whose result is already an index (the builtin widens an
// int and breaks a false dependency first: two more a word).
inline std::size_t LowestOne(std::uint64_t mask) {
#if defined(__x86_64__)
  std::uint64_t place;
  asm("bsfq %1, %0" : "=r"(place) : "rm"(mask) : "cc");
  return place;
#else
  return static_cast<std::size_t>(__builtin_ctzll(mask));
#endif
}

// The partial last word of a record of `size` bytes, padded with zeros.
std::uint64_t LoadLastWord(const unsigned char* bytes, std::size_t size) {
  std::uint64_t word = 0;
  // For 20 bytes this copies the 4 bytes from offset 16. The zero padding keeps equal records
  // equal word for word, as SameBytes needs.
  std::memcpy(&word, bytes + size / kWord * kWord, size % kWord);
  return word;
}

}  // namespace

StoredRecord::StoredRecord(const unsigned char* bytes, std::size_t size) { Assign(bytes, size); }

StoredRecord::StoredRecord(const unsigned char* bytes, std::size_t size, RecordArena* arena, std::size_t lane) {
  Pack(bytes, size, arena, lane);
}

StoredRecord::StoredRecord(const StoredRecord& other)
    : sub_number(other.sub_number), line(other.line), size_(other.size_), count_(other.count_) {
  if (other.words_) {
    const std::size_t words = BitmapWords() + count_;
    words_ = {new std::uint64_t[words], HeldWords{}};
    std::memcpy(words_.get(), other.words_.get(), words * kWord);
  }
}

StoredRecord& StoredRecord::operator=(const StoredRecord& other) {
  // The copy is made in full before it is moved in, so a failed allocation leaves this record as
  // it was.
  if (this != &other) *this = StoredRecord(other);
  return *this;
}

void StoredRecord::Assign(const unsigned char* bytes, std::size_t size) { Pack(bytes, size, nullptr, 0); }

void StoredRecord::Pack(const unsigned char* bytes, std::size_t size, RecordArena* arena, std::size_t lane) {
  if (size > kLargestRecord) throw std::length_error("a host record holds at most 65535 bytes");
  const std::size_t full = size / kWord;
  const std::size_t words = (size + kWord - 1) / kWord;
  const std::size_t bitmap = (size + 511) / 512;
  // First the bitmap alone, then the words it names: a store per word at a
  // position that depends on the words before would chain them all.
  std::uint64_t masks[(kLargestRecord + 511) / 512];
  std::size_t count = 0;
  for (std::size_t b = 0; b < bitmap; ++b) {
    std::uint64_t mask = 0;
    const std::size_t first = b * 64;
    const std::size_t last = std::min(first + 64, full);
    std::size_t i = first;
    // Most of a record is zero: eight words at once while they are.
    for (; i + 8 <= last; i += 8) {
      std::uint64_t any = 0;
      for (std::size_t k = 0; k < 8; ++k) any |= LoadWord(bytes, i + k);
      if (any == 0) continue;
      std::uint64_t group = 0;
      for (std::size_t k = 0; k < 8; ++k) group |= std::uint64_t{LoadWord(bytes, i + k) != 0} << k;
      mask |= group << (i - first);
    }
    for (; i < last; ++i) mask |= std::uint64_t{LoadWord(bytes, i) != 0} << (i - first);
    if (full < words && full < first + 64) mask |= std::uint64_t{LoadLastWord(bytes, size) != 0} << (full - first);
    masks[b] = mask;
    count += Ones(mask);
  }
  size_ = static_cast<std::uint32_t>(size);
  count_ = static_cast<std::uint32_t>(count);
  if (bitmap == 0) {
    words_.reset();
    return;
  }
  if (arena != nullptr) {
    words_ = {arena->Take(lane, bitmap + count), HeldWords{false}};
  } else {
    words_ = {new std::uint64_t[bitmap + count], HeldWords{}};
  }
  std::uint64_t* data = words_.get() + bitmap;
  for (std::size_t b = 0; b < bitmap; ++b) {
    words_[b] = masks[b];
    for (std::uint64_t mask = masks[b]; mask != 0; mask &= mask - 1) {
      const std::size_t index = b * 64 + static_cast<std::size_t>(std::countr_zero(mask));
      *data++ = index < full ? LoadWord(bytes, index) : LoadLastWord(bytes, size);
    }
  }
}

void StoredRecord::CopyTo(unsigned char* out) const {
  if (size_ == 0) return;
  std::memset(out, 0, size_);
  const std::uint64_t* bits = words_.get();
  const std::size_t bitmap = BitmapWords();
  const std::uint64_t* data = bits + bitmap;
  const std::size_t full = size_ / kWord;
  // Only the last word can be partial: it is left out of the loop, so that
  // every word there is a single store.
  const std::size_t tail = size_ % kWord;
  const std::uint64_t partial_bit = tail != 0 ? std::uint64_t{1} << (full % 64) : 0;
  for (std::size_t b = 0; b < bitmap; ++b) {
    unsigned char* at = out + b * 64 * kWord;
    std::uint64_t mask = b + 1 < bitmap ? bits[b] : bits[b] & ~partial_bit;
    // Two words a round: a set bit's place is its count of trailing zeros.
    while (mask != 0) {
      const std::size_t first = LowestOne(mask);
      mask &= mask - 1;
      std::memcpy(at + first * kWord, data, kWord);
      if (mask == 0) {
        ++data;
        break;
      }
      const std::size_t second = LowestOne(mask);
      mask &= mask - 1;
      std::memcpy(at + second * kWord, data + 1, kWord);
      data += 2;
    }
  }
  if ((bits[bitmap - 1] & partial_bit) != 0) std::memcpy(out + full * kWord, data, tail);
}

std::uint64_t StoredRecord::Word(std::size_t index) const {
  const std::uint64_t* bits = words_.get();
  const std::size_t b = index / 64;
  const std::uint64_t bit = std::uint64_t{1} << (index % 64);
  if ((bits[b] & bit) == 0) return 0;
  // The position is the number of set bits before this one. For index 70 with bits[1] = 0x48 and
  // five bits set in bits[0], it is 1 + 5 = 6.
  std::size_t rank = Ones(bits[b] & (bit - 1));
  for (std::size_t i = 0; i < b; ++i) rank += Ones(bits[i]);
  return bits[BitmapWords() + rank];
}

void StoredRecord::Read(std::size_t offset, void* out, std::size_t count) const {
  auto* to = static_cast<unsigned char*>(out);
  while (count > 0) {
    // Four bytes from offset 6 take two from word 0 and two from word 1. The range is not checked
    // here.
    const std::size_t within = offset % kWord;
    const std::size_t taken = std::min(kWord - within, count);
    const std::uint64_t word = Word(offset / kWord);
    std::memcpy(to, reinterpret_cast<const unsigned char*>(&word) + within, taken);
    to += taken;
    offset += taken;
    count -= taken;
  }
}

std::string StoredRecord::Text(std::size_t offset, std::size_t width) const {
  if (offset >= size_) return std::string();
  std::string text(std::min<std::size_t>(width, size_ - offset), '\0');
  Read(offset, text.data(), text.size());
  // A text that fills its field has no NUL and is kept whole.
  text.resize(strnlen(text.data(), text.size()));
  return text;
}

bool StoredRecord::SameBytes(const StoredRecord& other) const {
  // Equal counts make both arrays the same length, which the comparison below depends on.
  if (size_ != other.size_ || count_ != other.count_) return false;
  return size_ == 0 || std::memcmp(words_.get(), other.words_.get(), (BitmapWords() + count_) * kWord) == 0;
}

}  // namespace devhost::store
