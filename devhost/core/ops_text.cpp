// Text operations of the host: copying, trimming, lower case and the code
// page conversions (the code pages themselves: codepage.h).
//
// ConvertCodePage (destination, size, source, length, from, to):
//   converts `length` bytes of `source` (all of it up to its NUL when
//   `length` is negative; a NUL inside the length also ends it) from code
//   `from` to code `to` into `destination` of `size` bytes. The result is
//   always NUL-terminated within `size` and never ends in a cut character:
//   conversion stops at the last whole character that fits. Returns the
//   bytes written before the NUL; 0 with nothing written when `size` is not
//   positive or `destination` is null; -1 with an empty destination when a
//   code is unknown.
//
// ConvertTextInPlace (destination, source, from, to):
//   converts the NUL-terminated `source` with the source's own length plus
//   its NUL as the capacity; `destination` may be `source`. Towards a
//   single-byte code the text can only shrink. Towards UTF-8 it may need
//   more room than it had: the result is then cut at the last whole
//   character that fits the source's length. Returns as ConvertCodePage.
#include <cstdint>
#include <cstring>
#include <string>

#include "devhost/core/codepage.h"
#include "devhost/core/operations.h"

namespace {

bool IsBlank(char c) { return c == ' '; }

// Blanks, tabs and line ends, as bits by their codes: a letter is told
// apart by one compare.
constexpr std::uint64_t kBlanksAndLineEnds = (1ull << ' ') | (1ull << '\t') | (1ull << '\r') | (1ull << '\n');
bool IsBlankOrLineEnd(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte <= ' ' && ((kBlanksAndLineEnds >> byte) & 1) != 0;
}

template <typename Predicate>
char* Trim(char* text, Predicate trimmed) {
  if (text == nullptr) return nullptr;
  std::size_t length = std::strlen(text);
  // Most texts have nothing to trim: a look at both ends, and nothing is
  // written.
  if (length == 0 || (!trimmed(text[0]) && !trimmed(text[length - 1]))) return text;
  while (length > 0 && trimmed(text[length - 1])) --length;
  std::size_t start = 0;
  while (start < length && trimmed(text[start])) ++start;
  // Most texts have no blank in front.
  if (start > 0) std::memmove(text, text + start, length - start);
  text[length - start] = '\0';
  return text;
}

// Moves `length` bytes (at least sizeof(Word), at most twice that) that may
// overlap: its first and last words, both loaded before either is stored.
template <typename Word>
void MoveByEndWords(char* to, const char* from, std::size_t length) {
  Word head, tail;
  std::memcpy(&head, from, sizeof head);
  std::memcpy(&tail, from + length - sizeof tail, sizeof tail);
  std::memcpy(to, &head, sizeof head);
  std::memcpy(to + length - sizeof tail, &tail, sizeof tail);
}

// Moves `length` bytes that may overlap. Texts are mostly short: up to 16
// bytes by loads that are all made before the stores, longer by memmove.
void MoveText(char* to, const char* from, std::size_t length) {
  if (length > 16) {
    std::memmove(to, from, length);
  } else if (length >= 8) {
    MoveByEndWords<std::uint64_t>(to, from, length);
  } else if (length >= 4) {
    MoveByEndWords<std::uint32_t>(to, from, length);
  } else if (length > 0) {
    const char first = from[0], middle = from[length / 2], last = from[length - 1];
    to[0] = first;
    to[length / 2] = middle;
    to[length - 1] = last;
  }
}

// Upper-case Polish letters of the host code page and their lower-case
// bytes.
constexpr unsigned char kPolishUpperToLower[][2] = {
    {0x8F, 0x86}, {0x95, 0x8D}, {0x90, 0x91}, {0x9C, 0x92}, {0xA5, 0xA4},
    {0xA3, 0xA2}, {0x98, 0x9E}, {0xA0, 0xA6}, {0xA1, 0xA7},
};

unsigned char LowerByte(unsigned char byte) {
  if (byte >= 'A' && byte <= 'Z') return static_cast<unsigned char>(byte - 'A' + 'a');
  for (const auto& pair : kPolishUpperToLower) {
    if (pair[0] == byte) return pair[1];
  }
  return byte;
}

}  // namespace

// Copies at most `maximum` characters and a NUL: the destination holds
// maximum + 1 bytes. A negative maximum copies nothing; a null source gives
// an empty text.
DEVHOST_OP char* torlen_CopyText(char* destination, const char* source, i32 maximum) noexcept {
  if (destination == nullptr) return nullptr;
  std::size_t length = 0;
  if (source != nullptr && maximum > 0) {
    const void* nul = std::memchr(source, 0, static_cast<std::size_t>(maximum));
    length = nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - source) : static_cast<std::size_t>(maximum);
    MoveText(destination, source, length);
  }
  destination[length] = '\0';
  return destination;
}

DEVHOST_OP char* torlen_TrimText(char* text) noexcept { return Trim(text, IsBlankOrLineEnd); }

DEVHOST_OP char* torlen_TrimBlanks(char* text) noexcept { return Trim(text, IsBlank); }

// A character given as a byte (0-255) or as a sign-extended char (-128 to
// -1) comes back in the same form; any other value is returned unchanged.
DEVHOST_OP i32 torlen_ToLowerChar(i32 character) noexcept {
  if (character >= 0 && character <= 0xFF) return LowerByte(static_cast<unsigned char>(character));
  if (character >= -128 && character < 0) {
    return static_cast<signed char>(LowerByte(static_cast<unsigned char>(character)));
  }
  return character;
}

DEVHOST_OP i32 torlen_ConvertCodePage(char* destination, i32 size, const char* source, i32 length, i32 from,
                                      i32 to) noexcept {
  if (destination == nullptr || size <= 0) return 0;
  std::size_t source_length = 0;
  if (source != nullptr) source_length = length < 0 ? devhost::kUpToNul : static_cast<std::size_t>(length);
  return devhost::ConvertBounded(destination, static_cast<std::size_t>(size), source, source_length, from, to);
}

DEVHOST_OP i32 torlen_ConvertTextInPlace(char* destination, const char* source, i32 from, i32 to) {
  if (destination == nullptr || source == nullptr) return 0;
  // A copy, so that a growing conversion never reads what it has written.
  std::string copy(source);
  return devhost::ConvertBounded(destination, copy.size() + 1, copy.data(), copy.size(), from, to);
}
