// Host texts written as stored: nothing changes in a text that needs no
// change, and whatever a text holds, the document parses and reads back.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>

#include "text/piece_format.h"
#include "text/xml_safe.h"
#include "xml_document.h"

namespace {

using shoplink::testing::ParseXml;
using shoplink::testing::XmlElement;
using shoplink::text::XmlSafeAttribute;
using shoplink::text::XmlSafeBufferSize;
using shoplink::text::XmlSafeCData;

TEST(XmlSafe, AttributeReplacesOnlyWhatItMust) {
  const std::pair<std::string, std::string> cases[] = {
      {"KAW-001/2 (x) 50% ok?", "KAW-001/2 (x) 50% ok?"},
      {"\x92\xa2\xff\x7f", "\x92\xa2\xff\x7f"},  // bytes from 0x7F up are the host's to convert
      {"a\"b<c&d>e'f", "a&quot;b&lt;c&amp;d>e'f"},
      {"1\t2\n3\r4", "1&#9;2&#10;3&#13;4"},
      {"\x01x\x08\x0b\x0c\x0e\x1fy", "xy"},
      {"]]>", "]]>"},
      {"", ""},
      {"abc\x86", "abc\x86"},
      {"\x7f", "\x7f"},
  };
  for (const auto& [input, expected] : cases) {
    char buffer[XmlSafeBufferSize(32)];
    const std::string_view safe = XmlSafeAttribute(input.c_str(), buffer);
    EXPECT_EQ(safe, expected) << input;  // the length it reports
    EXPECT_EQ(safe.data(), buffer);
    EXPECT_EQ(buffer[safe.size()], '\0') << input;
    // Plain exactly when no byte needs the host's conversion.
    bool plain = false;
    EXPECT_EQ(XmlSafeAttribute(input.c_str(), buffer, &plain), expected) << input;
    EXPECT_EQ(plain, std::all_of(safe.begin(), safe.end(),
                                 [](char c) { return shoplink::text::SameInUtf8(static_cast<unsigned char>(c)); }))
        << input;
  }
}

TEST(XmlSafe, CDataSplitsTheEndMark) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain <&> text", "plain <&> text"},
      {"a]]>b", "a]]]]><![CDATA[>b"},
      {"]]]>", "]]]]]><![CDATA[>"},
      {"]]>]]>", "]]]]><![CDATA[>]]]]><![CDATA[>"},
      {"]]", "]]"},
      {"x\x01\ty\x1f", "x\ty"},
  };
  for (const auto& [input, expected] : cases) {
    char buffer[XmlSafeBufferSize(32) * 3];
    EXPECT_EQ(XmlSafeCData(input.c_str(), buffer), expected) << input;
  }
}

// A result stops before the first piece that does not fit whole, and is
// always terminated.
TEST(XmlSafe, Capacity) {
  char buffer[32];
  EXPECT_EQ(XmlSafeAttribute("abc", std::span(buffer, 4)), "abc");
  EXPECT_EQ(XmlSafeAttribute("abcd", std::span(buffer, 4)), "abc");
  EXPECT_EQ(XmlSafeAttribute("a\"", std::span(buffer, 8)), "a&quot;");
  EXPECT_EQ(XmlSafeAttribute("a\"b", std::span(buffer, 8)), "a&quot;");
  EXPECT_EQ(XmlSafeAttribute("a\"", std::span(buffer, 7)), "a");
  EXPECT_EQ(XmlSafeAttribute("a\"bcd", std::span(buffer, 9)), "a&quot;b");  // a run cut where it stops
  EXPECT_EQ(XmlSafeAttribute("ab\001cd", std::span(buffer, 4)), "abc");     // a dropped byte takes no room
  EXPECT_STREQ(XmlSafeCData("a]]>", std::span(buffer, 17)), "a]]]]><![CDATA[>");
  EXPECT_STREQ(XmlSafeCData("a]]>", std::span(buffer, 16)), "a");
  EXPECT_EQ(XmlSafeAttribute("abc", std::span(buffer, 0)).size(), 0u);  // takes nothing
  // The buffer size for a text holds its worst case.
  const std::string quotes(20, '"');
  char exact[XmlSafeBufferSize(20)];
  EXPECT_EQ(std::string(XmlSafeAttribute(quotes.c_str(), exact)).size(), 6u * 20);
}

// A text read a word at a time from its field gives what it gives read byte
// by byte: fields of every size to a few words, texts of every length in
// them, a byte the attribute changes, drops or leaves to the conversion at
// each place, with bytes after the NUL that would need a look, and buffers
// that hold the field or only a part of what the text becomes.
TEST(XmlSafe, AttributeInFieldIsTheAttribute) {
  const char odd_bytes[] = {'"', '&', '<', '\t', '\x01', '\x7f', '\x86', '\xff', '>', '#', '\''};
  for (std::size_t size = 1; size <= 26; ++size) {
    for (std::size_t length = 0; length < size; ++length) {
      for (std::size_t at = 0; at <= length; ++at) {
        for (const char odd : odd_bytes) {
          std::string field(size, '"');  // what follows the NUL
          for (std::size_t i = 0; i < length; ++i) field[i] = static_cast<char>('a' + i);
          if (at < length) field[at] = odd;
          field[length] = '\0';
          for (const std::size_t capacity : {size + 1, XmlSafeBufferSize(size), size / 2 + 1}) {
            char by_words[XmlSafeBufferSize(26)], by_bytes[XmlSafeBufferSize(26)];
            bool words_plain = false, bytes_plain = false;
            const std::string_view words =
                shoplink::text::XmlSafeAttributeInField(field, std::span(by_words, capacity), &words_plain);
            const std::string_view bytes = XmlSafeAttribute(field.c_str(), std::span(by_bytes, capacity), &bytes_plain);
            ASSERT_EQ(words, bytes) << size << "/" << length << "/" << at << " in " << capacity;
            ASSERT_EQ(words.data(), by_words);
            ASSERT_EQ(by_words[words.size()], '\0');
            ASSERT_EQ(words_plain, bytes_plain) << size << "/" << length << "/" << at << " in " << capacity;
          }
        }
      }
    }
  }
}

// What a parser reads back: the text less the bytes XML cannot carry.
TEST(XmlSafe, ReadsBackThroughAParser) {
  const std::string inputs[] = {
      "\"<&>'", "]]>", "a]]]>b", "tab\there", "line\nend", "\x01\x02ctl\x1f", "&amp; already", "<![CDATA[x]]>",
  };
  for (const std::string& input : inputs) {
    std::string carried;
    for (char c : input) {
      if (static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r') carried += c;
    }
    char attribute[XmlSafeBufferSize(64)], data[XmlSafeBufferSize(64) * 3];
    const std::string document = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<e a=\"" +
                                 std::string(XmlSafeAttribute(input.c_str(), attribute)) + "\"><![CDATA[" +
                                 XmlSafeCData(input.c_str(), data) + "]]></e>\n";
    XmlElement root;
    std::string error;
    ASSERT_TRUE(ParseXml(document, &root, &error)) << error << "\n" << document;
    EXPECT_EQ(root["a"], carried) << input;
    EXPECT_EQ(root.text, carried) << input;
  }
}

}  // namespace
