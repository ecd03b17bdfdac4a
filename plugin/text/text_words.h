// Host text read a machine word at a time, for the filters: a word none of
// whose bytes needs a look is copied whole.
#pragma once

#include <bit>
#include <cstddef>

namespace shoplink::text::words {

using Word = std::size_t;
inline constexpr Word kLowBits = ~Word{0} / 255;  // 0x01 in every byte
inline constexpr Word kHighBits = kLowBits * 0x80;
inline constexpr bool kLittleEndian = std::endian::native == std::endian::little;  // a word's first byte is its lowest

// Non-zero when the cleaning may change a byte of `word`: markup, or a byte
// below 0x20 (the control bytes, tab and line ends, the NUL). An OR with
// 0x05 and an XOR with 0x27 make 0 of " & ' (and #), an OR with 0x62 and an
// XOR with 0x7E make 0 of < > and the backslash (and ^ | ~); the few bytes
// taken besides are seldom in a text, and the byte by byte steps keep them.
// A byte that is 0 in either, or below 0x20, borrows when 1 or 0x20 is
// taken from it, and has its high bit clear in all three; any other byte
// borrows nothing and is either below 0x80 after each subtraction or from
// 0x80 up in all three. So the lowest byte that may change is marked, and a
// word with none has no mark.
constexpr Word MayClean(Word word) {
  const Word quotes = (word | kLowBits * 0x05) ^ (kLowBits * 0x27);
  const Word angles = (word | kLowBits * 0x62) ^ (kLowBits * 0x7E);
  const Word borrowed = (quotes - kLowBits) | (angles - kLowBits) | (word - kLowBits * 0x20);
  return borrowed & ~(quotes & angles & word) & kHighBits;
}

// Non-zero when a byte of `word` is above 0x7E, one the host's conversion
// changes. A byte that carries into the next is 0xFF, marked itself, so
// the lowest such byte is marked.
constexpr Word MayConvert(Word word) { return ((word + kLowBits) | word) & kHighBits; }

// A word of `base` bytes with `byte` at place `at`: the words the filters'
// compile-time checks try.
constexpr Word WithByteAt(unsigned char base, unsigned char byte, unsigned at) {
  return (kLowBits * base & ~(Word{0xFF} << (8 * at))) | (Word{byte} << (8 * at));
}

// The place in its word of the lowest byte a mark (non-zero) stands for,
// on a little-endian machine.
constexpr std::size_t FirstMarked(Word marks) { return static_cast<std::size_t>(std::countr_zero(marks)) / 8; }

}  // namespace shoplink::text::words
