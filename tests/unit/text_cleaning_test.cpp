// The cleaning of collected texts: the control bytes XML cannot carry
// dropped, alone or in the pass that blanks the markup.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>

#include "frame/host_api.h"
#include "text/escape.h"
#include "text/piece_format.h"
#include "text/xml_safe.h"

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

// BlankMarkupInto against the steps, for `input` copied into `size` bytes.
void ExpectBlankMarkupIntoAsTheSteps(const std::string& input, std::size_t size) {
  std::string in_turn = input;
  std::string expected(size, 'x');
  shoplink::host::CopyText(expected.data(), text::BlankMarkup(in_turn.data()), static_cast<int>(size - 1));
  text::BlankMarkupDroppingControls(expected.data());
  std::string at_once = input;
  std::string copy(size, 'x');
  EXPECT_EQ(text::BlankMarkupInto(at_once.data(), {copy.data(), size}), copy.data());
  EXPECT_STREQ(copy.c_str(), expected.c_str()) << input << " in " << size;
  EXPECT_STREQ(at_once.c_str(), in_turn.c_str()) << input;
  // A length given only for a copy each of whose bytes is the same in UTF-8.
  std::string again = input;
  std::string plain_copy(size, 'x');
  std::size_t plain_length = 0;
  text::BlankMarkupInto(again.data(), {plain_copy.data(), size}, &plain_length);
  EXPECT_STREQ(plain_copy.c_str(), expected.c_str()) << input << " in " << size;
  if (plain_length != text::kNoPlainLength) {
    EXPECT_EQ(plain_length, std::strlen(expected.c_str())) << input << " in " << size;
    for (const char c : expected) {
      if (c == '\0') break;
      EXPECT_TRUE(text::SameInUtf8(static_cast<unsigned char>(c))) << input << " in " << size;
    }
  }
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
      // Whole words, and a last word that overlaps the one before: with a
      // byte to change in the overlap or after it, after a dropped byte,
      // and the bytes the word tests take for a closer look but keep.
      "abcdefgh",
      "abcdefghijklmnop",
      "abcdefghij<",
      "abcdefgh>ijk",
      "abcdefghijklmnopq\x01",
      "abcdefg\x01hijklmnopqr",
      "abcdefghij#^|~klmnopq",
      "#^|~abcd",
  };
  for (const std::string& input : inputs) {
    for (std::size_t size = 1; size <= input.size() + 2; ++size) ExpectBlankMarkupIntoAsTheSteps(input, size);
  }
}

// A copy of a text that fits and needs nothing is given its length when no
// byte needs the host's conversion.
TEST(BlankMarkupInto, GivesThePlainLength) {
  const std::pair<std::string, std::size_t> cases[] = {
      {"Kubek ceramiczny 250 ml", 23},
      {"Kubek (duzy), 250-ml.", 21},
      {"Kubek #1 ~ 2", text::kNoPlainLength},  // looked at closer: not known
      {"Kubek \x86 1234", text::kNoPlainLength},
      {"Kubek <1234>", text::kNoPlainLength},  // changed: not known
      {"abc", text::kNoPlainLength},           // shorter than a word: not looked at
  };
  for (const auto& [input, plain_length] : cases) {
    std::string text = input;
    char copy[64];
    std::size_t given = 0;
    text::BlankMarkupInto(text.data(), copy, &given);
    EXPECT_EQ(given, plain_length) << input;
  }
}

// Texts of every length to five words with one byte to change, or one the
// word tests take but the cleaning keeps, at each place: the words a text
// that fits is copied by, whole and overlapping, and the steps after them.
TEST(BlankMarkupInto, EveryLengthAndPlace) {
  for (std::size_t length = 1; length <= 41; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      for (const char odd : {'<', '&', '"', '\\', '\n', '\x01', '\t', '#', '~', '\x86'}) {
        std::string input(length, 'a');
        input[at] = odd;
        for (const std::size_t size : {length / 2 + 1, length, length + 1}) {
          ExpectBlankMarkupIntoAsTheSteps(input, size);
        }
      }
    }
  }
}

// BlankMarkupAttribute against BlankMarkup and then XmlSafeAttribute, for
// `input` into `size` bytes: the result, the bytes after it, the cleaned
// text, and plain only when no byte needs the host's conversion.
void ExpectBlankMarkupAttributeAsTheSteps(const std::string& input, std::size_t size) {
  std::string cleaned = input;
  std::string expected(size, 'x');
  const std::string_view expected_view = text::XmlSafeAttribute(text::BlankMarkup(cleaned.data()), expected);
  std::string at_once = input;
  std::string safe(size, 'x');
  const std::string_view safe_view = text::BlankMarkupAttribute(at_once.data(), safe);
  EXPECT_EQ(safe_view.data(), safe.data());
  EXPECT_EQ(safe_view, expected_view) << input << " in " << size;
  EXPECT_EQ(safe, expected) << input << " in " << size;  // the NUL and the bytes after it alike
  EXPECT_STREQ(at_once.c_str(), cleaned.c_str()) << input << " in " << size;
  std::string again = input;
  bool plain = false;
  EXPECT_EQ(text::BlankMarkupAttribute(again.data(), safe, &plain), expected_view) << input << " in " << size;
  if (plain) {
    for (const char c : expected_view) EXPECT_TRUE(text::SameInUtf8(static_cast<unsigned char>(c))) << input;
  }
}

// The one pass gives what BlankMarkup and then XmlSafeAttribute give, in
// the attribute and in the cleaned text: markup and entities (blanked
// before the attribute sees them), blanks the trim takes, tabs, control
// bytes, high bytes, words with and without anything to change, and every
// capacity from none to one past the whole result, so that each piece,
// the tab's entity included, is cut where it no longer fits.
TEST(BlankMarkupAttribute, IsBlankMarkupThenXmlSafeAttribute) {
  const std::string inputs[] = {
      "",
      "plain",
      "  a<\x01>b  ",
      "\n<x>\r\n",
      "a\tb\x1f\"c\"\x0b'd'\\",
      "&amp; &lt;b&gt; &#9;",
      "\t",
      "\t\t x \t\t",
      "\x01\x02\x1f",
      " \x01 ",
      "Kubek & spodek",
      "Kubek ceramiczny duzy 250 ml",
      "abcdefgh",
      "abcdefghij<",
      "abcdefghijklmnop\t",
      "abcdefgh\x01ijklmnop\tqrstuvwx",
      "abcdefg'hijklmn\\opqrstuv&w\"",
      "\tabcdefghijklmnopqrstuvw\n",
      "\x7f\x80\x8f\x86\x95\x8d\x90\x91\x9c\x92 \xa5\xa4\xa3\xa2 \xff",
      "abcdefghij#^|~klmnopq",
      "abcdefghijklmnopq\x01",
      "abcdefgh\x86ijklmno",
      "abcdefghijklmno\x7f",
  };
  for (const std::string& input : inputs) {
    std::string in_turn = input;
    std::string whole(text::XmlSafeBufferSize(input.size()), 'x');
    const std::size_t longest = text::XmlSafeAttribute(text::BlankMarkup(in_turn.data()), whole).size();
    for (std::size_t size = 0; size <= longest + 2; ++size) ExpectBlankMarkupAttributeAsTheSteps(input, size);
  }
}

// Texts of every length to five words with one byte to change, or one the
// word tests take but the cleaning keeps, at each place, in a buffer they
// fit whole and in one they do not.
TEST(BlankMarkupAttribute, EveryLengthAndPlace) {
  for (std::size_t length = 1; length <= 41; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      for (const char odd : {'<', '&', '"', '\\', '\n', '\x01', '\t', '#', '~', '\x86'}) {
        std::string input(length, 'a');
        input[at] = odd;
        for (const std::size_t size : {length / 2 + 1, length, length + 1, length + 5}) {
          ExpectBlankMarkupAttributeAsTheSteps(input, size);
        }
      }
    }
  }
}

}  // namespace
