#include "devhost/core/codepage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace devhost {
namespace {

// Bytes 0x80-0xFF of the Mazovia code page: code page 437 with the Polish
// letters at 0x86, 0x8D, 0x8F, 0x90, 0x91, 0x92, 0x95, 0x98, 0x9C, 0x9E and
// 0xA0-0xA7.
constexpr char16_t kMazoviaHigh[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x0105, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x0107, 0x00C4, 0x0104,  // 88
    0x0118, 0x0119, 0x0142, 0x00F4, 0x00F6, 0x0106, 0x00FB, 0x00F9,  // 90
    0x015A, 0x00D6, 0x00DC, 0x00A2, 0x0141, 0x00A5, 0x015B, 0x0192,  // 98
    0x0179, 0x017B, 0x00F3, 0x00D3, 0x0144, 0x0143, 0x017A, 0x017C,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8
};

// Bytes 0x80-0xFF of Windows-1250; its undefined bytes read as '?'.
constexpr char16_t kWindows1250High[128] = {
    0x20AC, 0x003F, 0x201A, 0x003F, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x003F, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x003F, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x003F, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

constexpr char32_t kReplacement = U'?';

const char16_t* HighHalf(int code) { return code == kMazovia ? kMazoviaHigh : kWindows1250High; }

// Below this every character's byte is looked up at once: Latin-1 and
// Latin Extended-A, which hold every Polish letter.
constexpr char32_t kDirect = 0x180;

struct ReverseTable {
  explicit ReverseTable(const char16_t* high) {
    for (char32_t c = 0; c < kDirect; ++c) byte[c] = -1;
    // The first byte of a character wins, as in the search below.
    for (int i = 127; i >= 0; --i) {
      if (high[i] < kDirect) byte[high[i]] = static_cast<std::int16_t>(0x80 + i);
    }
  }
  std::int16_t byte[kDirect];
};

int SingleByteOf(const char16_t* high, char32_t character) {
  if (character < 0x80) return static_cast<int>(character);
  if (character < kDirect) {
    static const ReverseTable mazovia(kMazoviaHigh), windows1250(kWindows1250High);
    return (high == kMazoviaHigh ? mazovia : windows1250).byte[character];
  }
  for (int i = 0; i < 128; ++i) {
    if (high[i] == character) return 0x80 + i;
  }
  return -1;
}

// The length of the run of ASCII bytes (no NUL) that starts at `p`, eight
// at a time while they last.
std::size_t AsciiRun(const unsigned char* p, const unsigned char* end) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  const unsigned char* at = p;
  while (end - at >= 8) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    // A byte of 0x80 or more, or a NUL, ends the run.
    if (((word | ((word - kOnes) & ~word)) & kHigh) != 0) break;
    at += 8;
  }
  while (at < end && *at != 0 && *at < 0x80) ++at;
  return static_cast<std::size_t>(at - p);
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Decodes one character at `p` (p < end). Returns the number of bytes it
// took; an ill-formed byte takes one and reads as '?'.
std::size_t DecodeUtf8(const unsigned char* p, const unsigned char* end, char32_t* character) {
  unsigned char lead = p[0];
  std::size_t available = static_cast<std::size_t>(end - p);
  std::size_t extra;
  unsigned char second_low = 0x80;
  unsigned char second_high = 0xBF;
  char32_t value;
  if (lead < 0x80) {
    *character = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2;
    value = lead & 0x0F;
    if (lead == 0xE0) second_low = 0xA0;   // overlong below U+0800
    if (lead == 0xED) second_high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3;
    value = lead & 0x07;
    if (lead == 0xF0) second_low = 0x90;   // overlong below U+10000
    if (lead == 0xF4) second_high = 0x8F;  // above U+10FFFF
  } else {
    *character = kReplacement;
    return 1;
  }
  if (available < 1 + extra || p[1] < second_low || p[1] > second_high) {
    *character = kReplacement;
    return 1;
  }
  for (std::size_t k = 1; k <= extra; ++k) {
    if (!IsContinuation(p[k])) {
      *character = kReplacement;
      return 1;
    }
    value = (value << 6) | (p[k] & 0x3F);
  }
  *character = value;
  return 1 + extra;
}

std::size_t EncodeUtf8(char32_t character, unsigned char* out) {
  if (character < 0x80) {
    out[0] = static_cast<unsigned char>(character);
    return 1;
  }
  if (character < 0x800) {
    out[0] = static_cast<unsigned char>(0xC0 | (character >> 6));
    out[1] = static_cast<unsigned char>(0x80 | (character & 0x3F));
    return 2;
  }
  if (character < 0x10000) {
    out[0] = static_cast<unsigned char>(0xE0 | (character >> 12));
    out[1] = static_cast<unsigned char>(0x80 | ((character >> 6) & 0x3F));
    out[2] = static_cast<unsigned char>(0x80 | (character & 0x3F));
    return 3;
  }
  out[0] = static_cast<unsigned char>(0xF0 | (character >> 18));
  out[1] = static_cast<unsigned char>(0x80 | ((character >> 12) & 0x3F));
  out[2] = static_cast<unsigned char>(0x80 | ((character >> 6) & 0x3F));
  out[3] = static_cast<unsigned char>(0x80 | (character & 0x3F));
  return 4;
}

// Calls sink(bytes, count, run) for each converted character until the
// source ends or the sink refuses (returns false). ASCII is the same in every
// code page, so a run of it comes at once (run true: `count` characters of
// one byte each, of which the sink may take the first few and refuse).
template <typename Sink>
void Convert(const unsigned char* p, const unsigned char* end, int from, int to, Sink sink) {
  while (p < end && *p != 0) {
    if (*p < 0x80) {
      const std::size_t run = AsciiRun(p, end);
      if (!sink(p, run, true)) return;
      p += run;
      continue;
    }
    char32_t character;
    if (from == kUtf8) {
      p += DecodeUtf8(p, end, &character);
    } else {
      character = *p < 0x80 ? *p : HighHalf(from)[*p - 0x80];
      ++p;
    }
    unsigned char bytes[4];
    std::size_t count;
    if (to == kUtf8) {
      count = EncodeUtf8(character, bytes);
    } else {
      int byte = SingleByteOf(HighHalf(to), character);
      bytes[0] = static_cast<unsigned char>(byte < 0 ? '?' : byte);
      count = 1;
    }
    if (!sink(bytes, count, false)) return;
  }
}

std::size_t BoundedLength(const char* source, std::size_t length) {
  if (length == kUpToNul) return std::strlen(source);
  const void* nul = std::memchr(source, 0, length);
  return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - source) : length;
}

// The UTF-8 of each byte 0x80-0xFF of a single-byte code page.
struct Utf8Char {
  unsigned char length = 0;
  unsigned char bytes[3] = {};
};
struct HighUtf8 {
  Utf8Char of[128];
};

constexpr HighUtf8 MakeHighUtf8(const char16_t* high) {
  HighUtf8 table;
  for (std::size_t i = 0; i < 128; ++i) {
    const char32_t c = high[i];
    Utf8Char& utf8 = table.of[i];
    if (c < 0x80) {
      utf8.length = 1;
      utf8.bytes[0] = static_cast<unsigned char>(c);
    } else if (c < 0x800) {
      utf8.length = 2;
      utf8.bytes[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
      utf8.bytes[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    } else {
      utf8.length = 3;
      utf8.bytes[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
      utf8.bytes[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
      utf8.bytes[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    }
  }
  return table;
}

constexpr HighUtf8 kMazoviaUtf8 = MakeHighUtf8(kMazoviaHigh);
constexpr HighUtf8 kWindows1250Utf8 = MakeHighUtf8(kWindows1250High);

// A single-byte code page to UTF-8 (what Convert does, without its turns
// through Unicode and its sink): the host's texts on their way out, mostly
// ASCII, which goes eight bytes at a time. `length` ends before any NUL.
int SingleByteToUtf8(char* destination, std::size_t capacity, const unsigned char* source, std::size_t length,
                     const HighUtf8& table) {
  constexpr std::uint64_t kHigh = 0x8080808080808080u;
  const std::size_t room = capacity - 1;
  std::size_t written = 0;
  std::size_t i = 0;
  while (i < length) {
    if (source[i] < 0x80) {
      // A run of ASCII, as far as it fits: eight bytes at a time, then the
      // rest of the run a byte at a time (no byte past it is written).
      const std::size_t end = i + std::min(length - i, room - written);
      if (i == end) break;
      for (; end - i >= 8; i += 8, written += 8) {
        std::uint64_t word;
        std::memcpy(&word, source + i, sizeof word);
        if ((word & kHigh) != 0) break;
        std::memcpy(destination + written, &word, sizeof word);
      }
      while (i < end && source[i] < 0x80) destination[written++] = static_cast<char>(source[i++]);
      continue;
    }
    const Utf8Char& utf8 = table.of[source[i] - 0x80];
    if (utf8.length > room - written) break;
    for (std::size_t k = 0; k < utf8.length; ++k) destination[written + k] = static_cast<char>(utf8.bytes[k]);
    written += utf8.length;
    ++i;
  }
  destination[written] = '\0';
  return static_cast<int>(written);
}

}  // namespace

char32_t MazoviaToUnicode(unsigned char byte) { return byte < 0x80 ? byte : kMazoviaHigh[byte - 0x80]; }

int UnicodeToMazovia(char32_t character) { return SingleByteOf(kMazoviaHigh, character); }

int ConvertBounded(char* destination, std::size_t capacity, const char* source, std::size_t length, int from,
                   int to) noexcept {
  if (capacity == 0) return 0;
  destination[0] = '\0';
  if (!IsKnownCodePage(from) || !IsKnownCodePage(to)) return -1;
  if (source == nullptr) return 0;
  const auto* begin = reinterpret_cast<const unsigned char*>(source);
  if (to == kUtf8 && from != kUtf8) {
    return SingleByteToUtf8(destination, capacity, begin, BoundedLength(source, length),
                            from == kMazovia ? kMazoviaUtf8 : kWindows1250Utf8);
  }
  std::size_t written = 0;
  Convert(begin, begin + BoundedLength(source, length), from, to,
          [&](const unsigned char* bytes, std::size_t count, bool run) {
            const std::size_t room = capacity - 1 - written;
            if (count > room) {
              // Of a run, the characters that fit; of a character, nothing.
              if (run) {
                std::memcpy(destination + written, bytes, room);
                written += room;
              }
              return false;
            }
            std::memcpy(destination + written, bytes, count);
            written += count;
            return true;
          });
  destination[written] = '\0';
  return static_cast<int>(written);
}

std::string ConvertText(std::string_view text, int from, int to) {
  std::string result;
  if (!IsKnownCodePage(from) || !IsKnownCodePage(to)) return result;
  const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
  Convert(begin, begin + text.size(), from, to, [&](const unsigned char* bytes, std::size_t count, bool) {
    result.append(reinterpret_cast<const char*>(bytes), count);
    return true;
  });
  return result;
}

}  // namespace devhost
