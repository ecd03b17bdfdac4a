#include "text/xml_safe.h"

#include <array>
#include <cstring>

#include "text/text_words.h"

namespace shoplink::text {
namespace {

// Appends `length` bytes when they fit with the terminating NUL; false (and
// nothing appended) when they do not.
bool Append(std::span<char> buffer, std::size_t* used, const char* piece, std::size_t length) {
  if (*used + length >= buffer.size()) return false;
  std::memcpy(buffer.data() + *used, piece, length);
  *used += length;
  return true;
}

constexpr bool IsForbiddenControl(unsigned char byte) {
  return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r';
}

struct Entity {
  unsigned char byte;
  const char* text;
  std::size_t length;
};
consteval Entity MakeEntity(unsigned char byte, const char* text) {
  std::size_t length = 0;
  while (text[length] != '\0') ++length;
  return {byte, text, length};
}
constexpr Entity kAttributeEntities[] = {
    MakeEntity('"', "&quot;"), MakeEntity('<', "&lt;"),   MakeEntity('&', "&amp;"),
    MakeEntity('\t', "&#9;"),  MakeEntity('\n', "&#10;"), MakeEntity('\r', "&#13;"),
};
// The other control bytes: dropped; every other byte: itself.

// What an attribute needs for one byte: the byte itself (one the host's
// conversion leaves as it is, or one it converts), nothing, or entity
// `kEntity + i` of kAttributeEntities.
enum AttributeOutput : unsigned char { kSame, kConverted, kDrop, kEntity };

consteval std::array<unsigned char, 256> MakeAttributeTable() {
  std::array<unsigned char, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    table[byte] = IsForbiddenControl(static_cast<unsigned char>(byte)) ? kDrop : byte < 0x7F ? kSame : kConverted;
  }
  for (unsigned char i = 0; i < std::size(kAttributeEntities); ++i) {
    table[kAttributeEntities[i].byte] = static_cast<unsigned char>(kEntity + i);
  }
  return table;
}
constexpr std::array<unsigned char, 256> kAttributeTable = MakeAttributeTable();  // NUL: kDrop, ends a run

unsigned char AttributeOutputOf(char byte) { return kAttributeTable[static_cast<unsigned char>(byte)]; }

// From the first byte that is not copied as it is: entities, dropped
// bytes and bytes the host converts, to the end or to where the buffer is
// full.
[[gnu::noinline]] std::string_view XmlSafeAttributeRest(const char* p, std::span<char> buffer, char* out,
                                                        bool* plain_result) {
  char* const full = buffer.data() + buffer.size() - 1;  // where only the NUL fits
  bool plain = true;
  for (;; ++p) {
    const unsigned char output = AttributeOutputOf(*p);
    if (output == kSame) {
      if (out == full) break;
      *out++ = *p;
      continue;
    }
    if (*p == '\0') break;
    if (output == kConverted) {
      if (out == full) break;
      *out++ = *p;
      plain = false;
      continue;
    }
    if (output >= kEntity) {
      const Entity& entity = kAttributeEntities[output - kEntity];
      if (static_cast<std::size_t>(full - out) < entity.length) break;
      for (std::size_t i = 0; i < entity.length; ++i) *out++ = entity.text[i];
    }
  }
  *out = '\0';
  *plain_result = plain;
  return {buffer.data(), static_cast<std::size_t>(out - buffer.data())};
}

// Bytes copied as they are from `p` on, the common case, with `out` where
// they go; any other byte is left to XmlSafeAttributeRest, so that the
// common case takes a short loop.
[[gnu::always_inline]] inline std::string_view XmlSafeAttributeFrom(const char* p, std::span<char> buffer, char* out,
                                                                    bool* plain) {
  char* const full = buffer.data() + buffer.size() - 1;  // where only the NUL fits
  for (; AttributeOutputOf(*p) == kSame; ++p) {
    if (out == full) break;
    *out++ = *p;
  }
  if (*p != '\0' && out != full) return XmlSafeAttributeRest(p, buffer, out, plain);
  *out = '\0';
  return {buffer.data(), static_cast<std::size_t>(out - buffer.data())};
}

// The same, out of the way of the word loop's registers.
[[gnu::noinline]] std::string_view XmlSafeAttributeFromApart(const char* p, std::span<char> buffer, char* out,
                                                             bool* plain) {
  return XmlSafeAttributeFrom(p, buffer, out, plain);
}

using words::kHighBits;
using words::kLowBits;
using words::Word;

// Non-zero when a byte of `word` is one the attribute does not copy as it
// is: below 0x20 (the NUL too), " & < or above 0x7E. An OR with 0x04 and an
// XOR with 0x26 make 0 of " and &, an XOR with 0x3C of <; a byte that is 0
// in either, or below 0x20, borrows when 1 or 0x20 is taken from it, and a
// byte above 0x7E has its high bit set itself or once 1 is added. Other
// bytes below 0x7F do none of these, so the lowest byte marked is the first
// one to look at, and a word with none has no mark.
constexpr Word MayNeedMore(Word word) {
  const Word quote_or_ampersand = (word | kLowBits * 0x04) ^ (kLowBits * 0x26);
  const Word less_than = word ^ (kLowBits * 0x3C);
  return ((quote_or_ampersand - kLowBits) | (less_than - kLowBits) | (word - kLowBits * 0x20) | (word + kLowBits) |
          word) &
         kHighBits;
}

// A word of bytes copied as they are with one byte at each place: marked,
// at that place, exactly when the attribute does not copy that byte so.
consteval bool MarksFollowTheTable() {
  constexpr unsigned char kSameBytes[] = {' ', '!', '#', '%', '\'', ';', '=', '>', 'a', 0x7E};
  for (unsigned byte = 0; byte < 256; ++byte) {
    for (const unsigned char same : kSameBytes) {
      for (unsigned at = 0; at < sizeof(Word); ++at) {
        const Word word = words::WithByteAt(same, static_cast<unsigned char>(byte), at);
        const Word marks = MayNeedMore(word);
        if ((marks != 0) != (kAttributeTable[byte] != kSame)) return false;
        if (marks != 0 && words::kLittleEndian && words::FirstMarked(marks) != at) return false;
      }
    }
  }
  return true;
}
static_assert(MarksFollowTheTable());

}  // namespace

// Bytes that stay as they are, the common case, are copied as they are
// read: a symbol or a unit is a few bytes, too short for a search and then a
// copy to pay.
std::string_view XmlSafeAttribute(const char* text, std::span<char> buffer, bool* plain) {
  *plain = true;
  if (buffer.empty()) return {buffer.data(), 0};
  return XmlSafeAttributeFrom(text, buffer, buffer.data(), plain);
}

// Whole words while they hold only bytes copied as they are, up to the word
// with the NUL, the last one ending the field (and overlapping the one
// before). The buffer holds the field whole, so a word copied fits with the
// NUL.
std::string_view XmlSafeAttributeInField(std::span<const char> field, std::span<char> buffer, bool* plain) {
  *plain = true;
  const std::size_t size = field.size();
  if (!words::kLittleEndian || size < sizeof(Word) || buffer.size() <= size) {
    return XmlSafeAttributeFromApart(field.data(), buffer, buffer.data(), plain);
  }
  const char* const from = field.data();
  char* const to = buffer.data();
  std::size_t at = 0;
  Word marks = 0;
  for (; at + sizeof(Word) <= size; at += sizeof(Word)) {
    Word word;
    std::memcpy(&word, from + at, sizeof word);
    std::memcpy(to + at, &word, sizeof word);
    marks = MayNeedMore(word);
    if (marks != 0) break;
  }
  if (marks == 0 && at < size) {
    // The bytes before `at` have been looked at.
    Word word;
    std::memcpy(&word, from + size - sizeof word, sizeof word);
    std::memcpy(to + size - sizeof word, &word, sizeof word);
    const std::size_t seen = at - (size - sizeof word);
    at = size - sizeof word;
    marks = MayNeedMore(word) & (~Word{0} << (8 * seen));
  }
  if (marks == 0) return XmlSafeAttributeFromApart(from + size, buffer, to + size, plain);  // no NUL in the field
  const std::size_t first = at + words::FirstMarked(marks);
  if (from[first] == '\0') {
    to[first] = '\0';
    return {to, first};
  }
  return XmlSafeAttributeRest(from + first, buffer, to + first, plain);
}

std::string_view XmlSafeAttribute(const char* text, std::span<char> buffer) {
  bool plain;
  return XmlSafeAttribute(text, buffer, &plain);
}

char* XmlSafeCData(const char* text, std::span<char> buffer) {
  if (buffer.empty()) return buffer.data();
  static constexpr char kSplitEnd[] = "]]]]><![CDATA[>";
  std::size_t used = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    bool fits = true;
    if (p[0] == ']' && p[1] == ']' && p[2] == '>') {
      fits = Append(buffer, &used, kSplitEnd, sizeof kSplitEnd - 1);
      p += 2;
    } else if (!IsForbiddenControl(static_cast<unsigned char>(*p))) {
      fits = Append(buffer, &used, p, 1);
    }
    if (!fits) break;
  }
  buffer[used] = '\0';
  return buffer.data();
}

}  // namespace shoplink::text
