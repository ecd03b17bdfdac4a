// The development host splits argument texts as a Windows program's runtime
// does, and the plug-in quotes the transfer tool's values so that each comes
// back as exactly one argument.
#include "devhost/core/programs/windows_command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "transport/transfer_tool_arguments.h"

namespace {

using Words = std::vector<std::string>;

struct SplitCase {
  const char* text;
  Words words;
};

TEST(WindowsCommandLine, SplitsByTheRuntimesRules) {
  const SplitCase cases[] = {
      {"", {}},
      {"  \t ", {}},
      {" -k a  b\tc ", {"-k", "a", "b", "c"}},
      {R"("abc" d e)", {"abc", "d", "e"}},
      {R"(a\\\b d"e f"g h)", {R"(a\\\b)", "de fg", "h"}},
      {R"(a\\\"b c d)", {R"(a\"b)", "c", "d"}},
      {R"(a\\\\"b c" d e)", {R"(a\\b c)", "d", "e"}},
      {R"("" x)", {"", "x"}},
      {R"(a""b)", {"ab"}},
      // Inside quotes a doubled quote is a literal one and ends the quoted part.
      {R"("a""b c" d)", {R"(a"b)", "c d"}},
      {R"(a"b"" c d)", {R"(ab")", "c", "d"}},
      {R"("""x""" y)", {R"("x")", "y"}},
      {R"("unterminated arg)", {"unterminated arg"}},
      {R"(trailing\)", {R"(trailing\)"}},
      {R"("C:\dir with space\\" next)", {R"(C:\dir with space\)", "next"}},
  };
  for (const SplitCase& c : cases) {
    EXPECT_EQ(devhost::SplitWindowsArguments(c.text), c.words) << "text: " << c.text;
  }
}

TEST(WindowsCommandLine, EveryQuotedValueComesBackAsOneUnchangedArgument) {
  const char* values[] = {
      "",
      "plain",
      "with space",
      R"(say "hi")",
      R"(back\slash)",
      R"(ends in backslash\)",
      R"(ends in two\\)",
      R"(\"quote after backslash)",
      R"(\\\"three then quote)",
      R"(user "x" & y:pa ss\"word\\)",
      "tab\there",
      "a & b | c > d ^ e % f",
      "\"\"",
  };
  for (const char* value : values) {
    std::string text = " -u ";
    shoplink::transport::AppendQuotedArgument(text, value);
    text += " next";
    EXPECT_EQ(devhost::SplitWindowsArguments(text), (Words{"-u", value, "next"})) << "value: " << value;
  }
}

TEST(WindowsCommandLine, TheTransferToolsArgumentsAreSixAndInOrder) {
  shoplink::transport::TransferToolValues values{"ftp.example.com", "/tx9/",       R"(jan "k" & co)",
                                                 R"(p\"a ss\)",     "/home/shop/", "data.xml"};
  std::string text = shoplink::transport::TransferToolArguments(values);
  EXPECT_EQ(text.front(), ' ');
  EXPECT_EQ(devhost::SplitWindowsArguments(text), (Words{"-k", "ftp://ftp.example.com/tx9//", "-u",
                                                         R"(jan "k" & co:p\"a ss\)", "-T", "/home/shop/data.xml"}));
  // A directory without a leading "/" is joined to the host as it is.
  values.remote_directory = "path_ftp";
  EXPECT_EQ(devhost::SplitWindowsArguments(shoplink::transport::TransferToolArguments(values))[1],
            "ftp://ftp.example.compath_ftp/");
}

}  // namespace
