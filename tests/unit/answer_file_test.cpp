// Reading a script's answer: the conversion of "impre.txt" from UTF-8 and
// the verdict of its one-line answer.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "devhost/core/host_files.h"
#include "devhost/core/host_memory.h"
#include "scratch_installation.h"
#include "transport/transport.h"

namespace {

namespace transport = shoplink::transport;
using Kind = transport::AnswerVerdict::Kind;

constexpr const char* kMarker = "\xEF\xBB\xBF";

class AnswerFile : public shoplink::testing::ScratchInstallation {
 protected:
  transport::AnswerVerdict Read() {
    buffer_.assign(transport::kAnswerBufferSize, '\0');
    return transport::ReadAnswerVerdict(buffer_.data());
  }
  std::vector<char> buffer_;
};

struct VerdictCase {
  const char* what;
  const char* file;  // null: no file
  Kind kind;
  const char* text;  // null: no text
};

TEST_F(AnswerFile, TheVerdictIsReadAsTheAnswerLineSays) {
  const std::string one_line = std::string(kMarker) + "OK 1234\n";
  const std::string error = std::string(kMarker) + "ERR word\n";
  const std::string ok_alone = std::string(kMarker) + "OK\n";
  const std::string second_line = std::string(kMarker) + "OK a first line that is long\nERR second\n";
  const std::string short_lines = std::string(kMarker) + "x\n\nab\nOK 5\r\n";
  const std::string both = std::string(kMarker) + "OK but ERR too\n";
  const std::string neither = std::string(kMarker) + "Zaimportowano\n";
  const std::string stale_tail = std::string(kMarker) + "xyz123\nOK";
  const VerdictCase cases[] = {
      {"one OK line", one_line.c_str(), Kind::kSuccess, "1234"},
      {"ERR keeps its leading space and line end", error.c_str(), Kind::kError, " word\n"},
      {"OK alone", ok_alone.c_str(), Kind::kSuccess, ""},
      {"empty file", "", Kind::kNone, nullptr},
      {"the first line is skipped for its marker", second_line.c_str(), Kind::kError, " second\n"},
      {"short lines are passed over, CR LF cut", short_lines.c_str(), Kind::kSuccess, "5"},
      {"ERR is looked for first", both.c_str(), Kind::kError, " too\n"},
      {"neither", neither.c_str(), Kind::kNone, nullptr},
      // The last line "OK" is shorter than the line before it: the payload is
      // empty, not the rest of the earlier line left in the buffer.
      {"OK at the end after a longer line", stale_tail.c_str(), Kind::kSuccess, ""},
      {"no file", nullptr, Kind::kNone, nullptr},
  };
  for (const VerdictCase& c : cases) {
    std::filesystem::remove("impre.txt");
    if (c.file != nullptr) WriteFile("impre.txt", c.file);
    transport::AnswerVerdict verdict = Read();
    EXPECT_EQ(verdict.kind, c.kind) << c.what;
    if (c.text == nullptr) {
      EXPECT_EQ(verdict.text, nullptr) << c.what;
    } else {
      ASSERT_NE(verdict.text, nullptr) << c.what;
      EXPECT_STREQ(verdict.text, c.text) << c.what;
      EXPECT_GE(verdict.text, buffer_.data()) << c.what;
      EXPECT_LT(verdict.text, buffer_.data() + buffer_.size()) << c.what;
    }
  }
}

TEST_F(AnswerFile, ConversionPutsTheMarkerBeforeTheFirstLineAndKeepsEveryLineEnd) {
  WriteFile("impre.txt", "OK Zażółć gęślą jaźń\r\nŁÓDŹ\nostatnia");
  transport::ConvertAnswerFile();
  EXPECT_EQ(ReadFile("impre.txt"), std::string(kMarker) +
                                       "OK Za\xA7\xA2\x92\x8D g\x91\x9El\x86 ja\xA6\xA4\r\n"
                                       "\x9C\xA3"
                                       "D\xA0\nostatnia");
  EXPECT_FALSE(Exists("Temp.$$$"));
}

TEST_F(AnswerFile, AMissingAnswerBecomesAnEmptyFileWithoutTheMarker) {
  transport::ConvertAnswerFile();
  EXPECT_TRUE(Exists("impre.txt"));
  EXPECT_EQ(ReadFile("impre.txt"), "");
  EXPECT_FALSE(Exists("Temp.$$$"));
  EXPECT_EQ(Read().kind, Kind::kNone);
}

// Whatever stops the conversion (its buffers, a full disk at any point of
// the scratch file), the shop's answer stays as it came and no scratch file
// is left.
TEST_F(AnswerFile, AConversionThatCannotBeCompletedLeavesTheAnswerAsItCame) {
  const std::string answer = "ERR Błąd importu: brak grupy\ndruga linia\n";
  struct StopCase {
    const char* what;
    long failing_allocation;  // 0: none
    long long disk_space;     // negative: no limit
  };
  const StopCase cases[] = {
      {"first buffer", 1, -1},
      {"second buffer", 2, -1},
      {"disk full before the marker", 0, 0},
      {"disk full inside the marker", 0, 2},
      {"disk full in the first line", 0, 10},
      {"disk full at the last byte", 0, 3 + 41 - 1},  // 41 bytes in host text
  };
  for (const StopCase& c : cases) {
    WriteFile("impre.txt", answer);
    {
      devhost::ScopedDiskSpace space(c.disk_space);
      std::optional<devhost::ScopedFailingAllocation> fail;
      if (c.failing_allocation != 0) fail.emplace(c.failing_allocation);
      EXPECT_FALSE(transport::ConvertAnswerFile()) << c.what;
    }
    EXPECT_EQ(ReadFile("impre.txt"), answer) << c.what;
    EXPECT_FALSE(Exists("Temp.$$$")) << c.what;
  }
  // Room for exactly the converted file: it is converted.
  WriteFile("impre.txt", answer);
  {
    devhost::ScopedDiskSpace space(3 + 41);
    EXPECT_TRUE(transport::ConvertAnswerFile());
  }
  EXPECT_EQ(ReadFile("impre.txt").size(), 3u + 41u);
}

}  // namespace
