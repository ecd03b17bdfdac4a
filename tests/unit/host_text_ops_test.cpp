// The host's text operations, called as the plug-in calls them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "frame/host_api.h"

namespace {

namespace host = shoplink::host;

TEST(HostText, CopyTextCopiesAtMostTheMaximumAndTerminates) {
  struct Case {
    const char* source;
    int maximum;
    const char* expected;
  };
  const Case cases[] = {
      {"Kubek", 10, "Kubek"}, {"Kubek", 5, "Kubek"}, {"Kubek", 3, "Kub"},
      {"Kubek", 0, ""},       {"Kubek", -1, ""},     {"", 4, ""},
  };
  for (const Case& c : cases) {
    // maximum + 1 bytes on the heap: exactly what the copy may use.
    std::vector<char> destination(static_cast<std::size_t>(c.maximum > 0 ? c.maximum + 1 : 1), 'x');
    EXPECT_EQ(host::CopyText(destination.data(), c.source, c.maximum), destination.data());
    EXPECT_STREQ(destination.data(), c.expected) << c.source << " " << c.maximum;
  }
  // The source is not read beyond the maximum.
  std::vector<char> unterminated = {'a', 'b', 'c'};
  char destination[4];
  host::CopyText(destination, unterminated.data(), 3);
  EXPECT_STREQ(destination, "abc");
  // Every length up to past 16, into a fresh buffer and moved within one
  // (the destination a little before or after the source).
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
  for (std::size_t length = 0; length <= 20; ++length) {
    const std::string text = alphabet.substr(0, length);
    std::vector<char> fresh(length + 1, 'x');
    host::CopyText(fresh.data(), text.c_str(), static_cast<int>(length));
    EXPECT_EQ(std::string(fresh.data()), text) << length;
    for (std::size_t shift : {1, 3}) {
      std::string later = std::string(shift, '-') + text;
      host::CopyText(later.data(), later.c_str() + shift, static_cast<int>(length));
      EXPECT_EQ(std::string(later.c_str()), text) << length << " moved back " << shift;
      std::vector<char> earlier(length + shift + 1, '\0');
      std::memcpy(earlier.data(), text.data(), length);
      host::CopyText(earlier.data() + shift, earlier.data(), static_cast<int>(length));
      EXPECT_EQ(std::string(earlier.data() + shift), text) << length << " moved on " << shift;
    }
  }
}

TEST(HostText, TrimmingWorksInPlaceOnBothEnds) {
  struct Case {
    const char* text;
    const char* trimmed;      // TrimText: blanks, tabs, line ends
    const char* blanks_only;  // TrimBlanks
  };
  const Case cases[] = {
      {"  Kubek mały  ", "Kubek mały", "Kubek mały"},
      {"\t linia\r\n", "linia", "\t linia\r\n"},
      {" \n\t x y \t\n ", "x y", "\n\t x y \t\n"},
      {"   ", "", ""},
      {"", "", ""},
      {"bez", "bez", "bez"},
      {"x", "x", "x"},
      {" ", "", ""},
      {"\n", "", "\n"},
      {"linia\r\n", "linia", "linia\r\n"},
      {"\tlinia", "linia", "\tlinia"},
      {" \r\nlinia", "linia", "\r\nlinia"},
      // Other control bytes, and letters whose codes lie 32 or 64 above a
      // blank's, stay.
      {"\v x\f", "\v x\f", "\v x\f"},
      {"@`\xA0\xC0", "@`\xA0\xC0", "@`\xA0\xC0"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    EXPECT_EQ(host::TrimText(text.data()), text.data());
    EXPECT_STREQ(text.c_str(), c.trimmed) << '"' << c.text << '"';
    text = c.text;
    EXPECT_EQ(host::TrimBlanks(text.data()), text.data());
    EXPECT_STREQ(text.c_str(), c.blanks_only) << '"' << c.text << '"';
  }
}

TEST(HostText, ToLowerCharLowersAsciiAndThePolishCapitals) {
  // The two arrays are paired by index: 0x9C at position 3 becomes 0x92.
  const unsigned char upper[] = {0x8F, 0x95, 0x90, 0x9C, 0xA5, 0xA3, 0x98, 0xA0, 0xA1};
  const unsigned char lower[] = {0x86, 0x8D, 0x91, 0x92, 0xA4, 0xA2, 0x9E, 0xA6, 0xA7};
  for (int byte = 0; byte < 256; ++byte) {
    int expected = byte;
    if (byte >= 'A' && byte <= 'Z') expected = byte + 32;
    for (std::size_t i = 0; i < sizeof upper; ++i) {
      if (upper[i] == byte) expected = lower[i];
    }
    EXPECT_EQ(host::ToLowerChar(byte), expected) << std::hex << byte;
    // A sign-extended char comes back in the same form.
    EXPECT_EQ(host::ToLowerChar(static_cast<signed char>(byte)), static_cast<signed char>(expected)) << byte;
  }
  // A value that is no character passes through whole, not cut to its low byte.
  EXPECT_EQ(host::ToLowerChar(0x1234), 0x1234);
}

}  // namespace
