/*
 * Checks that the _host literal turns Polish letters into single Mazovia bytes at compile time and
 * leaves ASCII, control bytes and format marks alone.
 */
#include "text/host_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace shoplink::text_literals;

TEST(HostText, PolishLettersBecomeMazoviaBytes) {
  constexpr auto& text = "ĄąĆćĘęŁłŃńÓóŚśŹźŻż"_host;
  const std::string expected = "\x8F\x86\x95\x8D\x90\x91\x9C\x92\xA5\xA4\xA3\xA2\x98\x9E\xA0\xA6\xA1\xA7";
  EXPECT_EQ(std::string(text.c_str()), expected);
  // One byte per letter: 18 in all.
  EXPECT_EQ(text.size(), expected.size());
}

TEST(HostText, AsciiAndControlBytesPassUnchanged) {
  constexpr auto& text = "Brak pamieci\n\x01tl18l33\x01%s\t%d"_host;
  EXPECT_STREQ(text.c_str(), "Brak pamieci\n\x01tl18l33\x01%s\t%d");
}

}  // namespace
