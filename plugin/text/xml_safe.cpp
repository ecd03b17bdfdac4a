#include "text/xml_safe.h"

#include <array>
#include <cstring>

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

}  // namespace

// Bytes that stay as they are, the common case, are copied as they are
// read: a symbol or a unit is a few bytes, too short for a search and then a
// copy to pay. Any other byte is left to XmlSafeAttributeRest, so that the
// common case takes a short loop.
std::string_view XmlSafeAttribute(const char* text, std::span<char> buffer, bool* plain) {
  *plain = true;
  if (buffer.empty()) return {buffer.data(), 0};
  char* out = buffer.data();
  char* const full = out + buffer.size() - 1;  // where only the NUL fits
  const char* p = text;
  for (; AttributeOutputOf(*p) == kSame; ++p) {
    if (out == full) break;
    *out++ = *p;
  }
  if (*p != '\0' && out != full) return XmlSafeAttributeRest(p, buffer, out, plain);
  *out = '\0';
  return {buffer.data(), static_cast<std::size_t>(out - buffer.data())};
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
