// Host texts written as stored: nothing changes in a text that needs no
// change, and whatever a text holds, the document parses and reads back.
#include <gtest/gtest.h>

#include <algorithm>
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
