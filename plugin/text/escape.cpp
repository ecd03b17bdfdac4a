#include "text/escape.h"

#include <array>
#include <cstring>

#include "frame/host_api.h"
#include "text/host_text.h"
#include "text/text_words.h"

namespace shoplink::text {
namespace {

// What one input byte becomes: `length` bytes of `text`; 0 drops the byte.
struct ByteOutput {
  char text[7];
  unsigned char length;
};
using ByteTable = std::array<ByteOutput, 256>;

struct Replacement {
  unsigned char byte;
  const char* text;
};

consteval ByteOutput Same(unsigned char byte) { return {{static_cast<char>(byte)}, 1}; }

consteval ByteOutput Text(const char* text) {
  ByteOutput output{};
  while (text[output.length] != '\0') {
    output.text[output.length] = text[output.length];
    ++output.length;
  }
  return output;
}

consteval bool IsAsciiAlphanumeric(unsigned char byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z');
}

// EscapeAttribute, byte by byte.
constexpr const char kAttributeKeptPunctuation[] = " ()*+,-./:_";
constexpr Replacement kAttributeEntities[] = {
    {'"', "&quot;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'&', "&amp;"}, {'\'', "&apos;"}, {'%', "&#37;"},
};
// Any other byte: dropped.

consteval ByteTable MakeAttributeTable() {
  ByteTable table{};  // every byte dropped
  for (unsigned byte = 0; byte < 256; ++byte) {
    if (IsAsciiAlphanumeric(static_cast<unsigned char>(byte))) table[byte] = Same(static_cast<unsigned char>(byte));
  }
  for (const detail::PolishLetter& letter : detail::kPolishLetters) table[letter.mazovia] = Same(letter.mazovia);
  for (const char* kept = kAttributeKeptPunctuation; *kept != '\0'; ++kept) {
    table[static_cast<unsigned char>(*kept)] = Same(static_cast<unsigned char>(*kept));
  }
  for (const Replacement& entity : kAttributeEntities) table[entity.byte] = Text(entity.text);
  return table;
}

// EscapeText, byte by byte.
constexpr Replacement kTextReplacements[] = {
    {'\t', " "},   {'\n', " "},   {'\r', " "},    {'"', "&quot;"},
    {'<', "&lt;"}, {'>', "&gt;"}, {'&', "&amp;"}, {'\'', "&apos;"},
};
// Any other byte, the percent sign and every byte from 0x80 up included: the
// byte.

consteval ByteTable MakeTextTable() {
  ByteTable table{};
  for (unsigned byte = 0; byte < 256; ++byte) table[byte] = Same(static_cast<unsigned char>(byte));
  for (const Replacement& replacement : kTextReplacements) table[replacement.byte] = Text(replacement.text);
  return table;
}

constexpr ByteTable kAttributeTable = MakeAttributeTable();
constexpr ByteTable kTextTable = MakeTextTable();

// BlankMarkup: these bytes become spaces.
constexpr const char kBlankedBytes[] = "<&>\"'\\\n\r";

char escape_buffer[kEscapeBufferSize];

const char* Escape(const ByteTable& table, const char* text) {
  std::size_t used = 0;
  for (std::size_t in = 0; in < kEscapeBufferSize && text[in] != '\0'; ++in) {
    const ByteOutput& output = table[static_cast<unsigned char>(text[in])];
    if (used + output.length >= kEscapeBufferSize) break;  // keep room for the NUL
    std::memcpy(escape_buffer + used, output.text, output.length);
    used += output.length;
  }
  escape_buffer[used] = '\0';
  return escape_buffer;
}

}  // namespace

char* SharedEscapeBuffer() { return escape_buffer; }

const char* EscapeAttribute(const char* text) { return Escape(kAttributeTable, text); }

// Only the result up to its NUL is read: the rest of the buffer is not
// cleared.
const char* EscapeText(const char* text) { return Escape(kTextTable, text); }

namespace {

// What the cleaning does with each byte: one look-up per byte instead of a
// search of kBlankedBytes.
enum class Cleaning : unsigned char {
  kKeep,
  kBlank,  // a space
  kDrop,   // a control byte XML cannot carry
};

consteval std::array<Cleaning, 256> MakeCleaningTable() {
  std::array<Cleaning, 256> table{};
  for (unsigned byte = 0; byte < 0x20; ++byte) {
    if (byte != '\t' && byte != '\n' && byte != '\r') table[byte] = Cleaning::kDrop;
  }
  for (const char* p = kBlankedBytes; *p != '\0'; ++p) table[static_cast<unsigned char>(*p)] = Cleaning::kBlank;
  return table;
}
constexpr std::array<Cleaning, 256> kCleaning = MakeCleaningTable();

bool IsBlanked(unsigned char byte) { return kCleaning[byte] == Cleaning::kBlank; }

// What BlankMarkup makes of each byte: a look-up and a store per byte, and
// no test of what the byte is.
consteval std::array<char, 256> MakeBlankedTable() {
  std::array<char, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    table[byte] = kCleaning[byte] == Cleaning::kBlank ? ' ' : static_cast<char>(byte);
  }
  return table;
}
constexpr std::array<char, 256> kBlanked = MakeBlankedTable();

// 1 for a byte the cleaning keeps, 0 for one it drops: the output moves on
// by it, so that every byte is stored and none is tested.
consteval std::array<unsigned char, 256> MakeKeptTable() {
  std::array<unsigned char, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) table[byte] = kCleaning[byte] == Cleaning::kDrop ? 0 : 1;
  return table;
}
constexpr std::array<unsigned char, 256> kKept = MakeKeptTable();

// Keeps or drops each byte, and blanks the markup when asked.
template <bool kBlankMarkup>
char* Clean(char* text) {
  char* out = text;
  for (const char* in = text; *in != '\0'; ++in) {
    const auto byte = static_cast<unsigned char>(*in);
    *out = kBlankMarkup ? kBlanked[byte] : *in;
    out += kKept[byte];
  }
  *out = '\0';
  return text;
}

// The host's trim, which an empty text (a field left blank, as the index
// and the short name often are) is not given: it has nothing to take.
void Trim(char* text) {
  if (text[0] != '\0') host::TrimText(text);
}

void Blank(char* text) {
  for (char* p = text; *p != '\0'; ++p) *p = kBlanked[static_cast<unsigned char>(*p)];
}

// A text read a machine word at a time: a word without a byte to change is
// copied whole. The tests are exact: a word passes only when none of its
// bytes is one of them.
using words::kHighBits;
using words::kLowBits;
using words::MayClean;
using words::MayConvert;
using words::Word;

// Copies a word and returns its MayClean; notes in `converted` what
// MayConvert needs, without its mask.
Word CopyWord(char* to, const char* from, Word* converted) {
  Word word;
  std::memcpy(&word, from, sizeof word);
  std::memcpy(to, &word, sizeof word);
  *converted |= (word + kLowBits) | word;
  return MayClean(word);
}

// Copies the words that start below `length` as CopyWord does: the middle
// of a long text, out of the short texts' way.
[[gnu::noinline]] Word CopyWords(char* to, const char* from, std::size_t length, Word* converted) {
  Word marks = 0;
  for (std::size_t at = 0; at < length; at += sizeof(Word)) marks |= CopyWord(to + at, from + at, converted);
  return marks;
}

// Every byte the cleaning blanks or drops stops a word that holds it, at
// any place among bytes it keeps.
consteval bool MayCleanCoversTheTable() {
  constexpr unsigned char kKeptBytes[] = {' ', '0', 'a', 0x7F, 0x80, 0xFF};
  for (unsigned byte = 0; byte < 256; ++byte) {
    if (kCleaning[byte] == Cleaning::kKeep) continue;
    for (const unsigned char kept : kKeptBytes) {
      for (unsigned at = 0; at < sizeof(Word); ++at) {
        const Word word = words::WithByteAt(kept, static_cast<unsigned char>(byte), at);
        if (MayClean(word) == 0) return false;
      }
    }
  }
  return true;
}
static_assert(MayCleanCoversTheTable());

// What the attribute makes of a byte BlankMarkup has left: the blanking
// leaves it only the tab to write as an entity and the control bytes to
// drop. One look-up per byte, on the byte as it was.
enum class AttributeOutput : unsigned char { kByte, kDrop, kTab };

consteval std::array<AttributeOutput, 256> MakeBlankedAttributeTable() {
  std::array<AttributeOutput, 256> table{};
  for (unsigned byte = 0; byte < 256; ++byte) {
    if (kCleaning[byte] == Cleaning::kDrop) table[byte] = AttributeOutput::kDrop;
  }
  table['\t'] = AttributeOutput::kTab;
  return table;
}
constexpr std::array<AttributeOutput, 256> kBlankedAttribute = MakeBlankedAttributeTable();

constexpr char kTabEntity[] = "&#9;";
constexpr std::size_t kTabEntityLength = sizeof kTabEntity - 1;

}  // namespace

char* BlankMarkup(char* text) {
  Trim(text);
  Blank(text);
  return text;
}

char* DropControlBytes(char* text) { return Clean<false>(text); }

char* BlankMarkupDroppingControls(char* text) {
  Trim(text);
  return Clean<true>(text);
}

// The copy's trim takes nothing when the trimmed text's ends stay as they
// are: what the trim left at an end it leaves again. Blanking the inside
// and dropping the control bytes commute, so one pass does both.
char* BlankMarkupInto(char* text, std::span<char> copy) {
  std::size_t plain_length;
  return BlankMarkupInto(text, copy, &plain_length);
}

char* BlankMarkupInto(char* text, std::span<char> copy, std::size_t* plain_length) {
  *plain_length = kNoPlainLength;
  Trim(text);
  const std::size_t length = std::strlen(text);
  const std::size_t room = copy.size() - 1;
  const std::size_t taken = length < room ? length : room;
  // A text that fits whole and holds nothing to change, the common case:
  // its words are copied, the last one overlapping the one before, and
  // looked at together; those of a short text one by one, without a loop.
  if (length <= room && length >= sizeof(Word)) {
    constexpr std::size_t kWord = sizeof(Word);
    char* const to = copy.data();
    Word converted = 0;
    Word marks = CopyWord(to + length - kWord, text + length - kWord, &converted);
    if (length > kWord) marks |= CopyWord(to, text, &converted);
    if (length > 2 * kWord) marks |= CopyWord(to + kWord, text + kWord, &converted);
    if (length > 4 * kWord) {
      Word middle_converted = 0;  // apart, so that `converted` stays in a register
      marks |= CopyWords(to + 2 * kWord, text + 2 * kWord, length - 3 * kWord, &middle_converted);
      converted |= middle_converted;
    } else if (length > 3 * kWord) {
      marks |= CopyWord(to + 2 * kWord, text + 2 * kWord, &converted);
    }
    if (marks == 0) {
      copy[length] = '\0';
      // Words MayClean passed: MayConvert of them all is what was noted.
      if ((converted & kHighBits) == 0) *plain_length = length;
      return copy.data();
    }
  }
  const auto first = static_cast<unsigned char>(text[0]);
  const auto last = static_cast<unsigned char>(taken > 0 ? text[taken - 1] : '\0');
  char* out = copy.data();
  const auto clean_byte = [&](std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    text[at] = kBlanked[byte];
    *out = kBlanked[byte];
    out += kKept[byte];
  };
  std::size_t in = 0;
  for (; in + sizeof(Word) <= taken; in += sizeof(Word)) {
    Word word;
    std::memcpy(&word, text + in, sizeof word);
    if (MayClean(word) == 0) {
      std::memcpy(out, &word, sizeof word);
      out += sizeof word;
    } else {
      for (std::size_t at = in; at < in + sizeof(Word); ++at) clean_byte(at);
    }
  }
  // The last bytes as the word that ends them, which overlaps the one
  // before, while nothing dropped has moved the copy.
  if (in < taken && taken >= sizeof(Word) && out == copy.data() + in) {
    Word word;
    std::memcpy(&word, text + taken - sizeof word, sizeof word);
    if (MayClean(word) == 0) {
      std::memcpy(copy.data() + taken - sizeof word, &word, sizeof word);
      out = copy.data() + taken;
      in = taken;
    }
  }
  for (; in < taken; ++in) clean_byte(in);
  *out = '\0';
  if (length <= room && !IsBlanked(first) && !IsBlanked(last)) return copy.data();
  // A blanked end, or a text cut at the copy's capacity: the steps in turn.
  Blank(text + in);
  host::CopyText(copy.data(), text, static_cast<host::i32>(room));
  return BlankMarkupDroppingControls(copy.data());
}

// A word the cleaning leaves as it is holds no byte the attribute changes
// either: those are markup or below 0x20. Once a piece does not fit nothing
// more is written, and the rest of the text is still blanked. The result is
// said to be plain only when it is such words, which are looked at for the
// conversion too.
std::string_view BlankMarkupAttribute(char* text, std::span<char> buffer, bool* plain) {
  Trim(text);
  if (buffer.empty()) {
    Blank(text);
    *plain = true;
    return {buffer.data(), 0};
  }
  char* const start = buffer.data();
  if (text[0] == '\0') {  // a field left blank, as the index and the short name often are
    *start = '\0';
    *plain = true;
    return {start, 0};
  }
  const std::size_t length = std::strlen(text);
  std::size_t in = 0;
  // A text that fits whole: its words are copied while they need nothing,
  // and a text that needs nothing ends with its last word, which overlaps
  // the one before.
  if (length < buffer.size()) {
    Word converted = 0;
    for (; in + sizeof(Word) <= length; in += sizeof(Word)) {
      Word word;
      std::memcpy(&word, text + in, sizeof word);
      if (MayClean(word) != 0) break;
      std::memcpy(start + in, &word, sizeof word);
      converted |= MayConvert(word);
    }
    if (in + sizeof(Word) > length && length >= sizeof(Word)) {
      Word word;
      std::memcpy(&word, text + length - sizeof word, sizeof word);
      if (MayClean(word) == 0) {
        std::memcpy(start + length - sizeof word, &word, sizeof word);
        start[length] = '\0';
        *plain = (converted | MayConvert(word)) == 0;
        return {start, length};
      }
    }
  }
  char* out = start + in;
  char* const full = start + buffer.size() - 1;  // where only the NUL fits
  // False when the byte's piece does not fit.
  const auto clean_byte = [&](std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const char blanked = kBlanked[byte];
    text[at] = blanked;
    switch (kBlankedAttribute[byte]) {
      case AttributeOutput::kByte:
        if (out == full) return false;
        *out++ = blanked;
        return true;
      case AttributeOutput::kTab:
        if (static_cast<std::size_t>(full - out) < kTabEntityLength) return false;
        std::memcpy(out, kTabEntity, kTabEntityLength);
        out += kTabEntityLength;
        return true;
      case AttributeOutput::kDrop:
        return true;
    }
    return true;
  };
  for (; in + sizeof(Word) <= length; in += sizeof(Word)) {
    Word word;
    std::memcpy(&word, text + in, sizeof word);
    if (MayClean(word) == 0 && static_cast<std::size_t>(full - out) >= sizeof word) {
      std::memcpy(out, &word, sizeof word);
      out += sizeof word;
      continue;
    }
    for (std::size_t at = in; at < in + sizeof(Word); ++at) {
      if (!clean_byte(at)) {
        Blank(text + at);
        *out = '\0';
        *plain = false;
        return {start, static_cast<std::size_t>(out - start)};
      }
    }
  }
  for (; in < length; ++in) {
    if (!clean_byte(in)) {
      Blank(text + in);
      break;
    }
  }
  *out = '\0';
  *plain = false;
  return {start, static_cast<std::size_t>(out - start)};
}

std::string_view BlankMarkupAttribute(char* text, std::span<char> buffer) {
  bool plain;
  return BlankMarkupAttribute(text, buffer, &plain);
}

}  // namespace shoplink::text
