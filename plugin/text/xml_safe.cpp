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

// What an attribute needs for one byte: the byte itself, nothing, or an
// entity.
struct AttributeOutput {
  enum Kind : unsigned char { kSame, kDrop, kEntity };
  Kind kind;
  const char* entity;
  unsigned char length;
};

struct Entity {
  unsigned char byte;
  const char* text;
};
constexpr Entity kAttributeEntities[] = {
    {'"', "&quot;"}, {'<', "&lt;"}, {'&', "&amp;"}, {'\t', "&#9;"}, {'\n', "&#10;"}, {'\r', "&#13;"},
};
// The other control bytes: dropped; every other byte: itself.

consteval std::array<AttributeOutput, 256> MakeAttributeTable() {
  std::array<AttributeOutput, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    table[byte].kind =
        IsForbiddenControl(static_cast<unsigned char>(byte)) ? AttributeOutput::kDrop : AttributeOutput::kSame;
  }
  table[0].kind = AttributeOutput::kDrop;  // the end of the text: never part of a run
  for (const Entity& entity : kAttributeEntities) {
    unsigned char length = 0;
    while (entity.text[length] != '\0') ++length;
    table[entity.byte] = {AttributeOutput::kEntity, entity.text, length};
  }
  return table;
}
constexpr std::array<AttributeOutput, 256> kAttributeTable = MakeAttributeTable();

const AttributeOutput& AttributeOutputOf(char byte) { return kAttributeTable[static_cast<unsigned char>(byte)]; }

}  // namespace

// Each run of bytes that stay as they are is copied whole.
char* XmlSafeAttribute(const char* text, std::span<char> buffer) {
  if (buffer.empty()) return buffer.data();
  std::size_t used = 0;
  for (const char* p = text;; ++p) {
    const char* run = p;
    while (AttributeOutputOf(*p).kind == AttributeOutput::kSame) ++p;
    const auto run_length = static_cast<std::size_t>(p - run);
    if (!Append(buffer, &used, run, run_length)) {
      // As many of the run's bytes as fit, each a piece of its own.
      Append(buffer, &used, run, buffer.size() - 1 - used);
      break;
    }
    if (*p == '\0') break;
    const AttributeOutput& output = AttributeOutputOf(*p);
    if (output.kind == AttributeOutput::kEntity && !Append(buffer, &used, output.entity, output.length)) break;
  }
  buffer[used] = '\0';
  return buffer.data();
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
