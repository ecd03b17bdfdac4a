// The product and customer pushes end to end, as a user makes them: the
// devhost command's product and customer editors on a demo installation
// that points at the reference shop, with the real plug-in module. The tests
// read what the user saw (the transcript), the documents (with expat), what
// the shop holds and what the store keeps afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "catalog/record/product_record.h"
#include "devhost/core/store/store.h"
#include "json_value.h"
#include "reference_shop.h"
#include "xml_document.h"

namespace {

namespace fs = std::filesystem;
namespace e2e = shoplink::e2e;
using shoplink::testing::ParseXml;
using shoplink::testing::XmlElement;

constexpr const char* kPassword = "tajne-haslo-ftp";
constexpr const char* kAuthKey = "klucz0123456789";

// Binary mode keeps the CR LF line ends, which Configure searches for and the byte comparisons
// need. A file that can't be opened reads as an empty string.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// The stream is a temporary, so the file is flushed and closed when the statement ends, before a
// command started next reads it.
void WriteFile(const fs::path& path, const std::string& content) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << content;
}

// Each test gets a fresh demo installation and shop, calls Configure once to join them under a
// profile, and then drives the editors with Run. Store, Holds and Document read the results back
// from the disk and the shop, so they show the state after the last run.
class EditorPushEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    static int tests = 0;
    folder_ = fs::temp_directory_path() / ("sle" + std::to_string(getpid()) + "_" + std::to_string(++tests));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    root_ = folder_ / "inst";
    ASSERT_EQ(e2e::RunCommand({DEVHOST_PATH, "create-demo", root_.string()}).exit_code, 0);
    e2e::ShopOptions options;
    options.password = kPassword;
    options.auth_key = kAuthKey;
    std::random_device random;
    // Starts the shop again on another random port, up to 20 times, since the chosen one may be in
    // use. The highest port is 31999, below the limit of 32767 for a signed 16-bit value.
    for (int attempt = 0; attempt < 20 && !(shop_ && shop_->ok()); ++attempt) {
      // PortFTP is a 16-bit signed setting.
      options.extra = {"--ftp-port", std::to_string(20000 + random() % 12000)};
      shop_ = std::make_unique<e2e::ReferenceShop>(folder_ / "shop", options);
    }
    ASSERT_TRUE(shop_->ok()) << "the reference shop did not start";
  }
  void TearDown() override {
    // Releases the shop before the folder it was started in is removed.
    shop_.reset();
    fs::remove_all(folder_);
  }

  // Points the installation at the shop with installation profile `profile`.
  void Configure(int profile) {
    // Expects the untouched demo file, whose profile line is Profil=0. For profile 21 that line
    // becomes Profil=21 followed by Pytaj=1, in the same section. A second call after a non-zero
    // profile would stop at the assertion.
    std::string ini = ReadFile(root_ / "EWIKLO.INI");
    const std::string profile_line = "Profil=0\r\n";
    ASSERT_NE(ini.find(profile_line), std::string::npos) << ini;
    ini.replace(ini.find(profile_line), profile_line.size(), "Profil=" + std::to_string(profile) + "\r\nPytaj=1\r\n");
    // The shop settings are appended as a section of their own. The ports are known only now,
    // because SetUp picked them while starting the shop.
    ini += "[SklepWWW]\r\nSerwerWWW=127.0.0.1:" + std::to_string(shop_->http_port) +
           "\r\nDirWWW=katalog_skryptow/\r\nCzyHTTPS=0\r\nHostFTP=127.0.0.1\r\nPortFTP=" +
           std::to_string(shop_->ftp_port) + "\r\nPasywnyFTP=1\r\nUserFTP=user_ftp\r\nPassFTP=" + kPassword +
           "\r\nDirFTP=path_ftp/\r\nAuthKey=" + kAuthKey + "\r\n";
    WriteFile(root_ / "EWIKLO.INI", ini);
  }

  // Runs the devhost command with the answers given and returns what the
  // user saw, as short lines; every status box must close.
  std::vector<std::string> Run(const std::vector<std::string>& command, const std::vector<std::string>& answers) {
    const fs::path transcript = folder_ / "transcript.jsonl";
    // Without this, a command that wrote no transcript would be judged by the lines of the run
    // before it.
    fs::remove(transcript);
    std::vector<std::string> arguments = {
        DEVHOST_PATH, "--root", root_.string(), "--transcript", transcript.string(), "--pause-scale", "0"};
    // Each answer becomes its own --answer option, in the order the questions are expected, and
    // all of them stand before the command.
    for (const std::string& answer : answers) arguments.insert(arguments.end(), {"--answer", answer});
    arguments.insert(arguments.end(), command.begin(), command.end());
    const e2e::CommandResult run = e2e::RunCommand(arguments);
    // Kept in the member so that it is still there after Run returns only the transcript lines.
    output_ = run.output;
    EXPECT_EQ(run.exit_code, 0) << output_;
    EXPECT_EQ(output_.find(kPassword), std::string::npos) << "the password was shown";
    const std::string text = ReadFile(transcript);
    EXPECT_EQ(text.find(kPassword), std::string::npos) << "the password is in the transcript";
    std::vector<std::string> lines;
    // Counts the boxes open at the moment. It must not fall below zero at a close and must be back
    // at zero at the end, so both a surplus close and a forgotten one are reported.
    int open = 0;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      e2e::JsonValue value;
      EXPECT_TRUE(e2e::ParseJson(line, &value)) << line;
      const std::string kind = value["kind"].text;
      if (kind == "status") {
        ++open;
        lines.push_back("open " + value["text"].text);
      } else if (kind == "close-status") {
        --open;
        EXPECT_GE(open, 0) << "a box was closed that was not open";
        lines.push_back("close");
      } else if (kind == "question" || kind == "message-box" || kind == "message") {
        // Other kinds of event are left out of the result, so the tests compare only what is
        // listed in these branches.
        lines.push_back(kind + " " + value["text"].text);
      } else if (kind == "table-hook") {
        // The cast makes to_string print a whole number, so a product event reads "host hook 49
        // event 23 kind 0".
        lines.push_back("host hook " + std::to_string(long(value["number"].number)) + " " + value["text"].text);
      }
    }
    EXPECT_EQ(open, 0) << "a status box was left open";
    return lines;
  }

  // Loads the store from its files on every call, so a result shows what was really saved. Records
  // found in it belong to the returned object, which the caller must keep as long as it uses them.
  std::unique_ptr<devhost::store::Store> Store() const {
    std::string error;
    std::unique_ptr<devhost::store::Store> store = devhost::store::Store::Load((root_ / "store").string(), &error);
    EXPECT_TRUE(store) << error;
    return store;
  }
  // A stored record's bytes, to read through the plug-in's record types.
  static std::vector<unsigned char> Bytes(const devhost::store::StoredRecord& record) {
    // ProductRecord is built on a pointer to these bytes, so the vector has to outlive the record
    // view made from it.
    std::vector<unsigned char> bytes(record.size());
    record.CopyTo(bytes.data());
    return bytes;
  }
  // The stored product of warehouse 1 with that symbol.
  const devhost::store::StoredRecord* Product(const devhost::store::Store& store, const std::string& symbol) const {
    // A symbol alone is not enough: the record must also have sub-number 1, the warehouse. The
    // returned pointer leads into the given store and is null when no product matches.
    for (const devhost::store::StoredRecord& record : store.table(49)->records) {
      std::vector<unsigned char> bytes = Bytes(record);
      shoplink::catalog::ProductRecord product(bytes.data());
      if (record.sub_number == 1 && symbol == product.symbol()) return &record;
    }
    return nullptr;
  }
  // Takes a new snapshot on each call; values taken earlier do not follow later pushes, which lets
  // a test compare before and after.
  e2e::JsonValue Holds() const {
    e2e::JsonValue held;
    EXPECT_TRUE(e2e::ParseJson(shop_->Show(), &held));
    return held;
  }
  // Checks a document three ways before returning it: it parses, it fits its schema, and the copy
  // in the shop's FTP directory has the same bytes as the one in the installation.
  XmlElement Document(const std::string& name) const {
    XmlElement root;
    std::string error;
    const std::string written = ReadFile(root_ / name);
    EXPECT_TRUE(ParseXml(written, &root, &error)) << error << "\n" << written;
    EXPECT_TRUE(shoplink::testing::FitsItsSchema(written, name, &error)) << error;
    EXPECT_EQ(ReadFile(shop_->FtpHome() / "path_ftp" / name), written) << "the shop got another file";
    return root;
  }

  fs::path folder_;
  fs::path root_;
  std::unique_ptr<e2e::ReferenceShop> shop_;
  std::string output_;
};

const std::string kAsk = "question Czy chcesz wysłać nowy towar do sklepu internetowego?";
// One upload shows two status boxes, and the first is closed before the second opens.
const std::vector<std::string> kUpload = {"open Otwarcie połączenia FTP", "close", "open Wyslanie nowego towaru",
                                          "close"};

// The first list is taken by value, so the shared constants stay unchanged and calls can be
// nested.
std::vector<std::string> Joined(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(EditorPushEndToEnd, ANewProductReachesTheShopAndItsNumberIsStoredBack) {
  Configure(21);
  const std::vector<std::string> product = {"symbol=NOWY-1",  "name=Kubek \"nowy\" <duży>", "unit=szt",
                                            "net_price.1=10", "gross_price.1=12.30",        "stock=4"};
  std::vector<std::string> command = {"new-product"};
  command.insert(command.end(), product.begin(), product.end());
  // With the one question answered yes, six lines are expected in this order: the question, the
  // four upload lines and the closing message.
  EXPECT_EQ(Run(command, {"yes"}),
            Joined(Joined({kAsk}, kUpload), {"message-box Weryfikacja zdalna przebiegła poprawnie"}));

  // The shop holds the product; its number is the product's index code in
  // the store.
  const e2e::JsonValue held = Holds();
  ASSERT_EQ(held["products"].items.size(), 1u);
  const e2e::JsonValue& shop_product = held["products"].items[0];
  EXPECT_EQ(shop_product["symbol"].text, "NOWY-1");
  const std::string shop_number = std::to_string(long(shop_product["shop_number"].number));
  std::unique_ptr<devhost::store::Store> store = Store();
  // The pointer leads into the store loaded above, which therefore stays in a variable until the
  // end of the test.
  const devhost::store::StoredRecord* saved = Product(*store, "NOWY-1");
  ASSERT_NE(saved, nullptr) << ReadFile(root_ / "store" / "products.txt");
  std::vector<unsigned char> saved_bytes = Bytes(*saved);
  shoplink::catalog::ProductRecord saved_product(saved_bytes.data());
  EXPECT_EQ(std::string(saved_product.index_code()), shop_number);
  char id[16];
  // The identifier is the warehouse as 01 and the product number padded to five digits, so number
  // 7 gives 0100007. Seven characters and the NUL fit the buffer even for 65535.
  std::snprintf(id, sizeof id, "01%05u", unsigned{saved_product.number()});
  EXPECT_EQ(shop_product["id"].text, id) << "identifier of warehouse 1 and the product's number";
  const XmlElement document = Document("product.xml");
  ASSERT_EQ(document.children.at(0).children.size(), 1u);
  EXPECT_EQ(document.children[0].children[0]["symbol"], "NOWY-1");

  // The row keeps what the user typed: a product made of the same pairs
  // with that index code is the stored one, byte for byte.
  const std::string number = std::to_string(saved_product.number());
  // Warehouse, number and index code are the fields the user did not type. They are written first,
  // and the typed pairs follow, split at their first equals sign: unit=szt becomes "unit = szt".
  std::string typed = "[product]\nwarehouse = 1\nnumber = " + number + "\nindex_code = " + shop_number + "\n";
  for (const std::string& pair : product)
    typed += pair.substr(0, pair.find('=')) + " = " + pair.substr(pair.find('=') + 1) + "\n";
  std::string error;
  auto expected = devhost::store::Store::FromTexts({{"products.txt", typed}}, (root_ / "store").string(), &error);
  ASSERT_TRUE(expected) << error;
  // Comparing whole records also catches a change in a field that no other line of this test looks
  // at.
  EXPECT_EQ(saved_bytes, Bytes(expected->table(49)->records.at(0)));

  // Raised again, the editor warns that the product went already; yes
  // stops the push, and the store is as it was.
  const std::string products_file = ReadFile(root_ / "store" / "products.txt");
  // The count is taken before the run, so an equal count afterwards proves that the stopped push
  // sent the shop nothing.
  const std::size_t requests = Holds()["requests"].items.size();
  // The first yes agrees to sending and the second agrees to stopping, so no upload line may
  // follow the two questions.
  EXPECT_EQ(Run({"edit-product", "1", number}, {"yes", "yes"}),
            (std::vector<std::string>{kAsk,
                                      "question W polu PLU jest już wpisany identyfikator, co oznacza, że towar już "
                                      "wysłano do sklepu internetowego. Czy chcesz przerwać wysyłanie?"}));
  EXPECT_EQ(Holds()["requests"].items.size(), requests);
  EXPECT_EQ(ReadFile(root_ / "store" / "products.txt"), products_file);

  // No sends it again: the shop keeps its number.
  EXPECT_EQ(Run({"edit-product", "1", number}, {"yes", "no"}).back(),
            "message-box Weryfikacja zdalna przebiegła poprawnie");
  // The right-hand value comes from the snapshot taken after the first push, the left-hand one
  // from a new snapshot.
  EXPECT_EQ(Holds()["products"].items.at(0)["shop_number"].number, shop_product["shop_number"].number);
  // The store is a temporary here. It lives until the end of the statement, which is long enough
  // because Bytes copies the record.
  std::vector<unsigned char> again = Bytes(*Product(*Store(), "NOWY-1"));
  EXPECT_EQ(std::string(shoplink::catalog::ProductRecord(again.data()).index_code()), shop_number);
}

TEST_F(EditorPushEndToEnd, TheStandardProfilePassesTheEditorsEventsOn) {
  Configure(0);
  // No answers are supplied and none are needed: the host's hook line is the only one expected, so
  // neither a question nor a status box appeared.
  EXPECT_EQ(Run({"new-product", "symbol=NOWY-2", "name=Kubek"}, {}),
            (std::vector<std::string>{"host hook 49 event 23 kind 0"}));
  EXPECT_EQ(Run({"new-customer", "symbol=NOWY", "name=Nowy klient"}, {}),
            (std::vector<std::string>{"host hook 35 event 231 kind 0"}));
  // Covers both editors at once, as it comes after the product run and the customer run.
  EXPECT_TRUE(Holds()["requests"].items.empty());
  std::unique_ptr<devhost::store::Store> store = Store();
  ASSERT_NE(Product(*store, "NOWY-2"), nullptr) << "the editor saves its new product all the same";
  std::vector<unsigned char> bytes = Bytes(*Product(*store, "NOWY-2"));
  // The index code is filled from the shop's number, so without a push it stays empty.
  EXPECT_EQ(std::string(shoplink::catalog::ProductRecord(bytes.data()).index_code()), "");
}

TEST_F(EditorPushEndToEnd, ANewCustomerReachesTheShopWithTheIndividualPrices) {
  Configure(44);
  const std::vector<std::string> seen =
      Run({"new-customer", "symbol=NOWAK", "name=Anna Nowak", "address=ul. Krótka 5, 30-001 Kraków"}, {"yes"});
  // The code below takes the last line off the list, which needs at least one line to be there.
  ASSERT_FALSE(seen.empty());
  // The last line holds the number the shop gave the customer. That is known only after asking the
  // shop, so the line is compared separately further down.
  EXPECT_EQ(std::vector<std::string>(seen.begin(), seen.end() - 1),
            Joined({"question Czy chcesz wysłać kontrahenta do sklepu internetowego?"}, kUpload));
  const e2e::JsonValue held = Holds();
  ASSERT_EQ(held["customers"].items.size(), 1u);
  EXPECT_EQ(held["customers"].items[0]["symbol"].text, "NOWAK");
  // The user typed the address as one text, "ul. Krótka 5, 30-001 Kraków", and the shop holds the
  // city by itself.
  EXPECT_EQ(held["customers"].items[0]["city"].text, "Kraków");
  EXPECT_EQ(seen.back(), "message-box " + std::to_string(long(held["customers"].items[0]["shop_number"].number)));

  // Every individual price of the store went with it.
  const XmlElement document = Document("kontrahent.xml");
  ASSERT_EQ(document.children.size(), 2u);
  EXPECT_EQ(document.children[1].name, "cennikInd");
  EXPECT_EQ(held["individual_prices"].items.size(), document.children[1].children.size());
  // Without this, the comparison of counts above would also pass with no prices on either side.
  EXPECT_FALSE(document.children[1].children.empty());
}

}  // namespace
