// The host's code pages and its conversions, called as the plug-in calls
// them (through the host wrappers).
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "devhost/core/codepage.h"
#include "frame/host_api.h"

namespace {

namespace host = shoplink::host;
using shoplink::host::kHostCodePage;
using shoplink::host::kUtf8;
using shoplink::host::kWindowsCodePage;

// Converts with a destination of exactly `size` bytes on the heap, so that
// a write past it is caught; the source is given without a NUL and with its
// length, so that a read past it is caught too.
struct Converted {
  int result;
  std::string text;
};
Converted Convert(const std::string& source, int size, int from, int to) {
  std::vector<char> input(source.begin(), source.end());
  std::vector<char> output(static_cast<std::size_t>(size));
  int result = host::ConvertCodePage(output.data(), size, input.data(), static_cast<int>(input.size()), from, to);
  return {result, size > 0 ? std::string(output.data()) : std::string()};
}

std::string ToUtf8(const std::string& host_text) {
  return Convert(host_text, static_cast<int>(host_text.size() * 4 + 1), kHostCodePage, kUtf8).text;
}
std::string ToHost(const std::string& utf8) {
  return Convert(utf8, static_cast<int>(utf8.size() + 1), kUtf8, kHostCodePage).text;
}

TEST(HostCodePage, ThePolishLettersBecomeTheirUtf8Bytes) {
  struct Letter {
    unsigned char mazovia;
    const char* utf8;
  };
  const Letter letters[] = {
      {0x8F, "\xC4\x84"}, {0x86, "\xC4\x85"}, {0x95, "\xC4\x86"}, {0x8D, "\xC4\x87"}, {0x90, "\xC4\x98"},
      {0x91, "\xC4\x99"}, {0x9C, "\xC5\x81"}, {0x92, "\xC5\x82"}, {0xA5, "\xC5\x83"}, {0xA4, "\xC5\x84"},
      {0xA3, "\xC3\x93"}, {0xA2, "\xC3\xB3"}, {0x98, "\xC5\x9A"}, {0x9E, "\xC5\x9B"}, {0xA0, "\xC5\xB9"},
      {0xA6, "\xC5\xBA"}, {0xA1, "\xC5\xBB"}, {0xA7, "\xC5\xBC"},
  };
  for (const Letter& letter : letters) {
    std::string byte(1, static_cast<char>(letter.mazovia));
    EXPECT_EQ(ToUtf8(byte), letter.utf8) << std::hex << int{letter.mazovia};
    EXPECT_EQ(ToHost(letter.utf8), byte) << std::hex << int{letter.mazovia};
  }
}

TEST(HostCodePage, EveryByteHasItsOwnCharacterAndComesBack) {
  std::string all;
  for (int byte = 1; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
  std::string utf8 = ToUtf8(all);
  EXPECT_EQ(ToHost(utf8), all);

  std::set<char32_t> characters;
  for (int byte = 0; byte < 256; ++byte) {
    char32_t character = devhost::MazoviaToUnicode(static_cast<unsigned char>(byte));
    characters.insert(character);
    EXPECT_EQ(devhost::UnicodeToMazovia(character), byte);
    if (byte < 0x80) {
      EXPECT_EQ(character, static_cast<char32_t>(byte));
    }
  }
  EXPECT_EQ(characters.size(), 256u);
  // Away from the Polish letters the high half is code page 437's.
  EXPECT_EQ(devhost::MazoviaToUnicode(0x80), U'\u00C7');
  EXPECT_EQ(devhost::MazoviaToUnicode(0x81), U'\u00FC');
  EXPECT_EQ(devhost::MazoviaToUnicode(0x9B), U'\u00A2');
  EXPECT_EQ(devhost::MazoviaToUnicode(0xB0), U'\u2591');
  EXPECT_EQ(devhost::MazoviaToUnicode(0xE1), U'\u00DF');
  EXPECT_EQ(devhost::MazoviaToUnicode(0xFF), U'\u00A0');
}

TEST(HostCodePage, ACharacterTheTargetLacksBecomesAQuestionMark) {
  EXPECT_EQ(ToHost("cena 5\xE2\x82\xAC, \xC3\xBC"), "cena 5?, \x81");  // euro sign, ü
  EXPECT_EQ(ToHost("\xF0\x9F\x98\x80!"), "?!");                        // outside the BMP
  // Windows-1250 has no box drawing characters.
  EXPECT_EQ(Convert("\xB0", 4, kHostCodePage, kWindowsCodePage).text, "?");
}

TEST(HostCodePage, InvalidUtf8GivesOneQuestionMarkPerByte) {
  struct Case {
    const char* name;
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      {"stray continuation byte", "a\x80z", "a?z"},
      {"lead byte followed by ASCII",
       "\xC4"
       "A",
       "?A"},
      {"two-byte sequence cut at the end", "ab\xC4", "ab?"},
      {"three-byte sequence cut at the end", "\xE2\x82", "??"},
      {"four-byte sequence cut at the end", "x\xF0\x9F\x98", "x???"},
      {"overlong slash", "\xC0\xAF", "??"},
      {"overlong three-byte", "\xE0\x80\xAF", "???"},
      {"overlong four-byte", "\xF0\x80\x80\xAF", "????"},
      {"surrogate", "\xED\xA0\x80", "???"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "????"},
      {"bytes never used", "\xFE\xFF", "??"},
      {"valid after invalid", "\xFF\xC5\x82", "?\x92"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToHost(c.input), c.expected) << c.name;
    // UTF-8 to UTF-8 cleans the text the same way.
    EXPECT_EQ(Convert(c.input, 64, kUtf8, kUtf8).text, ToUtf8(c.expected)) << c.name;
  }
}

TEST(HostCodePage, TheLengthEndsTheSourceEvenInsideACharacter) {
  // "ł" is two bytes; a length of one leaves half of it.
  EXPECT_EQ(Convert("\xC5\x82", 8, kUtf8, kHostCodePage).text, "\x92");
  std::vector<char> input = {'\xC5', '\x82'};
  char output[8];
  EXPECT_EQ(host::ConvertCodePage(output, sizeof output, input.data(), 1, kUtf8, kHostCodePage), 1);
  EXPECT_STREQ(output, "?");
  // A NUL inside the length ends the text.
  EXPECT_EQ(host::ConvertCodePage(output, sizeof output, "ab\0cd", 5, kUtf8, kHostCodePage), 2);
  EXPECT_STREQ(output, "ab");
  // -1: up to the NUL.
  EXPECT_EQ(host::ConvertCodePage(output, sizeof output, "\x86\x8D", -1, kHostCodePage, kUtf8), 4);
  EXPECT_STREQ(output, "\xC4\x85\xC4\x87");
}

TEST(HostCodePage, TheOutputStopsAtTheCapacityWithoutSplittingACharacter) {
  const std::string host_text = "a\x86\x8D";  // "aąć": 5 bytes of UTF-8
  struct Case {
    int size;
    int result;
    std::string text;
  };
  const Case cases[] = {
      {6, 5, "a\xC4\x85\xC4\x87"},  // exactly fits with its NUL
      {5, 3, "a\xC4\x85"},          // one short: "ć" does not fit whole
      {4, 3, "a\xC4\x85"},         {3, 1, "a"}, {2, 1, "a"}, {1, 0, ""},
  };
  for (const Case& c : cases) {
    Converted converted = Convert(host_text, c.size, kHostCodePage, kUtf8);
    EXPECT_EQ(converted.result, c.result) << "size " << c.size;
    EXPECT_EQ(converted.text, c.text) << "size " << c.size;
  }
  // Towards the host code page: one byte per character.
  EXPECT_EQ(Convert("\xC4\x85\xC4\x87x", 3, kUtf8, kHostCodePage).text, "\x86\x8D");
  EXPECT_EQ(Convert("\xC4\x85\xC4\x87x", 4, kUtf8, kHostCodePage).text, "\x86\x8Dx");
}

TEST(HostCodePage, NoRoomOrUnknownCodesWriteNothingMore) {
  char output[4] = {'x', 'x', 'x', 'x'};
  EXPECT_EQ(host::ConvertCodePage(output, 0, "abc", -1, kHostCodePage, kUtf8), 0);
  EXPECT_EQ(output[0], 'x');
  EXPECT_EQ(host::ConvertCodePage(output, sizeof output, "abc", -1, 2, kUtf8), -1);
  EXPECT_STREQ(output, "");
  EXPECT_EQ(host::ConvertCodePage(output, sizeof output, nullptr, -1, kHostCodePage, kUtf8), 0);
  EXPECT_STREQ(output, "");
}

TEST(HostCodePage, WindowsTextBecomesHostTextInPlace) {
  // "Zażółć gęślą jaźń" written on Windows.
  char text[] = "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 \x81";
  EXPECT_EQ(host::ConvertTextInPlace(text, text, kWindowsCodePage, kHostCodePage), 19);
  EXPECT_STREQ(text, "Za\xA7\xA2\x92\x8D g\x91\x9El\x86 ja\xA6\xA4 ?");
  // The capital letters too.
  char capitals[] = "\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF";
  host::ConvertTextInPlace(capitals, capitals, kWindowsCodePage, kHostCodePage);
  EXPECT_STREQ(capitals, "\x8F\x95\x90\x9C\xA5\xA3\x98\xA0\xA1");
}

TEST(HostCodePage, InPlaceTowardsUtf8IsCutAtTheSourceLength) {
  // On the heap at its exact size, so that a write past it is caught.
  std::vector<char> text = {'\x86', 'b', 'c', '\x8D', '\0'};  // "ąbcć"
  EXPECT_EQ(host::ConvertTextInPlace(text.data(), text.data(), kHostCodePage, kUtf8), 4);
  EXPECT_STREQ(text.data(),
               "\xC4\x85"
               "bc");

  std::vector<char> utf8 = {'\xC4', '\x85', 'b', '\xC4', '\x87', '\0'};
  EXPECT_EQ(host::ConvertTextInPlace(utf8.data(), utf8.data(), kUtf8, kHostCodePage), 3);
  EXPECT_STREQ(utf8.data(),
               "\x86"
               "b\x8D");
}

}  // namespace

// A destination too small stops at a whole character: inside a run of ASCII
// after as many characters as fit, before a letter that does not fit whole.
TEST(HostCodePage, ASmallDestinationStopsAtAWholeCharacter) {
  struct Case {
    const char* source;  // host text
    int size;
    int result;
    const char* converted;
  };
  const Case cases[] = {
      {"abcdef", 4, 3, "abc"},        {"ab\x86x", 4, 2, "ab"}, {"ab\x86x", 5, 4, "ab\xC4\x85"},
      {"\x86xyz", 4, 3, "\xC4\x85x"}, {"abc", 4, 3, "abc"},    {"", 1, 0, ""},
  };
  for (const Case& c : cases) {
    const Converted converted = Convert(c.source, c.size, kHostCodePage, kUtf8);
    EXPECT_EQ(converted.result, c.result) << c.source << " in " << c.size;
    EXPECT_EQ(converted.text, c.converted) << c.source << " in " << c.size;
  }
}

// Towards UTF-8 a single-byte text goes a byte at a time: for every byte of
// both code pages, among ASCII, and for every destination size, the result
// is the longest run of whole characters of the unbounded conversion that
// fits, cut neither inside a two- nor a three-byte character.
TEST(HostCodePage, ABoundedSingleByteTextIsAWholeCharacterPrefixOfItsConversion) {
  for (int from : {int{kHostCodePage}, int{kWindowsCodePage}}) {
    for (int byte = 0x80; byte < 0x100; ++byte) {
      const std::string source = std::string("a") + static_cast<char>(byte) + "b" + static_cast<char>(byte);
      std::vector<std::string> characters;
      for (char c : source) characters.push_back(devhost::ConvertText(std::string(1, c), from, kUtf8));
      for (int size = 1; size <= 14; ++size) {
        std::string expected;
        for (const std::string& character : characters) {
          if (expected.size() + character.size() > static_cast<std::size_t>(size - 1)) break;
          expected += character;
        }
        const Converted converted = Convert(source, size, from, kUtf8);
        ASSERT_EQ(converted.text, expected) << from << ": " << byte << " in " << size;
        ASSERT_EQ(converted.result, static_cast<int>(expected.size())) << from << ": " << byte << " in " << size;
      }
    }
  }
  // An undefined byte of Windows-1250 is a '?' of one byte.
  EXPECT_EQ(Convert("\x81x", 3, kWindowsCodePage, kUtf8).text, "?x");
}
