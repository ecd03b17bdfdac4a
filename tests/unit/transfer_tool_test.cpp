// The transfer tool as the host runs it: the argument vector the program
// receives, its exit code, the message for it and the entry in "curl.log".
// A stand-in program plays "curl" here; the real one runs in the end-to-end
// tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devhost/core/host_state.h"
#include "frame/host_api.h"
#include "scratch_installation.h"
#include "standin_program.h"
#include "transport/transport.h"

namespace {

namespace transport = shoplink::transport;
namespace host = shoplink::host;
using Words = std::vector<std::string>;

// Each test runs in the scratch folder with a program named "curl" that reports back the arguments
// it was given and ends with the exit code the test chose. The date is pinned, so whole log
// entries can be compared as text.
class TransferTool : public shoplink::testing::ScratchInstallation {
 protected:
  // The base must be set up first, because the substitute program is created in folder_. TearDown
  // undoes the steps in reverse, so the program is gone before the base cleans up.
  void SetUp() override {
    ScratchInstallation::SetUp();
    standin_ = std::make_unique<shoplink::testing::StandInProgram>(folder_, "curl");
    // The options outlive the test, so the old date is kept here and put back in TearDown;
    // otherwise later tests would run with the pinned one.
    previous_today_ = devhost::Options().today;
    devhost::Options().today = "20240305";
    WriteFile("data.xml", "<katalog/>\n");
  }
  void TearDown() override {
    devhost::Options().today = previous_today_;
    standin_.reset();
    ScratchInstallation::TearDown();
  }
  // The default password holds a quote and a space, and the user name holds spaces and an
  // ampersand, so faulty quoting would split or damage an argument. The directory has a slash at
  // both ends, which is why the expected URL ends in "/tx9//".
  int Upload(const char* password = "tajne\"ha slo") {
    return transport::UploadWithTransferTool("data.xml", "ftp.example.com", "jan & co", password, "/tx9/");
  }

  std::unique_ptr<shoplink::testing::StandInProgram> standin_;
  std::string previous_today_;
};

TEST_F(TransferTool, ASuccessfulRunGetsSixArgumentsAndLeavesNoTrace) {
  EXPECT_EQ(Upload(), 1);
  // The comparison is made on the argument vector after parsing: user and password arrive as one
  // word, with the quote intact and no escape characters left over.
  EXPECT_EQ(standin_->Arguments(), (Words{"-k", "ftp://ftp.example.com/tx9//", "-u", "jan & co:tajne\"ha slo", "-T",
                                          std::string(host::GetWorkFileDirectory("data.xml")) + "data.xml"}));
  EXPECT_FALSE(Exists("curl.log"));
  EXPECT_TRUE(UiEventsSinceStart().empty());
}

struct ExitCase {
  int code;
  const char* message;  // UTF-8, as the transcript holds it
};

// Codes 3 and 62 share one message, as do 67 and 74. Codes 9 and 1 have no message of their own
// and get the general text with the number in it.
TEST_F(TransferTool, EachExitCodeGivesItsMessageAndALogEntryWithoutThePassword) {
  const ExitCase cases[] = {
      {3, "Niepoprawny URL podczas wysyłania pliku\ndata.xml"},
      {62, "Niepoprawny URL podczas wysyłania pliku\ndata.xml"},
      {6, "Nie można odnaleźć serwera ftp.example.com"},
      {7, "Nie można połączyć się z serwerem podczas wysyłania pliku\ndata.xml"},
      {8, "Brak uprawnień do zapisu plików na serwer FTP podczas wysyłania pliku\ndata.xml"},
      {67, "Błąd logowania na serwerze podczas wysyłania pliku\ndata.xml"},
      {74, "Błąd logowania na serwerze podczas wysyłania pliku\ndata.xml"},
      {70, "Brak miejsca na serwerze FTP podczas wysyłania pliku\ndata.xml"},
      {9, "Błąd CURL (9)\n\nPodczas wysyłania pliku\ndata.xml"},
      {1, "Błąd CURL (1)\n\nPodczas wysyłania pliku\ndata.xml"},
  };
  // The log is read once after the loop, so the expected text grows by one entry per case, in the
  // order of the runs.
  std::string expected_log;
  // This text begins with a space and follows "CURL ", so the entry has two spaces there. It is
  // the quoted command line, with the password replaced by four asterisks.
  const std::string arguments = " -k \"ftp://ftp.example.com/tx9//\" -u \"jan & co:****\" -T \"" +
                                std::string(host::GetWorkFileDirectory("data.xml")) + "data.xml\"";
  for (const ExitCase& c : cases) {
    standin_->SetExitCode(c.code);
    // Events pile up over the loop, so each case checks that exactly one was added and then looks
    // at the last.
    const std::size_t before = UiEventsSinceStart().size();
    EXPECT_EQ(Upload(), 0) << c.code;
    const auto events = UiEventsSinceStart();
    ASSERT_EQ(events.size(), before + 1) << c.code;
    EXPECT_EQ(events.back().kind, "message-box");
    EXPECT_EQ(events.back().title, "Uwaga");
    EXPECT_EQ(events.back().style, 1);
    EXPECT_EQ(events.back().text, c.message) << c.code;
    expected_log += "Data:20240305 Komenda CURL zakonczyla sie niepowodzeniem, blad nr " + std::to_string(c.code) +
                    ":\r\nCURL " + arguments + "\r\n-------------\r\n";
  }
  const std::string log = ReadFile("curl.log");
  EXPECT_EQ(log, expected_log) << "appended, one entry per failed run";
  // The search uses the part of the password before its quote, so it would also find a copy in
  // which the quote had been escaped.
  EXPECT_EQ(log.find("tajne"), std::string::npos);
}

TEST_F(TransferTool, WithoutItsLogTheMessageIsStillShown) {
  std::filesystem::create_directory("curl.log");  // cannot be opened as a file
  // Code 7 has its own message, so the check shows that the choice of text does not depend on the
  // log being writable.
  standin_->SetExitCode(7);
  EXPECT_EQ(Upload(), 0);
  const auto events = UiEventsSinceStart();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].text, "Nie można połączyć się z serwerem podczas wysyłania pliku\ndata.xml");
}

TEST_F(TransferTool, AToolThatCannotBeStartedCountsAsAnUnlistedExitCode) {
  // No program can be found through this PATH, so the run ends with 127, which takes the same
  // general text as codes 9 and 1.
  setenv("PATH", "/nonexistent-directory", 1);
  EXPECT_EQ(Upload(), 0);
  const auto events = UiEventsSinceStart();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].text, "Błąd CURL (127)\n\nPodczas wysyłania pliku\ndata.xml");
}

// The runner itself: exactly the parsed arguments, the exit code, and 127 for
// a program that is not there.
TEST_F(TransferTool, TheHostRunsTheProgramWithExactlyTheParsedArguments) {
  standin_->SetExitCode(42);
  // Leading blanks are dropped, quotes group words, and "" stays as an empty argument. In f\\\"g
  // the first two backslashes give one and the third escapes the quote, so the program receives
  // f\"g.
  EXPECT_EQ(host::RunProgram(0, "curl", "curl", R"( a "b c" "d \"e\"" f\\\"g "" h)", 0), 42);
  EXPECT_EQ(standin_->Arguments(), (Words{"a", "b c", "d \"e\"", "f\\\"g", "", "h"}));
  EXPECT_EQ(host::RunProgram(0, "curl", "curl", "", 0), 42);
  // An empty argument text must give no arguments at all, not a single empty one.
  EXPECT_EQ(standin_->Arguments(), Words{});
  EXPECT_EQ(host::RunProgram(0, "no-such-program-anywhere", "no-such-program-anywhere", " x", 0), 127);
  EXPECT_EQ(host::RunProgram(0, "", "", "", 0), 127);
}

}  // namespace
