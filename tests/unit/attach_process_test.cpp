// Attach scenarios that need a fresh process (the missing-function record and
// the record-size list are kept for the life of a process): the devhost
// command runs them with options and a transcript, which the tests read.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Runs the devhost command as a child process and judges it by its exit status, its printed output
// and its JSON-lines transcript. SetUp creates a demo installation, and each Run replaces output_
// and shown_ with what that one process printed and recorded; OfKind then picks transcript entries
// by kind. Within a test the installation folder outlives the processes, so it is what one Run can
// hand on to the next.
struct Shown {
  std::string kind;
  std::string text;
  std::string answer;
};

// The value of "key" in one transcript line, unescaped.
std::string JsonString(const std::string& line, const std::string& key) {
  // The searched text, quotes and colon included, is key.size() + 4 characters long, so for "kind"
  // the value starts 8 characters after the match. A missing key gives the same empty string as an
  // empty value.
  std::size_t at = line.find("\"" + key + "\":\"");
  if (at == std::string::npos) return "";
  std::string value;
  for (std::size_t i = at + key.size() + 4; i < line.size() && line[i] != '"'; ++i) {
    if (line[i] != '\\') {
      value.push_back(line[i]);
      continue;
    }
    char escaped = line[++i];
    switch (escaped) {
      case 'n':
        value.push_back('\n');
        break;
      case 't':
        value.push_back('\t');
        break;
      case 'r':
        value.push_back('\r');
        break;
      case 'u':
        value.push_back(static_cast<char>(std::stoi(line.substr(i + 1, 4), nullptr, 16)));
        i += 4;
        break;
      default:
        value.push_back(escaped);
    }
  }
  return value;
}

class DevhostRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time apart; a folder left by an
    // earlier process with the same id is removed first.
    folder_ = fs::temp_directory_path() / ("attach_run_" + std::to_string(getpid()));
    fs::remove_all(folder_);
    ASSERT_EQ(Run("create-demo " + folder_.string()), 0);
  }
  void TearDown() override { fs::remove_all(folder_); }

  // Runs devhost in the installation with a fresh transcript; standard
  // input is `input`.
  int Run(const std::string& arguments, const std::string& input = "") {
    // The transcript and the input file lie beside the installation, not in it, so they never show
    // up among its files.
    fs::path transcript = folder_.parent_path() / ("attach_run_" + std::to_string(getpid()) + ".jsonl");
    fs::path stdin_file = folder_.parent_path() / ("attach_run_" + std::to_string(getpid()) + ".in");
    std::ofstream(stdin_file) << input;
    // Without this an older transcript could be taken for this run's. If the command writes none,
    // the stream below fails to open and shown_ stays empty.
    fs::remove(transcript);
    std::string command = std::string(DEVHOST_PATH) + " --pause-scale 0";
    // create-demo names its own folder and runs before there is an installation, so it gets
    // neither --root nor --transcript.
    if (arguments.rfind("create-demo", 0) != 0) {
      command += " --root " + folder_.string() + " --transcript " + transcript.string();
    }
    // Standard input is a file even when empty, so a command that reads it meets the end of the
    // file instead of waiting for a terminal. Error output is merged into output_.
    command += " " + arguments + " < " + stdin_file.string() + " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    output_.clear();
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output_.append(buffer, count);
    int status = pclose(pipe);
    shown_.clear();
    std::ifstream in(transcript);
    for (std::string line; std::getline(in, line);) {
      shown_.push_back({JsonString(line, "kind"), JsonString(line, "text"), JsonString(line, "answer")});
    }
    fs::remove(transcript);
    fs::remove(stdin_file);
    // -1 stands for a child that did not exit by itself, for example one ended by a signal; it
    // cannot be mistaken for an exit code, which is 0 to 255.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::vector<Shown> OfKind(const std::string& kind) const {
    std::vector<Shown> found;
    for (const Shown& shown : shown_) {
      if (shown.kind == kind) found.push_back(shown);
    }
    return found;
  }

  fs::path folder_;
  std::string output_;
  std::vector<Shown> shown_;
};

const std::string kMissingFunctionsEnd =
    " z modułu głównego,\njednak moduł główny %s nie posiada. Aby naprawić tę sytuację\nzainstaluj aktualizację "
    "programu oraz wtyczki.\n\nWTYCZKA NIE ZOSTANIE ZAŁADOWANA!!!\n";

// Only the pronoun varies in the ending: "jej" for one function, "ich" for several. It replaces
// the "%s" in a copy, so the constant stays usable for the next case.
std::string MissingFunctionsText(const std::string& list, const std::string& pronoun) {
  std::string end = kMissingFunctionsEnd;
  end.replace(end.find("%s"), 2, pronoun);
  return "Wtyczka \"Integracja ze sklepem internetowym\" potrzebuje zaimportować\n" + list + end;
}

TEST_F(DevhostRun, EachDiagnosisAsTheHostShowsIt) {
  struct Case {
    const char* name;
    std::string arguments;
    std::string text;
  };
  // Bit 0 is left out of the reported mask, so missing bits 3 read as 0x00000002. Of the twelve
  // omitted functions eight are listed; 34699, 52030, 52082 and 52279 are not, since the list is
  // cut by lookup order and sorted afterwards.
  const Case cases[] = {
      {"before any attach", "diagnose --before-attach",
       "Program nie obsługuje cech 0xFFFFFFFF,\nktóre są niezbędne dla modułu 'Integracja ze sklepem internetowym'."},
      {"feature bits 0 and 1", "--missing-features 3 diagnose",
       "Program nie obsługuje cech 0x00000002,\nktóre są niezbędne dla modułu 'Integracja ze sklepem internetowym'."},
      {"one missing function", "--omit 52030 diagnose", MissingFunctionsText("funkcję o numerze 52030", "jej")},
      {"three missing functions", "--omit 52030,30018,41611 diagnose",
       MissingFunctionsText("funkcje o numerach 30018, 41611, 52030", "ich")},
      {"twelve missing functions: the first eight looked up, in ascending order",
       "--omit 52030,52279,34699,52082,52305,22205,22219,52278,52020,52451,52401,41613 diagnose",
       MissingFunctionsText("funkcje o numerach 22205, 22219, 41613, 52020, 52278, 52305, 52401, 52451", "ich")},
      {"no size chart table", "--missing-table 261 diagnose",
       "Rozmiary rekordów niektórych tabel nie zgadzają się\nmiędzy programem a wtyczką 'Integracja ze sklepem "
       "internetowym' (moduł 'libshoplink.so'):\n\n\x01tl18l33\x01TABELA\tWE WTYCZCE\tW PROGRAMIE\n"
       "\x01tp25p40\x01rozmiarowka\t2021\tbrak\n\nModuł \x02libshoplink.so\x01\nNIE zostanie załadowany!"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    EXPECT_EQ(Run(test.arguments), 0) << output_;
    std::vector<Shown> messages = OfKind("formatted-message");
    // Exactly one message: a diagnosis stops at the first cause that applies.
    ASSERT_EQ(messages.size(), 1u) << output_;
    EXPECT_EQ(messages[0].text, test.text);
  }
}

TEST_F(DevhostRun, TheRecordSizeReportReadsAsATable) {
  // This reads the drawn table in output_, where the markers and tabs of the message text have
  // become aligned columns.
  ASSERT_EQ(Run("--missing-table 261 --table-size 49=1000 diagnose"), 0);
  EXPECT_NE(output_.find("│ TABELA            WE WTYCZCE     W PROGRAMIE"), std::string::npos) << output_;
  EXPECT_NE(output_.find("│ k9                   1024           1000"), std::string::npos) << output_;
  EXPECT_NE(output_.find("│ rozmiarowka          2021           brak"), std::string::npos) << output_;
}

TEST_F(DevhostRun, EveryComparedTableIsReportedInItsOwnOrder) {
  // Every one of the fifteen tables differs; the options name them out of
  // order. A size of 0 reads as a missing table, and sizes are signed.
  ASSERT_EQ(Run("--table-size 59=0 --table-size 48=-1 --table-size 53=627 --table-size 52=902 "
                "--table-size 41=398 --table-size 99=676 --table-size 47=257 --table-size 46=950 "
                "--table-size 45=516 --table-size 44=1470 --table-size 51=436 --table-size 275=109 "
                "--missing-table 261 --table-size 49=1025 --table-size 35=1537 diagnose"),
            0)
      << output_;
  std::vector<Shown> messages = OfKind("formatted-message");
  ASSERT_EQ(messages.size(), 1u) << output_;
  // Most sizes given are the plug-in's own plus one, so a row paired with the wrong table would
  // show. The exceptions are 261 (missing), 59 (size 0, also "brak") and 48 (-1, printed with its
  // sign). The rows do not follow the table numbers: 35, 49, 261 and 275 come first.
  const char* rows[][3] = {
      {"k4", "1536", "1537"},       {"k9", "1024", "1025"},        {"rozmiarowka", "2021", "brak"},
      {"Zamienniki", "108", "109"}, {"k11", "435", "436"},         {"Tspr", "1469", "1470"},
      {"Tspr_dok", "515", "516"},   {"Tspr_kor", "949", "950"},    {"Tspr_kor_dok", "256", "257"},
      {"P_zwrot", "675", "676"},    {"p_zwrot_dok", "397", "398"}, {"Tzak", "901", "902"},
      {"Tzak_dok", "626", "627"},   {"w3", "216", "-1"},           {"d_dek", "2750", "brak"},
  };
  std::string expected =
      "Rozmiary rekordów niektórych tabel nie zgadzają się\nmiędzy programem a wtyczką 'Integracja ze sklepem "
      "internetowym' (moduł 'libshoplink.so'):\n\n\x01tl18l33\x01TABELA\tWE WTYCZCE\tW PROGRAMIE\n";
  for (const auto& row : rows)
    expected += std::string("\x01tp25p40\x01") + row[0] + "\t" + row[1] + "\t" + row[2] + "\n";
  expected += "\nModuł \x02libshoplink.so\x01\nNIE zostanie załadowany!";
  EXPECT_EQ(messages[0].text, expected);
}

TEST_F(DevhostRun, NothingIsShownWithoutTheMessageOperation) {
  // The diagnosis cannot show itself without function 35802, yet the command still ends with 0.
  EXPECT_EQ(Run("--omit 35802 diagnose"), 0);
  EXPECT_TRUE(OfKind("formatted-message").empty()) << output_;
}

TEST_F(DevhostRun, TheNoticeAnswerIsKeptForTheNextStart) {
  ASSERT_EQ(Run("--answer yes attach"), 0) << output_;
  ASSERT_EQ(OfKind("notice").size(), 1u);
  std::ifstream ini(folder_ / "EWIKLO.INI");
  std::stringstream content;
  content << ini.rdbuf();
  EXPECT_NE(content.str().find("Pytaj=1"), std::string::npos) << content.str();
  // A second process, so only the Pytaj=1 in "EWIKLO.INI" can keep the notice away.
  ASSERT_EQ(Run("attach"), 0);
  EXPECT_TRUE(OfKind("notice").empty());
}

TEST_F(DevhostRun, TheMenuIsDrawnAndReadsItsHotKeysFromTheInput) {
  // Three input lines, an unknown key, an empty line and q, give the three "menu" records checked
  // below: the menu is shown once for each line read, and no action runs.
  ASSERT_EQ(Run("menu", "x\n\nq\n"), 0) << output_;
  EXPECT_NE(output_.find("│ E  Eksport danych na WWW      │"), std::string::npos) << output_;
  EXPECT_NE(output_.find("│ A  Aktualizacja danych na WWW │"), std::string::npos) << output_;
  EXPECT_NE(output_.find("│ P  Import zamówien z WWW      │"), std::string::npos) << output_;
  EXPECT_NE(output_.find("No item has the hot key x."), std::string::npos) << output_;
  EXPECT_EQ(OfKind("menu").size(), 3u);
  EXPECT_TRUE(OfKind("menu-action").empty());
  EXPECT_NE(output_.find("detach (export 30001, no entry): 0"), std::string::npos) << output_;
}

TEST_F(DevhostRun, ARefusedAttachExitsWithOne) {
  EXPECT_EQ(Run("--refuse-module powod attach"), 1);
  EXPECT_NE(output_.find("attach (export 30001): -1 (refused)"), std::string::npos) << output_;
  // Keeping the plug-in out by its switch is no refusal: the exit code is 0, not 1.
  EXPECT_EQ(Run("--process-arg -w=wylaczwtyczki attach"), 0);
  EXPECT_NE(output_.find("switch noted: -w=wylaczwtyczki"), std::string::npos) << output_;
}

// A folder without "EWIKLO.INI" is no installation, whether it was given
// with --root or is only the current directory: nothing is written into it.
TEST_F(DevhostRun, AFolderThatIsNoInstallationIsRefusedGivenOrCurrent) {
  const fs::path empty = folder_.parent_path() / ("attach_run_empty_" + std::to_string(getpid()));
  fs::remove_all(empty);
  fs::create_directories(empty);
  const std::string expected =
      "devhost: no installation at " + empty.string() + " (create one with: devhost create-demo";
  // These commands bypass Run, which would add --root with the demo installation and so hide the
  // case of the current directory.
  for (const std::string& command : {"cd " + empty.string() + " && " + DEVHOST_PATH + " attach",
                                     std::string(DEVHOST_PATH) + " --root " + empty.string() + " attach"}) {
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[4096];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
    int status = pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), 1) << command << "\n" << output;
    EXPECT_NE(output.find(expected), std::string::npos) << command << "\n" << output;
    // Neither form may leave anything behind, not even an "EWIKLO.INI" that would make the folder
    // look like an installation next time.
    EXPECT_TRUE(fs::is_empty(empty)) << command;
  }
  fs::remove_all(empty);
}

}  // namespace
