// The product and customer pushes in one process: the plug-in's hooks on
// tables 49 and 35 installed in the development host, raised with a row of
// the editor's list as the host lays it out, against the reference shop
// (its answers set per case). The tests read what the user saw, the
// documents (with expat), what the shop received and the row afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "catalog/record/product_record.h"
#include "catalog/sections/customer_record.h"
#include "devhost/core/codepage.h"
#include "devhost/core/host_files.h"
#include "devhost/core/host_state.h"
#include "devhost/core/network/network_journal.h"
#include "devhost/core/store/store.h"
#include "devhost/core/table_events.h"
#include "devhost/core/tables.h"
#include "frame/host_api.h"
#include "frame/installation_profile.h"
#include "frame/table_hooks.h"
#include "reference_shop.h"
#include "scratch_installation.h"
#include "xml_document.h"

namespace {

namespace fs = std::filesystem;
namespace e2e = shoplink::e2e;
namespace catalog = shoplink::catalog;
using shoplink::testing::ParseXml;
using shoplink::testing::XmlElement;

// The reference shop is started with this password and EWIKLO.INI carries the same one, so a login
// succeeds unless a test overrides PassFTP. The key below is shared between the two sides in the
// same way.
constexpr const char* kPassword = "tajne-haslo-ftp";
constexpr const char* kAuthKey = "klucz0123456789";

// The literals in this file are UTF-8, while the records hold text in the host's code page. Text
// with Polish letters goes through here before it is put in a row.
std::string Host(const std::string& utf8) { return devhost::Utf8ToHost(utf8); }

// The shop on an FTP port below 32768: PortFTP is a 16-bit signed setting.
std::unique_ptr<e2e::ReferenceShop> StartShop(const fs::path& data) {
  e2e::ShopOptions options;
  options.password = kPassword;
  options.auth_key = kAuthKey;
  std::random_device random;
  for (int attempt = 0; attempt < 20; ++attempt) {
    // The port falls between 20000 and 31999, so it fits a signed 16-bit value. A fresh one is
    // drawn for each attempt, since another process may already hold the last one.
    options.extra = {"--ftp-port", std::to_string(20000 + random() % 12000)};
    auto shop = std::make_unique<e2e::ReferenceShop>(data, options);
    if (shop->ok()) return shop;
  }
  // After twenty failed starts the caller gets null, which SetUp turns into a fatal failure before
  // the shop's ports are read.
  return nullptr;
}

// The editor's list as the host hands it to a table hook: the row between
// two others.
std::vector<unsigned char*> ListAround(unsigned char* row, unsigned char* other) { return {other, row, other}; }

// Holds one product row, one customer row and a running shop, and drives a push through the
// installed hook. A test picks a profile, queues the user's answers in the host options, raises an
// event and then compares Seen(), the network journal, the documents and the row. Options, store,
// hooks, profile and journals belong to the process and not to the fixture, so SetUp and TearDown
// have to put them in a known state around each test.
class RecordPush : public shoplink::testing::ScratchInstallation {
 protected:
  void SetUp() override {
    ScratchInstallation::SetUp();
    // The shop has to run before Configure, which writes the ports it was given into the settings.
    shop_ = StartShop(folder_ / "shop");
    ASSERT_TRUE(shop_) << "the reference shop did not start";
    // Saved before the first change below, so that TearDown can give the next test the options as
    // they were.
    saved_options_ = devhost::Options();
    // The pauses take no time in the tests but are still recorded with their nominal length, which
    // is why the expected lines contain "pause 200".
    devhost::Options().pause_scale = 0;
    devhost::Options().default_answer = "no";
    Configure({});
    std::string error;
    // The single individual price names customer 44 and product 42 of warehouse 1, the same
    // numbers MakeCustomer and MakeProduct put in the rows. It is the one entry the customer tests
    // expect in the cennikInd section.
    auto store = devhost::store::Store::FromTexts(
        {{"warehouses.txt", "[warehouse]\nnumber = 1\n"},
         {"dictionaries.txt", "[dictionary 83 VAT]\n23 = 23\n"},
         {"individual_prices.txt",
          "[price]\ncustomer_symbol = NOWAK\nproduct_symbol = KUB-01\nnet_price = 7.5\ngross_price = 9.23\n"
          "vat_rate = 23\nfirst_day = 2024-01-01\nlast_day = 2024-12-31\nproduct_number = 42\n"
          "product_warehouse = 1\ncustomer_number = 44\n"}},
        "store", &error);
    ASSERT_TRUE(store) << error;
    devhost::store::SetActiveStore(std::move(store));
    ASSERT_EQ(shoplink::frame::InstallTableHooks(), 0);
    *shoplink::host::GetRecordSubNumberRef() = 1;
    // Both journals are process-wide, and the tests assert that they are empty or count their
    // entries, so they must start from nothing here.
    devhost::HostHookCalls().clear();
    devhost::network::ClearNetworkEvents();
    MakeProduct();
    MakeCustomer();
  }
  // The hooks go first, so that no event can reach the plug-in while its profile, store and shop
  // are being taken away.
  void TearDown() override {
    shoplink::frame::RemoveTableHooks();
    shoplink::frame::ResetInstallationProfileForTesting();
    devhost::store::SetActiveStore(nullptr);
    devhost::Options() = saved_options_;
    shop_.reset();
    ScratchInstallation::TearDown();
  }

  // Writes the whole EWIKLO.INI again from working defaults plus the given changes, so
  // Configure({}) brings back a good configuration after a test has spoiled one. It may be called
  // between two pushes of one test; the later push uses the new values.
  void Configure(const std::vector<std::pair<std::string, std::string>>& changes) {
    std::vector<std::pair<std::string, std::string>> keys = {
        {"SerwerWWW", "127.0.0.1:" + std::to_string(shop_->http_port)},
        {"DirWWW", "katalog_skryptow/"},
        {"CzyHTTPS", "0"},
        {"HostFTP", "127.0.0.1"},
        {"PortFTP", std::to_string(shop_->ftp_port)},
        {"PasywnyFTP", "1"},
        {"UserFTP", "user_ftp"},
        {"PassFTP", kPassword},
        {"DirFTP", "path_ftp/"},
        {"AuthKey", kAuthKey},
    };
    for (const auto& change : changes) {
      // A change replaces the value of a default and cannot add a key: the search result is used
      // directly, so the name must be one of those listed above.
      auto found = std::find_if(keys.begin(), keys.end(), [&](const auto& k) { return k.first == change.first; });
      found->second = change.second;
    }
    std::string ini = "[Sklep]\r\nPytaj=1\r\n[SklepWWW]\r\n";
    for (const auto& [key, value] : keys) ini += key + "=" + value + "\r\n";
    WriteFile("EWIKLO.INI", ini);
  }

  // A new product as the user typed it: texts the collector cleans, a
  // photo-less record of warehouse 1.
  void MakeProduct() {
    // The record object is a view over product_: its setters write into the array, even through a
    // const object. Tests use the same trick to alter one field later.
    const catalog::ProductRecord product(product_.data());
    product.set_name(Host("Kubek \"Mały\" <nowy>").c_str());
    product.set_symbol("KUB-01");
    product.set_unit("szt");
    product.set_key("K&1");
    product.set_pkwiu("22.29");
    product.set_description(Host("  Opis & więcej  ").c_str());
    product.set_producer(Host("Ceramika \"Ćma\"").c_str());
    product.set_vat_rate(23);
    // The stock is held in thousandths: 12500 here comes out as "12.50" in the document.
    product.set_stock(12500);
    product.set_net_price(1, 100000.0);
    product.set_gross_price(1, 123000.0);
    product.set_change_date("20240305");
    product.set_number(42);
  }
  void MakeCustomer() {
    // Copies at most width - 1 bytes, so the last byte of a field stays zero and ends the text.
    // Nothing is cleared behind a shorter value, which works because customer_ starts zeroed for
    // every test.
    auto text = [&](const catalog::CustomerText& field, const std::string& value) {
      std::memcpy(customer_.data() + field.offset, value.data(), std::min(value.size(), field.width - 1));
    };
    text(catalog::kCustomerSymbol, "NOWAK");
    text(catalog::kCustomerName, Host("Anna \"Nowak\""));
    text(catalog::kCustomerAddress, Host("ul. Krótka 5, 30-001 Kraków"));
    SetCustomerNumber(44);
  }
  // The row is a plain byte array, so the number is copied in at its layout offset instead of
  // being assigned through a cast pointer. Zero makes a customer that cannot be exported.
  void SetCustomerNumber(std::int32_t number) {
    std::memcpy(customer_.data() + offsetof(catalog::CustomerLayout, number), &number, sizeof number);
  }
  std::string IndexCode() const {
    // The view wants a writable pointer, hence the cast; only a read is done through it.
    return catalog::ProductRecord(const_cast<unsigned char*>(product_.data())).index_code();
  }

  // Raises the editor's event on the table's hook with the row and returns
  // the hook's result.
  std::int32_t Raise(int table, int event, unsigned char* row) {
    devhost::TableHookCall call(table, event, 0);
    // The list has three rows and the 1 selects the middle one. The blank neighbours would show up
    // in the results if the hook picked the wrong position.
    call.SetListRows(ListAround(row, other_.data()), 1);
    // Marks where this raise begins in the running event list. Seen() starts from here, so it
    // reports the latest raise only, and a test that raises twice must look at it in between.
    events_before_ = devhost::ui::Events().size();
    return call.Raise();
  }
  // The default events are those the pushes answer to: 23 on table 49 and 231 on table 35.
  std::int32_t RaiseProduct(int event = 23) { return Raise(49, event, product_.data()); }
  std::int32_t RaiseCustomer(int event = 231) { return Raise(35, event, customer_.data()); }

  // What the user saw during the last raise, as short lines.
  std::vector<std::string> Seen() const {
    // Messages lose their title and pauses keep only their number; questions, status boxes and
    // message boxes read as kind, title and text. The expected strings below have to follow this
    // format exactly.
    std::vector<std::string> lines;
    const auto& events = devhost::ui::Events();
    for (std::size_t i = events_before_; i < events.size(); ++i) {
      const devhost::ui::UiEvent& e = events[i];
      if (e.kind == "close-status") {
        lines.push_back("close");
      } else if (e.kind == "pause") {
        lines.push_back("pause " + std::to_string(e.number));
      } else if (e.kind == "message") {
        lines.push_back("message: " + e.text);
      } else {
        lines.push_back(e.kind + " " + e.title + ": " + e.text);
      }
    }
    return lines;
  }
  // The script calls the shop recorded.
  std::vector<std::string> ScriptCalls() const {
    // Taken from the host's own network journal and not from the shop, so a call that reached no
    // server is counted too. The journal is cleared in SetUp only, which makes the result
    // cumulative over the pushes of a test.
    std::vector<std::string> calls;
    for (const auto& event : devhost::network::NetworkEvents()) {
      if (event.operation == "HttpGetToFile") calls.push_back(event.target);
    }
    return calls;
  }
  // Gives an empty text when nothing was journalled. Tests compare it with "FtpDisconnect" to
  // prove that the FTP session was closed, and closed after the script call.
  static std::string LastNetworkOperation() {
    const auto& events = devhost::network::NetworkEvents();
    return events.empty() ? "" : events.back().operation;
  }
  // The document as written and as the shop received it, read by expat and
  // checked against its schema.
  XmlElement Document(const std::string& name) const {
    // Compares the file in the installation folder byte for byte with the one in path_ftp on the
    // server, the directory named by DirFTP. The checks do not stop the test: if parsing fails the
    // returned root may lack children, so callers check the sizes or use at() before they go
    // deeper.
    const std::string written = ReadFile(name);
    EXPECT_EQ(ReadFile((shop_->FtpHome() / "path_ftp" / name).string()), written) << "the shop got another file";
    XmlElement root;
    std::string error;
    EXPECT_TRUE(ParseXml(written, &root, &error)) << error << "\n" << written;
    EXPECT_TRUE(shoplink::testing::FitsItsSchema(written, name, &error)) << error;
    EXPECT_TRUE(shoplink::testing::IsValidUtf8(written));
    EXPECT_EQ(root.name, "katalog");
    return root;
  }
  // Makes the given script reply with a fixed text. A failed assertion leaves only this helper;
  // the test goes on with the failure recorded.
  void Answer(const char* script, const char* text) { ASSERT_TRUE(shop_->SetAnswer(script, text)); }

  std::unique_ptr<e2e::ReferenceShop> shop_;
  devhost::HostOptions saved_options_;
  // Zeroed at construction, and the test framework builds a new fixture for each test, so no text
  // or number carries over from one to the next.
  std::array<unsigned char, catalog::kProductRecordSize> product_{};
  std::array<unsigned char, catalog::CustomerRecord::kSize> customer_{};
  std::array<unsigned char, catalog::CustomerRecord::kSize> other_{};
  std::size_t events_before_ = 0;
};

const std::string kAsk = "question Pytanie: Czy chcesz wysłać nowy towar do sklepu internetowego?";
const std::string kAlreadySent =
    "question Pytanie: W polu PLU jest już wpisany identyfikator, co oznacza, że towar już wysłano do sklepu "
    "internetowego. Czy chcesz przerwać wysyłanie?";
const std::string kAskCustomer = "question Pytanie: Czy chcesz wysłać kontrahenta do sklepu internetowego?";
// What the user sees when the FTP part goes through, for both pushes: the customer push shows the
// same text about a new product. The script call adds no line of its own, so whatever follows
// these six comes from the shop's answer or a failure.
const std::vector<std::string> kUpload = {"status Komunikat: Otwarcie połączenia FTP", "pause 200", "close",
                                          "status Komunikat: Wyslanie nowego towaru",  "pause 200", "close"};

// Takes the first list by value, so the shared constants above are never altered.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(RecordPush, CallsTheyDoNotHandleArePassedOnWithTheirArgumentsAndNothingIsAsked) {
  struct Case {
    int profile;
    int table;
    int event;
  };
  // Profiles 21 and 26 handle only event 23 on table 49, profile 44 only event 231 on table 35,
  // and profile 0 neither. Each row misses by profile, table or event.
  const Case cases[] = {
      {0, 49, 23}, {0, 35, 231}, {21, 49, 24}, {26, 49, 231}, {44, 35, 23}, {44, 49, 23}, {21, 35, 231},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("profile " + std::to_string(c.profile) + ", table " + std::to_string(c.table) + ", event " +
                 std::to_string(c.event));
    shoplink::frame::SetInstallationProfileForTesting(c.profile);
    devhost::HostHookCalls().clear();
    devhost::TableHookCall call(c.table, c.event, 0);
    call.SetListRows(ListAround(c.table == 49 ? product_.data() : customer_.data(), other_.data()), 1);
    // Zero is also what a handled call returns, so the result alone proves nothing; the entry in
    // HostHookCalls is what shows that the call was passed on.
    EXPECT_EQ(call.Raise(), 0);
    ASSERT_EQ(devhost::HostHookCalls().size(), 1u);
    EXPECT_EQ(devhost::HostHookCalls()[0].table, c.table);
    EXPECT_EQ(devhost::HostHookCalls()[0].arguments, call.arguments());
  }
  EXPECT_TRUE(UiEventsSinceStart().empty());
  EXPECT_TRUE(devhost::network::NetworkEvents().empty());
}

// The shop's answers and what becomes of them, for a new product of
// profile 21.
TEST_F(RecordPush, TheShopsAnswerDecidesTheMessageAndTheIndexCode) {
  struct Case {
    const char* answer;
    std::string shown;
    std::string index_code;
  };
  // After "OK " the rest becomes the index code, cut to 16 characters: the 20-digit answer keeps
  // 1234567890123456. After "ERR" the rest goes into the message with its leading space, hence two
  // spaces before "brak grupy". An answer with neither prefix is reported as a failed connection,
  // and the code stays empty.
  const Case cases[] = {
      {"OK 5521", "message-box Uwaga: Weryfikacja zdalna przebiegła poprawnie", "5521"},
      {"OK 12345678901234567890", "message-box Uwaga: Weryfikacja zdalna przebiegła poprawnie", "1234567890123456"},
      {"ERR", "message-box Błąd: Operacja zdalna zakończona błędem: \n", ""},
      {"ERR brak grupy", "message-box Błąd: Operacja zdalna zakończona błędem:  brak grupy\n", ""},
      {"Wszystko dobrze", "message-box Uwaga: Połączenie z serwerem nie powiodło się.", ""},
  };
  shoplink::frame::SetInstallationProfileForTesting(21);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // The case before may have stored a code. With one in place the push would ask a second
    // question, for which no answer is queued.
    catalog::ProductRecord(product_.data()).set_index_code("");
    Answer("/add_product.php", c.answer);
    devhost::Options().answers = {"yes"};
    EXPECT_EQ(RaiseProduct(), 0);
    EXPECT_EQ(Seen(), Joined(Joined({kAsk}, kUpload), {c.shown}));
    EXPECT_EQ(IndexCode(), c.index_code);
    EXPECT_FALSE(Exists("impre.txt"));
    EXPECT_EQ(LastNetworkOperation(), "FtpDisconnect");
  }
  EXPECT_TRUE(devhost::HostHookCalls().empty()) << "a handled call is not passed on";
}

TEST_F(RecordPush, ANewProductReachesTheShopAndItsNumberIsKept) {
  shoplink::frame::SetInstallationProfileForTesting(21);
  // A copy of the row before the push, for the byte by byte comparison below.
  const auto typed = product_;
  devhost::Options().answers = {"yes"};
  EXPECT_EQ(RaiseProduct(), 0);
  EXPECT_EQ(Seen(), Joined(Joined({kAsk}, kUpload), {"message-box Uwaga: Weryfikacja zdalna przebiegła poprawnie"}));

  // The row keeps what the user typed: only the index code changed.
  const std::string number = IndexCode();
  // No fixed answer is set in this test, so the number comes from the shop's own script and its
  // value is not known beforehand.
  EXPECT_FALSE(number.empty());
  for (std::size_t i = 0; i < product_.size(); ++i) {
    // The index code takes 17 bytes, 16 characters and the ending zero. These are skipped and any
    // other byte must be unchanged, so cleaned texts written back into the row would be caught.
    if (i >= offsetof(catalog::ProductTableLayout, index_code) &&
        i < offsetof(catalog::ProductTableLayout, index_code) + 17) {
      continue;
    }
    ASSERT_EQ(product_[i], typed[i]) << "offset " << i;
  }

  const XmlElement root = Document("product.xml");
  ASSERT_EQ(root.children.size(), 1u);
  EXPECT_EQ(root.children[0].name, "produkty");
  ASSERT_EQ(root.children[0].children.size(), 1u);
  const XmlElement& element = root.children[0].children[0];
  // The vectors are compared in order, so a renamed, missing or moved attribute fails here.
  EXPECT_EQ(
      element.AttributeNames(),
      (std::vector<std::string>{
          "id",         "symbol", "indeks", "idmag",  "nazwa",    "grupa",  "kategoria",       "cena", "cena2",
          "cena3",      "cena4",  "cena5",  "vat",    "dostepny", "foto",   "dataZmian",       "masa", "producent",
          "nieaktywny", "cena1b", "cena2b", "cena3b", "cena4b",   "cena5b", "jednostka_przel", "opis", "stan_min",
          "jm",         "klucz"}));
  // Built of two digits for the warehouse and five for the product number: 01 and 00042.
  EXPECT_EQ(element["id"], "0100042");
  EXPECT_EQ(element["idmag"], "1");
  // Quotes and angle brackets each become a space, which gives two spaces before "Mały" and three
  // after it; the one at the end is trimmed.
  EXPECT_EQ(element["nazwa"], "Kubek  Mały   nowy");
  EXPECT_EQ(element["klucz"], "K&1");
  EXPECT_EQ(element["vat"], "23");
  EXPECT_EQ(element["dostepny"], "12.50");
  EXPECT_TRUE(element.children.empty());

  // The shop holds it under the number the row now keeps; pushed again it
  // keeps that number.
  const std::string held = shop_->Show();
  EXPECT_NE(held.find(R"("id":"0100042")"), std::string::npos) << held;
  // The second question asks whether to stop sending, so "no" is the answer that lets the push go
  // on.
  devhost::Options().answers = {"yes", "no"};
  EXPECT_EQ(RaiseProduct(), 0);
  EXPECT_EQ(Seen(), Joined(Joined({kAsk, kAlreadySent}, kUpload),
                           {"message-box Uwaga: Weryfikacja zdalna przebiegła poprawnie"}));
  EXPECT_EQ(IndexCode(), number);
  EXPECT_EQ(ScriptCalls().size(), 2u);
}

TEST_F(RecordPush, AFilledIndexCodeWarnsUnlessTheProfileKeepsItsOwnCode) {
  catalog::ProductRecord(product_.data()).set_index_code("777");
  Answer("/add_product.php", "OK 5521");

  shoplink::frame::SetInstallationProfileForTesting(21);
  // Here the second "yes" agrees to stop. Both questions come before the document is created, so
  // neither a file nor a network event may appear.
  devhost::Options().answers = {"yes", "yes"};
  EXPECT_EQ(RaiseProduct(), 0);
  EXPECT_EQ(Seen(), (std::vector<std::string>{kAsk, kAlreadySent}));
  EXPECT_FALSE(Exists("product.xml"));
  EXPECT_TRUE(devhost::network::NetworkEvents().empty());

  // Profile 26: no warning, the symbol made of the statistical code and the
  // index, and the index stays.
  shoplink::frame::SetInstallationProfileForTesting(26);
  devhost::Options().answers = {"yes"};
  EXPECT_EQ(RaiseProduct(), 0);
  EXPECT_EQ(Seen(), Joined(Joined({kAsk}, kUpload), {"message-box Uwaga: Weryfikacja zdalna przebiegła poprawnie"}));
  // The shop answered "OK 5521", yet this profile does not overwrite the code already in the row.
  EXPECT_EQ(IndexCode(), "777");
  const XmlElement root = Document("product.xml");
  ASSERT_EQ(root.children.at(0).children.size(), 1u);
  EXPECT_EQ(root.children[0].children[0]["symbol"], "22.29.777");
  EXPECT_EQ(root.children[0].children[0]["indeks"], "777");
}

TEST_F(RecordPush, DecliningSendsNothingAndPassesNothingOn) {
  shoplink::frame::SetInstallationProfileForTesting(21);
  devhost::Options().answers = {"no"};
  EXPECT_EQ(RaiseProduct(), 0);
  shoplink::frame::SetInstallationProfileForTesting(44);
  devhost::Options().answers = {"no"};
  EXPECT_EQ(RaiseCustomer(), 0);
  // Covers the customer only, as the second raise moved the starting mark. The declined product is
  // covered by the journals and the missing product.xml below.
  EXPECT_EQ(Seen(), (std::vector<std::string>{kAskCustomer}));
  // A declined push still counts as handled, so the host's own hook must not be called.
  EXPECT_TRUE(devhost::HostHookCalls().empty());
  EXPECT_TRUE(devhost::network::NetworkEvents().empty());
  EXPECT_FALSE(Exists("product.xml"));
  EXPECT_FALSE(Exists("kontrahent.xml"));
}

// A product that may not go, or no memory for the answer: the message, and
// the document with an empty product section still goes; without memory no
// answer is read.
TEST_F(RecordPush, AProductThatMayNotGoLeavesAnEmptyDocumentThatIsStillSent) {
  const std::string refused =
      "message: Tego towaru nie mozna wyeksportowac. Sprawdz, czy jego wysylka nie jest zablokowana w opcjach.";
  shoplink::frame::SetInstallationProfileForTesting(21);
  // This flag is one of two ways to bar a product tried here; a product number of zero is the
  // other.
  catalog::ProductRecord(product_.data()).set_flags(catalog::kFlagWeb);
  devhost::Options().answers = {"yes"};
  EXPECT_EQ(RaiseProduct(), 0);
  // The last line is the real answer of the shop's script to a document without a product, since
  // no fixed answer has been set yet.
  EXPECT_EQ(Seen(),
            Joined(Joined({kAsk, refused}, kUpload),
                   {"message-box Błąd: Operacja zdalna zakończona błędem:  Plik product.xml nie zawiera produktu\n"}));
  XmlElement root = Document("product.xml");
  EXPECT_TRUE(root.children.at(0).children.empty());

  catalog::ProductRecord(product_.data()).set_flags(0);
  catalog::ProductRecord(product_.data()).set_number(0);
  devhost::Options().answers = {"yes"};
  EXPECT_EQ(RaiseProduct(), 0);
  EXPECT_EQ(Seen().at(1), refused);
  EXPECT_TRUE(Document("product.xml").children.at(0).children.empty());

  // With the number restored the product may go again, so a refusal in the loop can only come from
  // the failed allocation.
  catalog::ProductRecord(product_.data()).set_number(42);
  Answer("/add_product.php", "OK 5521");
  // The answer buffer is one of the first allocations of the push: fail
  // each in turn until it is the one.
  bool found = false;
  // The loop stops at the first k that gives the refusal, so Seen() and the document checked
  // afterwards belong to that push. Earlier values of k may end differently, but the hook must
  // still return 0.
  for (long k = 1; k <= 12 && !found; ++k) {
    // A push from an earlier round may have got through and stored 5521, which would bring up the
    // second question.
    catalog::ProductRecord(product_.data()).set_index_code("");
    devhost::Options().answers = {"yes"};
    devhost::ScopedFailingAllocation failing(k);
    EXPECT_EQ(RaiseProduct(), 0);
    const std::vector<std::string> seen = Seen();
    found = std::find(seen.begin(), seen.end(), refused) != seen.end();
  }
  ASSERT_TRUE(found);
  // No message box follows the upload: the shop would have said "OK 5521", but without a buffer
  // the answer is not read and the index code stays empty.
  EXPECT_EQ(Seen(), Joined(Joined({kAsk, refused}, kUpload), {}));
  EXPECT_TRUE(Document("product.xml").children.at(0).children.empty());
  EXPECT_EQ(IndexCode(), "");
  EXPECT_EQ(LastNetworkOperation(), "FtpDisconnect");
  EXPECT_FALSE(Exists("impre.txt"));
}

TEST_F(RecordPush, ANewCustomerReachesTheShopWithTheIndividualPrices) {
  shoplink::frame::SetInstallationProfileForTesting(44);
  const auto typed = customer_;
  devhost::Options().answers = {"yes"};
  EXPECT_EQ(RaiseCustomer(), 0);
  const std::vector<std::string> seen = Seen();
  // One question, the six lines of the upload and one message box.
  ASSERT_EQ(seen.size(), 8u);
  EXPECT_EQ(Joined({seen[0]}, {seen.begin() + 1, seen.end() - 1}), Joined({kAskCustomer}, kUpload));
  // The shop's answer is the message: its number of the customer.
  EXPECT_EQ(seen[7], "message-box Uwaga: 1");
  // Unlike the product push, this one stores nothing in the row: the shop's number is only shown.
  EXPECT_EQ(customer_, typed) << "the editor's row changed";

  const XmlElement root = Document("kontrahent.xml");
  ASSERT_EQ(root.children.size(), 2u);
  EXPECT_EQ(root.children[0].name, "kontrahenci");
  ASSERT_EQ(root.children[0].children.size(), 1u);
  EXPECT_EQ(root.children[0].children[0]["id"], "00044");
  // Quotes turn into spaces as in product names, but here the one at the end is kept.
  EXPECT_EQ(root.children[0].children[0]["nazwa"], "Anna  Nowak ");
  // The city is cut out of the single address field, from the part after the postal code.
  EXPECT_EQ(root.children[0].children[0]["miasto"], "Kraków");
  EXPECT_EQ(root.children[1].name, "cennikInd");
  ASSERT_EQ(root.children[1].children.size(), 1u);
  // Comes from the store's price entry, warehouse 1 and product 42, written in the same form as a
  // product's own id.
  EXPECT_EQ(root.children[1].children[0]["prod_id"], "0100042");
  const std::string held = shop_->Show();
  EXPECT_NE(held.find(R"("customer":"00044")"), std::string::npos) << held;

  // The shop answers with a text of its own.
  Answer("/add_kontrah.php", "OK Dodano klienta NOWAK");
  devhost::Options().answers = {"yes"};
  EXPECT_EQ(RaiseCustomer(), 0);
  EXPECT_EQ(Seen().back(), "message-box Uwaga: Dodano klienta NOWAK");
}

TEST_F(RecordPush, ACustomerWithoutNumberLeavesOnlyTheEmptySectionAndThePrices) {
  shoplink::frame::SetInstallationProfileForTesting(44);
  SetCustomerNumber(0);
  devhost::Options().answers = {"yes"};
  EXPECT_EQ(RaiseCustomer(), 0);
  EXPECT_EQ(Seen().at(1), "message: Tej pozycji nie mozna wyeksportowac.");
  const XmlElement root = Document("kontrahent.xml");
  ASSERT_EQ(root.children.size(), 2u);
  EXPECT_EQ(root.children[0].name, "kontrahenci");
  EXPECT_TRUE(root.children[0].children.empty());
  EXPECT_EQ(root.children[1].name, "cennikInd");
  // The price section is still filled although the customer has no number.
  EXPECT_EQ(root.children[1].children.size(), 1u);
}

// A document that cannot be created (a directory stands in its place): the
// message, nothing sent, nothing passed on.
TEST_F(RecordPush, ADocumentThatCannotBeCreatedEndsThePush) {
  struct Case {
    int profile;
    int table;
    int event;
    const char* file;
    std::string question;
  };
  const Case cases[] = {{21, 49, 23, "product.xml", kAsk}, {44, 35, 231, "kontrahent.xml", kAskCustomer}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    shoplink::frame::SetInstallationProfileForTesting(c.profile);
    // A directory with the document's name makes opening it for writing fail, without touching
    // access rights.
    fs::create_directories(folder_ / c.file);
    devhost::Options().answers = {"yes"};
    EXPECT_EQ(Raise(c.table, c.event, c.table == 49 ? product_.data() : customer_.data()), 0);
    EXPECT_EQ(Seen(), (std::vector<std::string>{c.question, "message-box uwaga: Błąd otwarcia pliku"}));
    EXPECT_TRUE(devhost::network::NetworkEvents().empty());
    EXPECT_TRUE(devhost::HostHookCalls().empty());
    EXPECT_EQ(IndexCode(), "");
  }
}

// A document that lost a piece on the way (here: the disk filled up) is
// not sent and no script is called; the row stays as it was.
TEST_F(RecordPush, ADocumentThatLostAPieceIsNotSent) {
  const std::string not_whole =
      "message: Nie udało się zapisać całego pliku z danymi. Nic nie zostało wysłane do sklepu.";
  struct Case {
    int profile;
    int table;
    int event;
    std::string question;
  };
  const Case cases[] = {{21, 49, 23, kAsk}, {44, 35, 231, kAskCustomer}};
  for (const Case& c : cases) {
    SCOPED_TRACE("profile " + std::to_string(c.profile));
    shoplink::frame::SetInstallationProfileForTesting(c.profile);
    const auto product = product_;
    const auto customer = customer_;
    devhost::Options().answers = {"yes"};
    {
      // The file can be created but its content does not fit, which sets this case apart from the
      // failed opening above. The limit is lifted at the end of the block, before the results are
      // read.
      devhost::ScopedDiskSpace disk(100);
      EXPECT_EQ(Raise(c.table, c.event, c.table == 49 ? product_.data() : customer_.data()), 0);
    }
    EXPECT_EQ(Seen(), (std::vector<std::string>{c.question, not_whole}));
    EXPECT_TRUE(devhost::network::NetworkEvents().empty());
    // Both rows are compared in each case, so a push that wrote into the wrong one would fail as
    // well.
    EXPECT_EQ(product_, product);
    EXPECT_EQ(customer_, customer);
  }
}

// Failures on the way: the boxes close, the row stays, nothing is retried.
TEST_F(RecordPush, FailuresOnTheWayEndThePush) {
  shoplink::frame::SetInstallationProfileForTesting(21);
  // The login fails, so the opening box is shown and closed and nothing further appears, not even
  // a message.
  Configure({{"PassFTP", "zle-haslo"}});
  devhost::Options().answers = {"yes"};
  EXPECT_EQ(RaiseProduct(), 0);
  EXPECT_EQ(Seen(),
            (std::vector<std::string>{kAsk, "status Komunikat: Otwarcie połączenia FTP", "pause 200", "close"}));
  EXPECT_TRUE(ScriptCalls().empty());
  EXPECT_EQ(LastNetworkOperation(), "FtpDisconnect");

  // The shop's FTP server refuses the file (a directory stands in its place).
  Configure({});
  fs::create_directories(shop_->FtpHome() / "path_ftp" / "product.xml");
  devhost::Options().answers = {"yes"};
  EXPECT_EQ(RaiseProduct(), 0);
  // Both status boxes appear because the connection itself works; only storing the file fails, and
  // the script is then not called.
  EXPECT_EQ(Seen(), Joined(Joined({kAsk}, kUpload), {"message: Nieudane polaczenie z serwerem FTP"}));
  EXPECT_TRUE(ScriptCalls().empty());
  EXPECT_EQ(LastNetworkOperation(), "FtpDisconnect");
  // Removed so that the next push can store its file and get as far as the script call.
  fs::remove(shop_->FtpHome() / "path_ftp" / "product.xml");

  // The FTP server takes the file, the web server is gone.
  Configure({{"SerwerWWW", "127.0.0.1:1"}});
  devhost::Options().answers = {"yes"};
  EXPECT_EQ(RaiseProduct(), 0);
  EXPECT_EQ(Seen(), Joined({kAsk}, kUpload));
  EXPECT_EQ(ScriptCalls().size(), 1u);
  EXPECT_EQ(IndexCode(), "");
  EXPECT_EQ(LastNetworkOperation(), "FtpDisconnect");
}

}  // namespace
