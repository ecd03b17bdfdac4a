// The remote-name test of the image upload: which bytes make a name faulty.
#include <gtest/gtest.h>

#include <string>

#include "catalog/actions/data_document_send.h"

namespace {

using shoplink::catalog::HasForbiddenNameChar;

TEST(HasForbiddenNameChar, AllowsLettersDigitsAndFivePunctuationMarksOnly) {
  struct NameCase {
    std::string name;
    bool forbidden;
  };
  const NameCase cases[] = {
      {"", false},
      {"KAW_001.jpg", false},
      {"c:\\obrazki\\kubek.JPG", false},
      {"o'neil.png", false},
      {"ZES.1.jpg", false},
      {"kubek-2.jpg", true},        // a hyphen
      {"kawa arabica.jpg", true},   // a space
      {"obrazki/kubek.jpg", true},  // a slash
      {"m\x92ynek.jpg", true},      // the Polish letter ł in host text
      {"caf\xE9.jpg", true},        // any byte from 0x80 up
      {"\x7F", true},
      {"a\tb", true},
  };
  for (const NameCase& c : cases) EXPECT_EQ(HasForbiddenNameChar(c.name.c_str()), c.forbidden) << c.name;
  for (int byte = 1; byte < 256; ++byte) {
    const char text[] = {static_cast<char>(byte), '\0'};
    const bool allowed = (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                         byte == '_' || byte == '.' || byte == '\\' || byte == ':' || byte == '\'';
    EXPECT_EQ(HasForbiddenNameChar(text), !allowed) << "byte " << byte;
  }
}

}  // namespace
