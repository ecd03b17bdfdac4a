// Order statuses sent from the sales-document hooks: the status tables by
// profile, the path and its server sets, the questions and messages, the
// fields the hooks change and save. The shop is not reachable here (a closed
// loopback port): the requests are read from the host's network journal.
#include "workflows/order_status.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "devhost/core/codepage.h"
#include "devhost/core/host_events.h"
#include "devhost/core/network/network_journal.h"
#include "devhost/core/sales_processing.h"
#include "devhost/core/store/store.h"
#include "devhost/core/table_events.h"
#include "devhost/core/tables.h"
#include "frame/event_hook.h"
#include "frame/installation_profile.h"
#include "frame/table_hooks.h"
#include "scratch_installation.h"
#include "workflows/pending_statuses.h"

namespace {

using devhost::HostToUtf8;
using devhost::Utf8ToHost;

// Record indexes are the document numbers less one. Document 1 is complete and not pending.
// Documents 2 to 4 are pending, of which 3 has no order_id. Document 4 also has entry_flags set
// and no second identifier or remarks, so a copy into either field can be seen.
constexpr const char* kDocuments = R"(
[document]
number = 1
order_id = Z-100
order_id_alt = ALT-7
remarks = Uwagi do zamówienia
ready_flag = 1
customer_number = 1002
[document]
number = 2
order_id = Z-200
remarks = "Płatność: przelew"
status_pending = 1
[document]
number = 3
remarks = typed in the host
status_pending = 1
[document]
number = 4
order_id = Z-400
status_pending = 1
entry_flags = 1
)";

// The item tests address these by index. Item 0 names product 99, which kProducts does not have;
// item 1 has no code or value yet; item 2 is a line without a product; item 3 already has the
// value 7, which differs from its product's 300.
constexpr const char* kItems = R"(
[item]
document = 1
warehouse = 0
product_number = 99
symbol = GONE-1
[item]
document = 1
warehouse = 0
product_number = 1
symbol = KAW-001
[item]
document = 1
name = Transport
[item]
document = 1
warehouse = 0
product_number = 2
symbol = KAW-002
sales_value = 7
)";

constexpr const char* kProducts = R"(
[product]
warehouse = 0
number = 1
symbol = KAW-001
pkwiu = 10.83.11.0
sales_value = 250
[product]
warehouse = 0
number = 2
symbol = KAW-002
pkwiu = 10.83.12.0
sales_value = 300
)";

// The customer of document 1. The Polish letter in the surname makes the recipient check cover the
// conversion to and from the host's code page too.
constexpr const char* kCustomers = R"(
[customer]
number = 1002
symbol = KLI-002
surname = Wiśniewski
)";

// Raises the host's sales events through the real table hooks and then looks at three traces: the
// requests in the network journal, the user-interface events and the calls that reached the host's
// own hooks.
class OrderStatus : public shoplink::testing::ScratchInstallation {
 protected:
  void SetUp() override {
    ScratchInstallation::SetUp();
    // Saved whole, because the tests change answers, host_option and host_texts as well as the two
    // options set here.
    saved_options_ = devhost::Options();
    devhost::Options().pause_scale = 0;
    // A question for which a test queued no answer is declined, so an unexpected question does not
    // send a status by itself.
    devhost::Options().default_answer = "no";
    Configure("");
    LoadStore(kDocuments);
    ASSERT_EQ(shoplink::frame::InstallTableHooks(), 0);
    // Comes last, so that events from the setup do not count in a test that checks without calling
    // Clear() first.
    Clear();
  }
  void TearDown() override {
    // The hooks go before the profile and the store are reset, so no hook of the plug-in is left
    // in place while these are taken away.
    shoplink::frame::RemoveTableHooks();
    shoplink::frame::ResetInstallationProfileForTesting();
    devhost::store::SetActiveStore(nullptr);
    devhost::Options() = saved_options_;
    ScratchInstallation::TearDown();
  }

  // Two server sets on closed loopback ports, told apart by their folders.
  void Configure(const std::string& extra) {
    // Both sets share host and port, so only the folders jeden/ and dwa/ show in a URL which set
    // was chosen. The extra text continues the SklepWWW section unless it opens one of its own.
    WriteFile("EWIKLO.INI",
              "[Sklep]\r\nPytaj=1\r\n[SklepWWW]\r\nSerwerWWW=127.0.0.1:9\r\nDirWWW=jeden/\r\n"
              "SerwerWWW2=127.0.0.1:9\r\nDirWWW2=dwa/\r\nCzyHTTPS=0\r\nAuthKey=klucz\r\n" +
                  extra);
  }
  // Replaces the active store with a new one, so changes that hooks saved in an earlier case are
  // gone. If the texts cannot be read, the check below returns from this helper alone and the
  // former store stays active.
  void LoadStore(const char* documents) {
    std::string error;
    auto store = devhost::store::Store::FromTexts({{"sales_documents.txt", documents},
                                                   {"sales_items.txt", kItems},
                                                   {"products.txt", kProducts},
                                                   {"customers.txt", kCustomers}},
                                                  "store", &error);
    ASSERT_TRUE(store) << error;
    devhost::store::SetActiveStore(std::move(store));
  }
  // The network and hook journals are emptied, while the user-interface events are kept and their
  // present number is remembered as the point where Shown() starts.
  void Clear() {
    devhost::network::ClearNetworkEvents();
    devhost::HostHookCalls().clear();
    ui_mark_ = UiEventsSinceStart().size();
  }

  // The script URLs requested since Clear(), authKey masked, without the
  // answer file.
  static std::vector<std::string> Urls() {
    // The journal notes a download as the URL, " -> " and the answer file. Without that separator
    // find gives npos and the whole target is kept.
    std::vector<std::string> urls;
    for (const auto& event : devhost::network::NetworkEvents()) {
      if (event.operation == "HttpGetToFile") urls.push_back(event.target.substr(0, event.target.find(" -> ")));
    }
    return urls;
  }
  // The user interface since Clear(): "kind title: text".
  std::vector<std::string> Shown() const {
    std::vector<std::string> shown;
    auto events = UiEventsSinceStart();
    for (std::size_t i = ui_mark_; i < events.size(); ++i) {
      // Pauses are left out, so positions in the result count boxes, closings, questions and
      // messages. The accept test relies on this when it skips two entries.
      if (events[i].kind == "pause") continue;
      if (events[i].kind == "close-status") {
        shown.push_back(events[i].kind);
        continue;
      }
      shown.push_back(events[i].kind + (events[i].title.empty() ? "" : " " + events[i].title) +
                      (events[i].text.empty() ? "" : ": " + events[i].text));
    }
    return shown;
  }

  // Runs one of the host's document processings on document `number`.
  devhost::SalesEventOutcome Run(const char* action, int number, std::optional<int> kind = std::nullopt) {
    const devhost::SalesAction* found = devhost::FindSalesAction(action);
    devhost::SalesEventOutcome outcome;
    std::string error;
    EXPECT_TRUE(
        devhost::RunSalesEvent(found->table, found->event, kind.value_or(found->kind), number, &outcome, &error))
        << error;
    return outcome;
  }

  // Here record is the zero-based index, not the document number: document 4 is record 3. Table 44
  // holds the documents and 45 the items. The text is converted from the host's code page so that
  // expectations can be written in UTF-8.
  static std::string Field(int table, std::size_t record, std::size_t offset) {
    const auto& stored = devhost::store::ActiveStore()->table(table)->records.at(record);
    return HostToUtf8(stored.Text(offset, stored.size()));
  }

  devhost::HostOptions saved_options_;
  // Number of user-interface events at the last Clear(); Shown() starts there.
  std::size_t ui_mark_ = 0;
};

const std::string kSet1 = "http://127.0.0.1:9/jeden//change_status.php?id=";
const std::string kSet2 = "http://127.0.0.1:9/dwa//change_status.php?id=";

// The status numbers in the requested URLs.
std::vector<int> Statuses(const std::vector<std::string>& urls) {
  // Reads the digits after the first "&s=", and atoi stops at the next "&": "...&s=3&authKey=***"
  // gives 3. A workstation's second s comes later and is not read. Each URL must contain "&s=".
  std::vector<int> statuses;
  for (const std::string& url : urls) statuses.push_back(std::atoi(url.c_str() + url.find("&s=") + 3));
  return statuses;
}

// For a profile of each group and each listed exception: the status sent at
// each of the four moments (S1 issue, S2 ready answered yes, S3 accepted in
// the list, S4 cancellation confirmed). Empty: nothing sent; for S4 that is
// "cancelling is not offered" with its message.
TEST_F(OrderStatus, TheStatusTablesByProfile) {
  // An empty optional stands for "no request", which a number such as 0 could not express as
  // clearly in the comparisons.
  struct Case {
    int profile;
    std::optional<int> issue, ready, accept, cancel;
  };
  const std::optional<int> none;
  const Case cases[] = {
      {0, 1, 2, 1, none},
      {2, 2, 3, 3, none},
      {44, 2, 3, 3, 6},
      {10, 3, 4, 1, none},
      {25, 3, 5, 4, none},
      {36, 3, 5, 4, 6},
      {14, 5, 7, 5, none},
      {48, 5, 7, 6, none},
      {124, 1, 5, 4, 6},
      {107, none, 7, 5, none},
      {116, 1, 2, 1, 8},
      {34, none, 5, 3, 6},
      {193, none, none, none, none},
      {163, none, none, none, none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("profile " + std::to_string(c.profile));
    shoplink::frame::SetInstallationProfileForTesting(c.profile);
    // Profiles 14 and 68 tell both shops: the first URL is set 1's.
    auto first = [](const std::vector<std::string>& urls) {
      return urls.empty() ? std::optional<int>() : std::optional<int>(Statuses(urls)[0]);
    };
    // The cancellation at the end of the previous case may have saved "Anulowane" as the
    // identifier of document 1, so each profile starts from the original documents.
    LoadStore(kDocuments);
    Clear();
    Run("issue", 1);
    EXPECT_EQ(first(Urls()), c.issue) << "issue";
    Clear();
    // Assigning the list also discards an answer an earlier step did not use, for a profile that
    // asked nothing.
    devhost::Options().answers = {"yes"};
    Run("ready", 1);
    EXPECT_EQ(first(Urls()), c.ready) << "ready";
    Clear();
    Run("accept", 1);
    EXPECT_EQ(first(Urls()), c.accept) << "accept";
    // The checks on Shown() and on the single passed-on call below concern the cancellation alone.
    // It is raised last because it overwrites the identifier that the other three moments send.
    Clear();
    devhost::Options().answers = {"yes"};
    Run("cancel", 1);
    EXPECT_EQ(first(Urls()), c.cancel) << "cancel";
    // Profile 163 is the exception: it sends no status, yet the cancellation goes through. For 0,
    // cancel is empty and Z-100 stays; for 44, status 6 is sent and the identifier becomes
    // "Anulowane".
    const bool offered = c.cancel.has_value() || c.profile == 163;
    std::vector<std::string> shown = Shown();
    // front() and back() need at least one entry, so an empty list has to end the test here.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), "question Uwaga: Czy chcesz anulowac zamowienie?");
    EXPECT_EQ(shown.back(), offered ? "message: Zamowienie anulowane"
                                    : "message: Nie anulowano zamowienia. Funkcja nie jest zaimplementowana dla "
                                      "danego klienta.");
    EXPECT_EQ(Field(44, 0, 2), offered ? "Anulowane" : "Z-100") << "the cancelled identifier is saved";
    EXPECT_EQ(devhost::HostHookCalls().size(), 1u) << "the call is passed on";
  }
}

TEST_F(OrderStatus, Profile55ChoosesTheServerSetByTheIdentifiersLeadingNumber) {
  shoplink::frame::SetInstallationProfileForTesting(55);
  // The number is read as a whole: "25" is 25 and not 2, so it goes to set 1. "A2" has no leading
  // number and goes to set 1 too, while "2-500" and a bare "2" go to set 2.
  const std::pair<const char*, std::string> cases[] = {
      {"2-500", kSet2}, {"1-500", kSet1}, {"25", kSet1}, {"A2", kSet1}, {"2", kSet2}};
  for (const auto& [id, set] : cases) {
    Clear();
    shoplink::workflows::ChangeOrderStatus(4, id, nullptr, 0);
    // Fatal, because the next line indexes the first URL.
    ASSERT_EQ(Urls().size(), 1u) << id;
    EXPECT_EQ(Urls()[0], set + id + "&s=4&authKey=***") << id;
  }
}

TEST_F(OrderStatus, Profiles14And68TellBothShopsUnderOneBox) {
  for (int profile : {14, 68}) {
    shoplink::frame::SetInstallationProfileForTesting(profile);
    Clear();
    // The remarks are given on purpose: the URLs below must not carry them for these profiles.
    shoplink::workflows::ChangeOrderStatus(3, "Z-1", "ignored", 0);
    EXPECT_EQ(Urls(), (std::vector<std::string>{kSet1 + "Z-1&s=3&authKey=***", kSet2 + "Z-1&s=3&authKey=***"}));
    EXPECT_EQ(Shown(), (std::vector<std::string>{
                           "status /change_status.php?id=Z-1&s=3: Trwa zmiana statusu zamowienia na stronie www",
                           "close-status"}))
        << "profile " << profile;
  }
}

TEST_F(OrderStatus, AnEmptyIdentifierOrASendNothingProfileShowsAndSendsNothing) {
  for (int profile : {0, 113, 230}) {
    shoplink::frame::SetInstallationProfileForTesting(profile);
    Clear();
    // Profile 0 would send, so it gets the empty identifier. The other two get a valid one, so
    // that their silence comes from the profile.
    shoplink::workflows::ChangeOrderStatus(2, profile == 0 ? "" : "Z-1", nullptr, 0);
    EXPECT_TRUE(Urls().empty()) << profile;
    EXPECT_TRUE(Shown().empty()) << profile;
  }
}

TEST_F(OrderStatus, Profile34SendsTheRemarksPercentEncodedAndTheCustomerWhenTheHostAsks) {
  shoplink::frame::SetInstallationProfileForTesting(34);
  // Converted first, because the shop receives the host's bytes: ł is the single byte 0x92 and
  // becomes %92, where UTF-8 would give two encoded bytes. Blank, "&" and "%" become %20, %26 and
  // %25.
  const std::string remarks = Utf8ToHost("Płatne & wysłane 100%");
  shoplink::workflows::ChangeOrderStatus(3, Utf8ToHost("Z/ś 1").c_str(), remarks.c_str(), 1002);
  // The first call passed customer 1002 as well, but without this option nrKontr is absent from
  // its URL. The second shows the reverse: the customer is sent, and empty remarks leave out uwagi
  // altogether.
  devhost::Options().host_option = 1;
  shoplink::workflows::ChangeOrderStatus(3, "Z-2", "", 1002);
  devhost::Options().host_option = 0;
  EXPECT_EQ(Urls(),
            (std::vector<std::string>{kSet1 + "Z%2F%9E%201&s=3&uwagi=P%92atne%20%26%20wys%92ane%20100%25&authKey=***",
                                      kSet1 + "Z-2&s=3&nrKontr=1002&authKey=***"}));
}

TEST_F(OrderStatus, RemarksThatWouldNotFitAreCutAtAWholeEncodedByte) {
  shoplink::frame::SetInstallationProfileForTesting(34);
  // 200 Polish letters: 600 characters encoded.
  std::string remarks;
  // Each byte takes three characters once encoded, as %86.
  for (int i = 0; i < 200; ++i) remarks += '\x86';
  shoplink::workflows::ChangeOrderStatus(6, "Z-1", remarks.c_str(), 0);
  ASSERT_EQ(Urls().size(), 1u) << "the status still reaches the shop";
  const std::string url = Urls()[0];
  // Measures from the script name up to the key, the part the limit applies to here; server,
  // folder and authKey are not counted.
  const std::string path =
      url.substr(url.find("/change_status.php"), url.find("&authKey") - url.find("/change_status.php"));
  EXPECT_LE(path.size(), 363u);
  // The path before the remarks' text has 36 characters, so 109 encoded bytes give 36 + 327 = 363.
  // One byte fewer gives 360, which this check refuses.
  EXPECT_GT(path.size(), 360u) << "no more is cut than needed";
  // Skips the 7 characters of "&uwagi=", leaving the encoded remarks alone.
  const std::string encoded = path.substr(path.find("&uwagi=") + 7);
  EXPECT_EQ(encoded.size() % 3, 0u) << "a whole %86 at the end";
  // Steps by whole triplets, so a cut inside an encoded byte or a shifted start would show.
  for (std::size_t i = 0; i < encoded.size(); i += 3) ASSERT_EQ(encoded.substr(i, 3), "%86");
}

TEST_F(OrderStatus, AWorkstationNumberAddsASecondParameterS) {
  shoplink::frame::SetInstallationProfileForTesting(0);
  // The workstation number comes from the local settings file, not from EWIKLO.INI. Its parameter
  // follows authKey, after the status that uses the same name.
  WriteFile("local/EWIKLOLOCAL.INI", "[SklepWWW]\r\nNrStanowiska=2\r\n");
  shoplink::workflows::ChangeOrderStatus(1, "Z-1", nullptr, 0);
  EXPECT_EQ(Urls(), (std::vector<std::string>{kSet1 + "Z-1&s=1&authKey=***&s=2"}));
}

TEST_F(OrderStatus, AShopThatCannotBeReachedShowsNothingMoreAndTheDocumentGoesOn) {
  shoplink::frame::SetInstallationProfileForTesting(0);
  devhost::SalesEventOutcome outcome = Run("issue", 1);
  EXPECT_EQ(Urls().size(), 1u) << "asked once, not again";
  // back() is the latest journal entry, which must record the request as failed; otherwise this
  // test would not cover an unreachable shop.
  EXPECT_FALSE(devhost::network::NetworkEvents().back().ok);
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "status /change_status.php?id=Z-100&s=1: Trwa zmiana statusu zamowienia na stronie www",
                         "close-status"}));
  // A failed request must not turn into a hook result that differs from a normal run.
  EXPECT_EQ(outcome.hook_result, 0);
  ASSERT_EQ(devhost::HostHookCalls().size(), 1u);
  EXPECT_EQ(devhost::HostHookCalls()[0].table, 45);
  // The first argument is the event, 2001 for issuing, handed on unchanged to the host's own hook
  // of table 45.
  EXPECT_EQ(devhost::HostHookCalls()[0].arguments[0], 2001);
}

TEST_F(OrderStatus, Profile34SendsWhenTheRemarksBeginWithP) {
  shoplink::frame::SetInstallationProfileForTesting(34);
  // Document 1 has just the second identifier, document 2 just the bare prefix, and document 3 has
  // "P-" at the end instead of the beginning.
  constexpr const char* kP = R"(
[document]
number = 1
order_id_alt = ALT-9
remarks = P-77 kurier
[document]
number = 2
order_id = Z-2
remarks = P-
[document]
number = 3
order_id = Z-3
remarks = bez P-
)";
  LoadStore(kP);
  Clear();
  // There is no Clear() between the runs, so the URLs gather in order. Five runs leave three
  // requests: 3 for kind 802, 4 for kind 801 and 4 for kind 68.
  Run("issue", 2);       // kind 802: 3
  Run("issue", 2, 801);  // another kind: 4
  Run("issue", 1, 68);   // kind 68, no order_id: the second field
  Run("issue", 1, 801);  // no order_id: nothing
  Run("issue", 3);       // not "P-": nothing
  EXPECT_EQ(Statuses(Urls()), (std::vector<int>{3, 4, 4}));
  ASSERT_EQ(Urls().size(), 3u);
  // The 8 further characters are "ALT-9&s=", so this proves the whole identifier and not just its
  // beginning.
  EXPECT_EQ(Urls()[2].substr(0, kSet1.size() + 8), kSet1 + "ALT-9&s=");
}

TEST_F(OrderStatus, Profile41CompletesItemsAndNamesTheOnesWhoseProductIsGone) {
  shoplink::frame::SetInstallationProfileForTesting(41);
  devhost::SalesEventOutcome outcome = Run("check", 1);
  // A single message is expected although item 2 has no product either: a line without a symbol is
  // not reported. The bytes 2 and 1 around the symbol belong to the text; G is no hexadecimal
  // digit, so the first escape ends before it.
  EXPECT_EQ(Shown(), (std::vector<std::string>{
                         "message-box Uwaga: Towaru o symbolu \x02GONE-1\x01 nie odnaleziono w magazynie nr 0!"}));
  // Offset 280 of an item takes the product's pkwiu. Item 0 has no product to take it from.
  EXPECT_EQ(Field(45, 0, 280), "") << "left as it was";
  EXPECT_EQ(Field(45, 1, 280), "10.83.11.0");
  EXPECT_EQ(Field(45, 3, 280), "10.83.12.0") << "the next items are still looked up";
  // Checking completes the items but sends no status; that follows with "issue" below.
  EXPECT_TRUE(Urls().empty());

  Clear();
  Run("issue", 1);
  // Offset 405 of the document is filled by way of its customer_number 1002, which leads to the
  // surname in kCustomers.
  EXPECT_EQ(Field(44, 0, 405), "Wiśniewski") << "the recipient from the customer's surname";
  EXPECT_EQ(Statuses(Urls()), (std::vector<int>{3}));
}

TEST_F(OrderStatus, Profile31CompletesOnlyItemValuesBelowOne) {
  shoplink::frame::SetInstallationProfileForTesting(31);
  Run("check", 1);
  // Reads the value as a 32-bit integer at offset 467 of the item; the index is not checked and
  // must be one of the kItems records.
  auto value = [](std::size_t item) {
    return devhost::store::ActiveStore()->table(45)->records[item].Get<std::int32_t>(467);
  };
  // Item 1 was loaded without a value, which is below one, so it takes the 250 of product 1. Item
  // 3 has 7 and must not take the 300 of product 2.
  EXPECT_EQ(value(1), 250);
  EXPECT_EQ(value(3), 7) << "a value already set stays";
  EXPECT_EQ(Field(45, 1, 280), "") << "profile 31 does not copy the code";
}

TEST_F(OrderStatus, AcceptingInTheListCopiesTheIdentifierWhereTheProfileKeepsIt) {
  struct Case {
    int profile;
    std::string alt, remarks;
    std::vector<std::string> shown_after_box;
  };
  // Profile 30 copies the identifier to the second identifier, 124 to the remarks and 1 to
  // neither. Profile 1 warns about manual entries instead.
  const Case cases[] = {
      {30, "Z-400", "", {}},
      {124, "", "Z-400", {}},
      {1,
       "",
       "",
       {"message: W tym dokumencie znaleziono wpisy ręczne, bez powiązania z magazynem. Być może są to "
        "notatki, które trzeba usunąć przed wystawieniem faktury. Sprawdź dokument!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.profile);
    shoplink::frame::SetInstallationProfileForTesting(c.profile);
    // The previous profile may have saved a copy in document 4, so the fields are put back to
    // empty first.
    LoadStore(kDocuments);
    Clear();
    Run("accept", 4);
    // Record 3 is document 4; offset 19 is the second identifier and 436 the remarks.
    EXPECT_EQ(Field(44, 3, 19), c.alt);
    EXPECT_EQ(Field(44, 3, 436), c.remarks);
    std::vector<std::string> shown = Shown();
    ASSERT_GE(shown.size(), 2u);
    // Skips the status box and its closing, which the check above guarantees to be there, and
    // compares whatever the user saw afterwards.
    EXPECT_EQ(std::vector<std::string>(shown.begin() + 2, shown.end()), c.shown_after_box);
  }
}

TEST_F(OrderStatus, TheReadyQuestionNamesTheOrderAndNoSendsNothing) {
  shoplink::frame::SetInstallationProfileForTesting(0);
  devhost::Options().answers = {"no"};
  Run("ready", 1);
  // The complete list is compared, so a status box opened after the "no" would fail here.
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{"question Komunikat: Zmiana statusu zamowienia Z-100 na WWW na gotowe?"}));
  EXPECT_TRUE(Urls().empty());
  // Profile 30 asks about the second identifier of a paid order.
  shoplink::frame::SetInstallationProfileForTesting(30);
  // Both identifiers are filled, so the question and the URL show which one was chosen. The
  // remarks begin with a payment note, the condition under which W-1 is expected.
  constexpr const char* kPaid =
      "[document]\nnumber = 1\norder_id = Z-1\norder_id_alt = W-1\nremarks = \"Płatność: karta\"\n";
  LoadStore(kPaid);
  Clear();
  devhost::Options().answers = {"yes"};
  Run("ready", 1);
  ASSERT_FALSE(Shown().empty());
  EXPECT_EQ(Shown()[0], "question Komunikat: Zmiana statusu zamowienia W-1 na WWW na gotowe?");
  EXPECT_EQ(Urls(), (std::vector<std::string>{kSet1 + "W-1&s=4&authKey=***"}));
}

TEST_F(OrderStatus, PendingStatusesArePushedForEveryDocumentThatHasOne) {
  shoplink::frame::SetInstallationProfileForTesting(31);
  // No hook is raised: the push goes through the stored documents by itself. Document 1 has an
  // identifier but no status_pending, so it must not appear in the list.
  shoplink::workflows::PushPendingOrderStatuses();
  // Documents 2 and 4 have an identifier; 3 has none and sends nothing.
  EXPECT_EQ(Urls(), (std::vector<std::string>{kSet1 + "Z-200&s=3&authKey=***", kSet1 + "Z-400&s=3&authKey=***"}));
}

TEST_F(OrderStatus, TheHostEventChangesTheStatusInProfile44Only) {
  // The identifier for this path comes from the host text with this number, not from a document,
  // so the expected URL ends in Z-16651.
  devhost::Options().host_texts[16651] = "Z-16651";
  shoplink::frame::RegisterEventHandler();
  for (int profile : {44, 0}) {
    shoplink::frame::SetInstallationProfileForTesting(profile);
    Clear();
    // Clear() does not empty this journal, and the check for one passed-on event needs it to start
    // empty for each profile.
    devhost::HostEventCalls().clear();
    devhost::FireHostEvent(devhost::kPluginHostEvent, 7, 0x1234FFFE);
    EXPECT_EQ(Urls(),
              profile == 44 ? std::vector<std::string>{kSet1 + "Z-16651&s=5&authKey=***"} : std::vector<std::string>{});
    EXPECT_EQ(devhost::HostEventCalls().size(), 1u) << "passed on";
  }
  // TearDown removes the table hooks but not this handler, which would otherwise stay registered
  // for later tests.
  shoplink::frame::UnregisterEventHandler();
}

// The event and kind pairs outside the status tables: the remarks as the
// identifier (124, 125, 139), and the kinds 804 and 803 of profiles 165 and
// 188, which no other profile acts on.
TEST_F(OrderStatus, TheProfileOwnEventAndKindPairs) {
  struct Case {
    int profile;
    const char* action;
    int kind;
    std::vector<std::string> urls;
  };
  // Each pair that sends has a counterpart that must not: the same action with another kind, or
  // the same pair in profile 0. The remarks are sent as encoded host bytes, ó being %A2.
  const Case cases[] = {
      {124, "remarks", 812, {kSet1 + "Uwagi%20do%20zam%A2wienia&s=5&authKey=***"}},
      {139, "remarks", 812, {kSet1 + "Uwagi%20do%20zam%A2wienia&s=5&authKey=***"}},
      {124, "remarks", 801, {}},
      {0, "remarks", 812, {}},
      {188, "issue", 804, {kSet1 + "Z-100&s=2&authKey=***"}},
      {165, "check", 804, {kSet1 + "Z-100&s=2&authKey=***"}},
      {0, "issue", 804, {}},
      {165, "accept", 803, {kSet1 + "Z-100&s=3&authKey=***"}},
      {188, "cancel", 803, {}},
      {0, "accept", 803, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("profile " + std::to_string(c.profile) + " " + c.action + " kind " + std::to_string(c.kind));
    shoplink::frame::SetInstallationProfileForTesting(c.profile);
    LoadStore(kDocuments);
    Clear();
    // With "yes" waiting, an empty URL list cannot be the result of a declined question.
    devhost::Options().answers = {"yes"};
    Run(c.action, 1, c.kind);
    EXPECT_EQ(Urls(), c.urls);
    // rfind with position 0 looks at the start alone; npos therefore means that the entry is not a
    // question.
    for (const std::string& shown : Shown()) EXPECT_EQ(shown.rfind("question", 0), std::string::npos) << shown;
    // Matters most for "cancel" of kind 803, which must not mark the document as cancelled.
    EXPECT_EQ(Field(44, 0, 2), "Z-100");
    EXPECT_EQ(devhost::HostHookCalls().size(), 1u) << "the call is passed on";
  }
}

// A previous hook that is not the host's own: what it was called with, and
// a result that tells the calls apart.
std::array<devhost::HookArgument, 11> previous_arguments{};
// Adds 100000 to the event, so 2001 gives 102001: a result that neither a plain 0 nor the event
// itself can imitate.
std::int32_t SHOPLINK_HOSTCALL AnsweringHook(devhost::HookArgument a1, devhost::HookArgument a2,
                                             devhost::HookArgument a3, devhost::HookArgument a4,
                                             devhost::HookArgument a5, devhost::HookArgument a6,
                                             devhost::HookArgument a7, devhost::HookArgument a8,
                                             devhost::HookArgument a9, devhost::HookArgument a10,
                                             devhost::HookArgument a11) {
  previous_arguments = {a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11};
  return static_cast<std::int32_t>(a1) + 100000;
}

TEST_F(OrderStatus, BothHooksPassTheSameElevenArgumentsOnAndReturnThePreviousHooksResult) {
  shoplink::frame::SetInstallationProfileForTesting(41);
  // The plug-in's hooks come off first, so that InstallTableHooks finds AnsweringHook in the
  // tables and takes it as the previous hook.
  shoplink::frame::RemoveTableHooks();
  devhost::FindTable(44)->hook = &AnsweringHook;
  devhost::FindTable(45)->hook = &AnsweringHook;
  ASSERT_EQ(shoplink::frame::InstallTableHooks(), 0);
  devhost::Options().answers = {"yes"};

  unsigned char rows[2][1469] = {};
  // Gives row 1 an identifier at offset 2, where Field() reads order_id too; the 4 bytes include
  // the NUL. Row 0 stays blank.
  std::memcpy(rows[1] + 2, "Z-9", 4);
  unsigned char items[2][515] = {};
  struct Call {
    int table, event, kind;
  };
  for (const Call& c : {Call{45, 2001, 802}, Call{45, 2002, 802}, Call{45, 16, 802}, Call{44, 231, 801},
                        Call{44, 17408, 801}, Call{44, 5, 7}}) {
    SCOPED_TRACE("table " + std::to_string(c.table) + " event " + std::to_string(c.event));
    devhost::TableHookCall call(c.table, c.event, c.kind);
    // The two tables need different data behind their arguments: list rows with a position for 44,
    // item records for 45.
    if (c.table == 44) {
      call.SetListRows({rows[0], rows[1]}, 1);
    } else {
      call.SetItems({items[0], items[1]});
    }
    // Emptied before each call, so arguments left from the previous one cannot pass for this one's
    // if the hook is not reached.
    previous_arguments = {};
    EXPECT_EQ(call.Raise(), c.event + 100000);
    EXPECT_EQ(previous_arguments, call.arguments());
  }

  // The tables are shared by the whole process. The plug-in's hooks are taken off before the
  // host's own are put back, then installed again on top, so that TearDown finds the state SetUp
  // created.
  shoplink::frame::RemoveTableHooks();
  devhost::FindTable(44)->hook = devhost::HostOwnHook(44);
  devhost::FindTable(45)->hook = devhost::HostOwnHook(45);
  ASSERT_EQ(shoplink::frame::InstallTableHooks(), 0);
}

}  // namespace
