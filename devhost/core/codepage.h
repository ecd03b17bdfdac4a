// The development host's code pages, and the conversions between them.
//
// The host knows three codes (the numbers of ConvertCodePage):
//   1  Mazovia, the host code page: the Polish DOS code page, code page 437
//      with the 18 Polish letters in place of 437's characters at their
//      positions; all 256 bytes map to a character (0x00-0x7F are ASCII).
//   3  Windows-1250, the code page of texts written on Polish Windows; its
//      five undefined bytes (0x81, 0x83, 0x88, 0x90, 0x98) read as '?'.
//   6  UTF-8.
//
// Every conversion goes through Unicode, one character at a time. A
// character the target lacks becomes '?'. A UTF-8 source is decoded
// strictly: every byte that does not belong to a well-formed sequence
// (a stray continuation byte, a lead byte whose sequence is cut short or
// overlong, a surrogate, a value above U+10FFFF) becomes one '?', and
// decoding goes on with the next byte. Nothing is read beyond the source's
// length or terminating NUL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace devhost {

enum CodePage : int {
  kMazovia = 1,
  kWindows1250 = 3,
  kUtf8 = 6,
};

inline bool IsKnownCodePage(int code) { return code == kMazovia || code == kWindows1250 || code == kUtf8; }

// The character of a Mazovia byte (every byte has one).
char32_t MazoviaToUnicode(unsigned char byte);

// The Mazovia byte of a character, or -1 when the code page lacks it.
int UnicodeToMazovia(char32_t character);

// A length that converts up to the source's NUL.
inline constexpr std::size_t kUpToNul = static_cast<std::size_t>(-1);

// Converts `length` bytes of `source` (or up to its first NUL, whichever
// comes first) into `destination`, which holds `capacity` bytes. The result
// is always NUL-terminated when `capacity` is at least 1; conversion stops
// at the last whole character that fits before the NUL, so a multi-byte
// character is never split. Returns the number of bytes written before the
// NUL, or -1 (with an empty destination) when a code is unknown.
int ConvertBounded(char* destination, std::size_t capacity, const char* source, std::size_t length, int from,
                   int to) noexcept;

// The text (up to its first NUL) converted, without a capacity limit.
// Unknown codes give an empty result.
std::string ConvertText(std::string_view text, int from, int to);

// Shorthands for the conversions the development host makes most.
inline std::string HostToUtf8(std::string_view host) { return ConvertText(host, kMazovia, kUtf8); }
inline std::string Utf8ToHost(std::string_view utf8) { return ConvertText(utf8, kUtf8, kMazovia); }

}  // namespace devhost
