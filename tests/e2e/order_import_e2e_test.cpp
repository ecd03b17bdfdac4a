// The order import end to end: orders placed in the reference shop reach the
// demo installation as sales documents through the devhost command, the real
// plug-in module and the shop's order script, arrive once, and an issued
// document's status reaches the shop.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "devhost/core/store/store.h"
#include "json_value.h"
#include "reference_shop.h"

namespace {

namespace fs = std::filesystem;
namespace e2e = shoplink::e2e;

// Runs the order import against a demo installation and a live reference shop, both set up afresh
// in one temporary folder. Orders travel from the shop through the devhost menu command into the
// store files, and an issued document's status travels back to the shop. Each devhost step is a
// command run to its end, so the checks see it through the transcript, the store on disk and the
// shop's own report. The shop has to be running before the settings are written, because they
// carry its port and the key below, which both sides must share.
constexpr const char* kAuthKey = "klucz-zamowien-42";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class OrderImportEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    static int tests = 0;
    // The process id keeps parallel runs apart and the counter keeps the tests of one process
    // apart: a second test in process 4711 would use slo4711_2.
    folder_ = fs::temp_directory_path() / ("slo" + std::to_string(getpid()) + "_" + std::to_string(++tests));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    root_ = folder_ / "inst";
    ASSERT_EQ(e2e::RunCommand({DEVHOST_PATH, "create-demo", root_.string()}).exit_code, 0);
    e2e::ShopOptions options;
    options.auth_key = kAuthKey;
    shop_ = std::make_unique<e2e::ReferenceShop>(folder_ / "shop", options);
    ASSERT_TRUE(shop_->ok());
    std::string settings = ReadFile(root_ / "EWIKLO.INI");
    // The section is appended to the text just read, so the demo's own settings survive the
    // truncating write below.
    settings += "[SklepWWW]\r\nSerwerWWW=127.0.0.1:" + std::to_string(shop_->http_port) +
                "\r\nDirWWW=katalog_skryptow/\r\nCzyHTTPS=0\r\nAuthKey=" + kAuthKey + "\r\n";
    std::ofstream(root_ / "EWIKLO.INI", std::ios::binary | std::ios::trunc) << settings;
  }
  void TearDown() override {
    // The shop goes first because its data folder lies inside the one deleted next. After a failed
    // SetUp the pointer may still be null, which reset accepts.
    shop_.reset();
    fs::remove_all(folder_);
  }

  // Runs "Import zamówien z WWW" (hot key P); the transcript's events.
  std::vector<e2e::JsonValue> Import() {
    const fs::path transcript = folder_ / "transcript.jsonl";
    // Without this, a run that writes no transcript would be judged by the events of the previous
    // import. With it, such a run yields an empty list.
    fs::remove(transcript);
    const e2e::CommandResult run = e2e::RunCommand({DEVHOST_PATH, "--root", root_.string(), "--transcript",
                                                    transcript.string(), "--pause-scale", "0", "menu", "P", "q"});
    EXPECT_EQ(run.exit_code, 0) << run.output;
    std::vector<e2e::JsonValue> events;
    std::ifstream in(transcript);
    std::string line;
    while (std::getline(in, line)) {
      e2e::JsonValue value;
      EXPECT_TRUE(e2e::ParseJson(line, &value)) << line;
      events.push_back(value);
    }
    return events;
  }
  // Takes the first event of the kind. If there is none, the placeholder, such as "(no
  // import-summary)", makes the failing comparison name what was absent.
  static std::string Text(const std::vector<e2e::JsonValue>& events, const std::string& kind) {
    for (const e2e::JsonValue& event : events) {
      if (event["kind"].text == kind) return event["text"].text;
    }
    return "(no " + kind + ")";
  }
  // The store number of the document that holds the order.
  std::string DocumentOf(const std::string& order) const {
    std::string error;
    // Loaded from disk on each call, so the lookup sees what the last finished command saved, not
    // an earlier state.
    std::unique_ptr<devhost::store::Store> store = devhost::store::Store::Load((root_ / "store").string(), &error);
    for (const auto& record : store->table(44)->records) {
      if (record.Text(2, record.size()) != order) continue;
      return std::to_string(record.Get<std::int32_t>(1457));
    }
    return "(none)";
  }
  std::vector<std::string> OrderIds() const {
    std::string error;
    std::unique_ptr<devhost::store::Store> store = devhost::store::Store::Load((root_ / "store").string(), &error);
    EXPECT_TRUE(store) << error;
    std::vector<std::string> ids;
    for (const auto& record : store->table(44)->records) {
      const std::string id = record.Text(2, record.size());
      // Keeps only ids that start with "WWW-", which leaves out the other rows of the table.
      // Repeats are kept on purpose: an order stored twice would appear twice and fail the
      // comparison.
      if (id.rfind("WWW-", 0) == 0) ids.push_back(id);
    }
    return ids;
  }
  std::vector<std::string> ShopStates() const {
    e2e::JsonValue shown;
    EXPECT_TRUE(e2e::ParseJson(shop_->Show(), &shown));
    std::vector<std::string> states;
    for (const e2e::JsonValue& order : shown["orders"].items)
      states.push_back(order["id"].text + " " + order["state"].text);
    return states;
  }

  fs::path folder_;
  fs::path root_;
  std::unique_ptr<e2e::ReferenceShop> shop_;
};

TEST_F(OrderImportEndToEnd, OrdersPlacedInTheShopBecomeDocumentsOnceAndTheListShowsThem) {
  ASSERT_EQ(
      e2e::RunCommand({REFSHOP_PROGRAM, "add-order", "--data", (folder_ / "shop").string(), "--sample"}).exit_code, 0);
  const auto first = Import();
  const std::string summary = Text(first, "import-summary");
  // A search backwards from position 0 can only match at the start, so this pins the first line of
  // the summary and leaves the rest free.
  EXPECT_EQ(summary.rfind("imported 2 order(s)\n", 0), 0u) << summary;
  EXPECT_NE(summary.find("product ZES-XMAS"), std::string::npos) << summary;
  const std::string list = Text(first, "host-list");
  EXPECT_NE(list.find("WWW-1001"), std::string::npos) << list;
  EXPECT_NE(list.find("WWW-1002"), std::string::npos) << list;
  EXPECT_EQ(OrderIds(), (std::vector<std::string>{"WWW-1001", "WWW-1002"}));
  EXPECT_FALSE(fs::exists(root_ / "zamowienia.txt")) << "deleted after the import";
  EXPECT_EQ(ShopStates(), (std::vector<std::string>{"WWW-1001 handed out", "WWW-1002 handed out"}));

  // No status yet: the shop hands both out again, and the host keeps them once.
  const std::string again = Text(Import(), "import-summary");
  // Both orders are still "handed out" at the shop, so they come again: 0 new and 2 known. The id
  // list below must stay at two entries.
  EXPECT_EQ(again.rfind("imported 0 order(s), 2 already in the store\n", 0), 0u) << again;
  EXPECT_EQ(OrderIds(), (std::vector<std::string>{"WWW-1001", "WWW-1002"}));

  // Issuing the first order's document tells the shop, which stops handing it out.
  const e2e::CommandResult issued = e2e::RunCommand(
      {DEVHOST_PATH, "--root", root_.string(), "--pause-scale", "0", "sales", "issue", DocumentOf("WWW-1001")});
  EXPECT_EQ(issued.exit_code, 0) << issued.output;
  EXPECT_EQ(ShopStates(), (std::vector<std::string>{"WWW-1001 status 1", "WWW-1002 handed out"}));
  const std::string third = Text(Import(), "import-summary");
  // Only WWW-1002 is offered now, hence 0 new and 1 known instead of 2.
  EXPECT_EQ(third.rfind("imported 0 order(s), 1 already in the store\n", 0), 0u) << third;
  EXPECT_EQ(third.find("WWW-1001"), std::string::npos) << third;
}

}  // namespace
