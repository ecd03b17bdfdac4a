// The cleaning of collected texts: the control bytes XML cannot carry
// dropped, alone or in the pass that blanks the markup.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "frame/host_api.h"
#include "text/escape.h"

namespace {

namespace text = shoplink::text;

TEST(DropControlBytes, KeepsTabLineEndsAndEveryOtherByte) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"a\001b\010\013\014\016\037c", "abc"},
      {"\x01\x02\x1f", ""},
      {"\t1\n2\r", "\t1\n2\r"},
      {"<a&b>\"'\\ \x7f\x80\xff", "<a&b>\"'\\ \x7f\x80\xff"},
  };
  for (const auto& [input, expected] : cases) {
    std::string buffer = input;
    EXPECT_EQ(text::DropControlBytes(buffer.data()), buffer.data());
    EXPECT_STREQ(buffer.c_str(), expected.c_str()) << input;
  }
}

// One pass does what BlankMarkup and then DropControlBytes do.
TEST(BlankMarkupDroppingControls, IsBlankMarkupThenDropControlBytes) {
  const std::string inputs[] = {
      "", "plain", "  a<\x01>b  ", "\x01 a \x02", "\n<x>\r\n", "a\tb\x1f\"c\"\x0b'd'\\", "\x01\x02", " \x01 ",
  };
  for (const std::string& input : inputs) {
    std::string in_turn = input;
    text::DropControlBytes(text::BlankMarkup(in_turn.data()));
    std::string at_once = input;
    EXPECT_EQ(text::BlankMarkupDroppingControls(at_once.data()), at_once.data());
    EXPECT_STREQ(at_once.c_str(), in_turn.c_str()) << input;
  }
  std::string buffer = " Kubek <\001duzy>\n";
  EXPECT_STREQ(text::BlankMarkupDroppingControls(buffer.data()), "Kubek  duzy ");
}

// The one pass gives what the three steps give, in the copy and in the
// cleaned text: markup and blanks at either end (which the copy's trim
// takes), control bytes, and copies of every capacity up to one past the
// text.
TEST(BlankMarkupInto, IsBlankMarkupCopyTextThenBlankMarkupDroppingControls) {
  const std::string inputs[] = {
      "",
      "plain",
      "  a<\x01>b  ",
      "\x01 a \x02",
      "\n<x>\r\n",
      "a\tb\x1f\"c\"\x0b'd'\\",
      "\x01\x02",
      " \x01 ",
      "<a",
      "a>",
      "\"",
      "\x01<a>\x01",
      "a \x01",
      "\x01 a",
      "a<\tb",
      "Kubek & spodek",
      // Longer than a machine word: words with nothing to change, and with
      // markup, a control byte or a tab in a word past the first.
      "Kubek ceramiczny duzy 250 ml",
      "Kubek ceramiczny <duzy>",
      "abcdefgh\x01ijklmnop",
      "abcdefghijklmno\"p",
      "\tabcdefghijklmnopqrstuvw\n",
      "abcdefg'hijklmn\\opqrstuv&w",
      "\x8f\x86\x95\x8d\x90\x91\x9c\x92 \xa5\xa4\xa3\xa2 1234567",
  };
  for (const std::string& input : inputs) {
    for (std::size_t size = 1; size <= input.size() + 2; ++size) {
      std::string in_turn = input;
      std::string expected(size, 'x');
      shoplink::host::CopyText(expected.data(), text::BlankMarkup(in_turn.data()), static_cast<int>(size - 1));
      text::BlankMarkupDroppingControls(expected.data());
      std::string at_once = input;
      std::string copy(size, 'x');
      EXPECT_EQ(text::BlankMarkupInto(at_once.data(), {copy.data(), size}), copy.data());
      EXPECT_STREQ(copy.c_str(), expected.c_str()) << input << " in " << size;
      EXPECT_STREQ(at_once.c_str(), in_turn.c_str()) << input;
    }
  }
}

}  // namespace
