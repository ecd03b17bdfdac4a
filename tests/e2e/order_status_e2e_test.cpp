// Order statuses end to end: the devhost command drives the host's document
// processing ("devhost sales ...") with the real plug-in module on a demo
// installation that points at the reference shop; the tests read what the
// shop recorded, what the store saved and the transcript.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "devhost/core/codepage.h"
#include "menu_session.h"

namespace {

namespace fs = std::filesystem;
namespace e2e = shoplink::e2e;
using e2e::ReadFile;
using e2e::WriteFile;

// Drives single document actions through the devhost command and compares three views of the
// result: the statuses the shop recorded, the events in the transcript and the saved store file. A
// test first calls Configure with a profile number, then Sales, which runs one command to its end
// and returns that run's events. The shop's record grows over the whole test, while the transcript
// and output_ cover the latest run only. The static helpers reduce a transcript to comparable
// strings or check that its boxes and hook calls balance.
class OrderStatusEndToEnd : public e2e::MenuEndToEnd {
 protected:
  // Runs "devhost sales ACTION N" with the options; returns the transcript.
  std::vector<e2e::JsonValue> Sales(const std::string& action, int number, std::vector<std::string> options = {}) {
    const fs::path transcript = folder_ / "transcript.jsonl";
    // Removed so that the events read below can only come from this run, as a test may call Sales
    // several times with the same path.
    fs::remove(transcript);
    std::vector<std::string> arguments = {
        DEVHOST_PATH, "--root", root_.string(), "--transcript", transcript.string(), "--pause-scale", "0"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    // The action words go last, after the caller's options: Sales("cancel", 2, {"--answer",
    // "yes"}) ends in "--answer yes sales cancel 2".
    arguments.insert(arguments.end(), {"sales", action, std::to_string(number)});
    const e2e::CommandResult run = e2e::RunCommand(arguments);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    // Kept for tests that also check what the command printed, such as its "saved:" lines.
    output_ = run.output;
    std::vector<e2e::JsonValue> lines;
    std::ifstream in(transcript);
    for (std::string line; std::getline(in, line);) {
      e2e::JsonValue value;
      EXPECT_TRUE(e2e::ParseJson(line, &value)) << line;
      lines.push_back(value);
    }
    return lines;
  }

  // (order, status) of every change the shop recorded, in order.
  std::vector<std::pair<std::string, int>> ShopStatuses() const {
    std::vector<std::pair<std::string, int>> statuses;
    const e2e::JsonValue held = Holds(*shop_);
    // Reads the shop's full record, not just the latest change, so expectations must count the
    // statuses of earlier Sales calls in the same test.
    for (const e2e::JsonValue& row : held["order_statuses"].items) {
      statuses.emplace_back(row["order_id"].text, static_cast<int>(row["status"].number));
    }
    return statuses;
  }

  static std::vector<std::string> Kinds(const std::vector<e2e::JsonValue>& transcript, const std::string& kind) {
    std::vector<std::string> texts;
    for (const e2e::JsonValue& line : transcript) {
      // Title and text are joined with a bar, so an event without a title starts with it, as in
      // "|Zamowienie anulowane".
      if (line["kind"].text == kind) texts.push_back(line["title"].text + "|" + line["text"].text);
    }
    return texts;
  }

  // Every status box closed, and each call passed on to the host's own hook
  // of the table.
  static void ExpectBoxesClosedAndPassedOn(const std::vector<e2e::JsonValue>& transcript, int table) {
    // An opened box adds one and a closed box takes one away, so the sum must end at 0. The hook
    // of the given table must be counted exactly once: a second call fails just as a lost one
    // does.
    int open = 0, passed = 0;
    for (const e2e::JsonValue& line : transcript) {
      if (line["kind"].text == "status") ++open;
      if (line["kind"].text == "close-status") --open;
      if (line["kind"].text == "table-hook" && line["number"].number == table) ++passed;
    }
    EXPECT_EQ(open, 0) << "a status box was left open";
    EXPECT_EQ(passed, 1) << "the call reached the host's own hook of table " << table;
  }
};

TEST_F(OrderStatusEndToEnd, IssuingADocumentOfTheStandardProfileSendsStatus1) {
  Configure(0);
  auto transcript = Sales("issue", 1);
  EXPECT_EQ(ShopStatuses(), (std::vector<std::pair<std::string, int>>{{"1024", 1}}));
  EXPECT_EQ(Kinds(transcript, "status"),
            (std::vector<std::string>{"/change_status.php?id=1024&s=1|Trwa zmiana statusu zamowienia na stronie www"}));
  ExpectBoxesClosedAndPassedOn(transcript, 45);
  // A document typed in the host has no identifier: nothing is sent.
  transcript = Sales("issue", 4);
  // Still the one entry from document 1. A second entry would mean that document 4 had sent
  // something.
  EXPECT_EQ(ShopStatuses().size(), 1u);
  EXPECT_TRUE(Kinds(transcript, "status").empty());
  ExpectBoxesClosedAndPassedOn(transcript, 45);
}

TEST_F(OrderStatusEndToEnd, CancellingForProfile30SendsStatus6AndSavesAnulowane) {
  Configure(30);
  auto transcript = Sales("cancel", 2, {"--answer", "yes"});
  EXPECT_EQ(ShopStatuses(), (std::vector<std::pair<std::string, int>>{{"1025", 6}}));
  EXPECT_EQ(Kinds(transcript, "question"), (std::vector<std::string>{"Uwaga|Czy chcesz anulowac zamowienie?"}));
  EXPECT_EQ(Kinds(transcript, "message"), (std::vector<std::string>{"|Zamowienie anulowane"}));
  ExpectBoxesClosedAndPassedOn(transcript, 44);
  // Read from disk after the command has ended, so the checks below cover what was really saved:
  // the new text is there, 1025 is gone and 1024 in another row is untouched.
  const std::string documents = ReadFile(root_ / "store" / "sales_documents.txt");
  EXPECT_NE(documents.find("order_id = Anulowane\n"), std::string::npos) << documents;
  EXPECT_EQ(documents.find("order_id = 1025\n"), std::string::npos);
  EXPECT_NE(documents.find("order_id = 1024\n"), std::string::npos) << "the other rows are kept";
  EXPECT_NE(output_.find("saved: header of document 2: order_id: \"1025\" -> \"Anulowane\""), std::string::npos)
      << output_;
}

TEST_F(OrderStatusEndToEnd, TheReadyQuestionAnsweredNoSendsNothingAndYesSendsStatus2) {
  Configure(0);
  auto transcript = Sales("ready", 1, {"--answer", "no"});
  // Answering no stops only the status. The call must still reach the host's own hook once, as the
  // box check below requires.
  EXPECT_TRUE(ShopStatuses().empty());
  EXPECT_EQ(Kinds(transcript, "question"),
            (std::vector<std::string>{"Komunikat|Zmiana statusu zamowienia 1024 na WWW na gotowe?"}));
  ExpectBoxesClosedAndPassedOn(transcript, 45);
  transcript = Sales("ready", 1, {"--answer", "yes"});
  EXPECT_EQ(ShopStatuses(), (std::vector<std::pair<std::string, int>>{{"1024", 2}}));
  ExpectBoxesClosedAndPassedOn(transcript, 45);
}

// Profile 34 sends the remarks: spaces, an ampersand and Polish letters
// arrive as one value, the document's own bytes.
TEST_F(OrderStatusEndToEnd, RemarksArriveAsOneValueByteForByte) {
  Configure(34);
  // Sets the workstation number that the last check of this test expects back from the shop as 2.
  WriteFile(root_ / "local" / "EWIKLOLOCAL.INI", "[SklepWWW]\r\nNrStanowiska=2\r\n");
  const fs::path file = root_ / "store" / "sales_documents.txt";
  std::string documents = ReadFile(file);
  const std::string from = "remarks = P-1026 dostawa kurierem";
  const std::string remarks = "P-1026 dostawa & kurier: Łódź, ul. Żółta 5";
  // Must stop the test here if the demo text has changed, because replace throws when given the
  // position npos.
  ASSERT_NE(documents.find(from), std::string::npos);
  documents.replace(documents.find(from), from.size(), "remarks = " + remarks);
  WriteFile(file, documents);

  auto transcript = Sales("issue", 3, {"--host-option", "1"});
  ExpectBoxesClosedAndPassedOn(transcript, 45);
  const auto rows = Holds(*shop_)["order_statuses"].items;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0]["order_id"].text, "1026");
  EXPECT_EQ(rows[0]["status"].number, 3);
  EXPECT_EQ(rows[0]["remarks"].text, remarks);
  std::string hex;
  // The document's bytes are in the host's code page, so the UTF-8 literal is converted before the
  // comparison. The unsigned type matters: Polish letters have bytes above 127, which as negative
  // values would index outside the digit table.
  for (unsigned char c : devhost::Utf8ToHost(remarks)) {
    static const char kDigits[] = "0123456789abcdef";
    // High half first, then low: the ampersand, byte 0x26, gives 2 and 6 and so adds "26".
    hex += {kDigits[c >> 4], kDigits[c & 15]};
  }
  EXPECT_EQ(rows[0]["remarks_hex"].text, hex);
  // The number is above 65535, so it also shows that the value is not cut to 16 bits on the way,
  // which would leave 4464.
  EXPECT_EQ(rows[0]["customer"].number, 70000);
  EXPECT_EQ(rows[0]["workstation"].number, 2) << "the second parameter s";
}

}  // namespace
