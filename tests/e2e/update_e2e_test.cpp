// The update action end to end: the devhost command runs the menu item
// "Aktualizacja danych na WWW" of the real plug-in module on a demo
// installation that points at the reference shop. The tests read what the
// user saw, "upd.xml" (with expat) and the stocks and prices the shop holds
// afterwards, compared with the store's.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "catalog/record/product_record.h"
#include "devhost/core/store/store.h"
#include "menu_session.h"

namespace {

namespace fs = std::filesystem;
namespace e2e = shoplink::e2e;
using e2e::ExpectedProducts;
using e2e::Has;
using e2e::Outline;
using e2e::ParseDocument;
using e2e::ReadFile;
using e2e::WriteFile;
using shoplink::testing::XmlElement;

// The same name is used in the installation's folder, in the shop's FTP folder and in the shop's
// list of imports.
constexpr const char* kUpdateFile = "upd.xml";

// Stock and level 1 prices, as the shop holds them and as the store says.
struct Held {
  double stock = 0;
  double net = 0;
  double gross = 0;
  // Compares the doubles exactly, so both sides must come to the same value and not just a near
  // one.
  bool operator==(const Held&) const = default;
};

// Keeps the document's order and any repeated ids, so a comparison also catches a product sent
// twice or in the wrong place. Sections with other names are skipped.
std::vector<std::string> Ids(const XmlElement& root) {
  std::vector<std::string> ids;
  for (const XmlElement& section : root.children) {
    if (section.name != "produkty") continue;
    for (const XmlElement& product : section.children) ids.push_back(product["id"]);
  }
  return ids;
}

std::vector<std::string> SectionNames(const XmlElement& root) {
  std::vector<std::string> names;
  for (const XmlElement& section : root.children) names.push_back(section.name);
  return names;
}

// Builds on the menu fixture. A test calls Configure for a profile, may Export first to fill the
// shop and then runs Update. ShopHolds and StoreSays give the two sides in the same form, so that
// they compare as whole maps.
class UpdateEndToEnd : public e2e::MenuEndToEnd {
 protected:
  std::vector<e2e::UiCall> Update(std::vector<std::string> options = {}, int ftp_standard_port = 0) {
    return RunMenu("A", std::move(options), ftp_standard_port);
  }
  // Gives the shop its products, so that an update afterwards has something to change.
  void Export() { RunMenu("E", {"--answer", "yes"}); }

  // The store's product file with `from` replaced by `to` once, as a sale or
  // a price change in the host would.
  void ChangeStore(const std::string& from, const std::string& to) {
    const fs::path file = root_ / "store" / "products.txt";
    std::string text = ReadFile(file);
    // The assertion leaves this helper but not the test that called it; the failure is recorded
    // all the same.
    ASSERT_NE(text.find(from), std::string::npos) << from;
    // Replaces the first match. The callers end their text with a newline, so "stock = 25" does
    // not match the start of "stock = 250".
    text.replace(text.find(from), from.size(), to);
    WriteFile(file, text);
  }

  // What the shop holds of each product it has.
  static std::map<std::string, Held> ShopHolds(const e2e::ReferenceShop& shop) {
    std::map<std::string, Held> held;
    // Kept in a named variable so that the parsed JSON outlives the loops over its parts.
    const e2e::JsonValue holds = Holds(shop);
    for (const e2e::JsonValue& product : holds["products"].items)
      held[product["id"].text].stock = product["stock"].number;
    for (const e2e::JsonValue& price : holds["prices"].items) {
      if (price["level"].number != 1) continue;
      // Indexing creates the entry if need be: a price for a product that the shop does not list
      // would appear with a stock of 0 and show in the comparison.
      held[price["product"].text].net = price["net"].number;
      held[price["product"].text].gross = price["gross"].number;
    }
    return held;
  }

  // What the store says the shop should hold of those products (standard
  // prices: net and gross of level 1).
  std::map<std::string, Held> StoreSays(const std::map<std::string, Held>& shop) const {
    std::string error;
    std::unique_ptr<devhost::store::Store> store = devhost::store::Store::Load((root_ / "store").string(), &error);
    // An expectation and not an assertion, because gtest's ASSERT macros cannot be used in a
    // function that returns a value. The early return below takes over that part.
    EXPECT_TRUE(store) << error;
    std::map<std::string, Held> said;
    if (!store) return said;
    for (const devhost::store::StoredRecord& record : store->table(49)->records) {
      std::vector<unsigned char> bytes(record.size());
      record.CopyTo(bytes.data());
      const shoplink::catalog::ProductRecord product(bytes.data());
      char id[16];
      // Builds the id as the shop has it, two digits of the sub-number and five of the product
      // number: 0 and 1 give "0000001".
      std::snprintf(id, sizeof id, "%02d%05u", record.sub_number, unsigned{product.number()});
      // Products that the shop does not hold are left out, so a product that never reached the
      // shop does not fail the comparison. One that the shop holds and the store lacks does.
      if (shop.count(id) == 0) continue;
      // The record counts stock in thousandths and prices in ten-thousandths: 22000 is a stock of
      // 22 and 720000 a price of 72.
      said[id] = {product.stock() / 1000.0, product.net_price(1) / 10000, product.gross_price(1) / 10000};
    }
    return said;
  }

  std::size_t Updates(const e2e::ReferenceShop& shop) const {
    std::size_t count = 0;
    const e2e::JsonValue holds = Holds(shop);
    // Counts the imports of the update document alone, so an export before it does not disturb the
    // number. The comparison adds 1 or 0.
    for (const e2e::JsonValue& entry : holds["imports"].items) count += entry["document"].text == kUpdateFile;
    return count;
  }
};

TEST_F(UpdateEndToEnd, StandardProfileFollowsASaleAndAPriceChange) {
  Configure(0);
  Export();
  // The changes come after the export, so the shop still holds 25 and 69.00 and can get the new
  // values from the update alone.
  ChangeStore("stock = 25\n", "stock = 22\n");
  ChangeStore("net_price.1 = 69.00\n", "net_price.1 = 72.00\n");
  const std::vector<std::string> expected = {
      "open Komunikat: Otwarcie połączenia FTP",
      "pause 200",
      "close",
      "open Komunikat: Wyslanie pliku ze stanami",
      "pause 200",
      "close",
      "open Uwaga: Pobieranie odpowiedzi z serwera",
      "pause 1000",
      "close",
      "open Uwaga: Konwersja pliku z UTF-8",
      "pause 1000",
      "close",
      "open Uwaga: Pokazanie pliku odpowiedzi impre.txt",
      "pause 1000",
      "view impre.txt",
      "close",
  };
  EXPECT_EQ(Outline(Update()), expected) << output_;

  const XmlElement document = ParseDocument(root_ / kUpdateFile);
  EXPECT_EQ(SectionNames(document), std::vector<std::string>{"produkty"});
  // Warehouse 0, products without stock too.
  EXPECT_EQ(Ids(document), ExpectedProducts(root_, {{0, true}}));
  // The upload must not alter a byte of the document.
  EXPECT_EQ(ReadFile(shop_->FtpHome() / "path_ftp" / kUpdateFile), ReadFile(root_ / kUpdateFile));
  const std::map<std::string, Held> held = ShopHolds(*shop_);
  EXPECT_EQ(held, StoreSays(held));
  // Net went from 69 to 72 while gross stays at 84.87: the gross price is sent from its own field
  // and not worked out from the net price.
  EXPECT_EQ(held.at("0000001"), (Held{22, 72, 84.87}));
  // The answer counts products that the shop does not know apart from the updated ones, so the
  // document may list more than the shop holds.
  EXPECT_NE(output_.find("OK Zaktualizowano: 6 produktów, 3 nieznane produkty"), std::string::npos) << output_;
  // The answer file is deleted once it has been shown.
  EXPECT_FALSE(fs::exists(root_ / "impre.txt"));
}

TEST_F(UpdateEndToEnd, AnEmptyStoreSendsTheBareDocument) {
  for (const auto& entry : fs::directory_iterator(root_ / "store")) {
    // The store's files are emptied and not deleted, so the host still finds each of them, without
    // records.
    if (entry.is_regular_file()) WriteFile(entry.path(), "");
  }
  Configure(0);
  Update();
  // The section is written even with nothing in it, and the document still goes to the shop and is
  // imported once.
  EXPECT_EQ(ReadFile(root_ / kUpdateFile),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<katalog>\n<produkty>\n</produkty>\n</katalog>\n");
  EXPECT_EQ(Updates(*shop_), 1u);
}

TEST_F(UpdateEndToEnd, TheDocumentByProfile) {
  // Each run names a warehouse and tells whether its products without stock go too. Profile 47,
  // for one, sends warehouses 1, 2 and 7, with just the products in stock.
  const struct {
    int profile;
    e2e::WarehouseRuns runs;
    std::vector<std::string> sections;
  } cases[] = {
      {44, {{0, true}, {4, true}, {8, true}}, {"produkty"}},  // promotions in the catalogue only
      {47, {{1, false}, {2, false}, {7, false}}, {"produkty"}},
      {164, {{0, true}}, {"produkty", "CennikiPromocyjne"}},
      {8, {{0, true}, {1, true}, {3, true}}, {"produkty"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("profile " + std::to_string(c.profile));
    Configure(c.profile);
    const std::vector<std::string> outline = Outline(Update());
    const XmlElement document = ParseDocument(root_ / kUpdateFile);
    EXPECT_EQ(SectionNames(document), c.sections);
    EXPECT_EQ(Ids(document), ExpectedProducts(root_, c.runs));
    // Profile 164 is the one case with two sections, so it alone must show the window for the
    // promotional price list.
    EXPECT_EQ(Has(outline, "open Uwaga: Eksport cennika promocyjnego"), c.sections.size() == 2);
    // Makes the demo installation anew, so that the next profile does not start from the files and
    // settings of this one.
    ASSERT_EQ(e2e::RunCommand({DEVHOST_PATH, "create-demo", root_.string()}).exit_code, 0);
  }
}

TEST_F(UpdateEndToEnd, SaleUnitsGoAsProductsOfTheirOwnAndTheShopKeepsThemApart) {
  Configure(191);
  Export();
  Update();
  const XmlElement document = ParseDocument(root_ / kUpdateFile);
  std::vector<std::string> units;
  for (const XmlElement& product : document.children.at(0).children) {
    // A sale unit is told from a plain product by its "mnoznik" attribute.
    if (product.Attribute("mnoznik")) units.push_back(product["symbol"]);
  }
  // The unit of a product of warehouse 3 is not sent.
  EXPECT_EQ(units, (std::vector<std::string>{"KAW-001-K6", "KAW-002-Z6", "HER-001-K10"}));

  const std::map<std::string, Held> held = ShopHolds(*shop_);
  EXPECT_EQ(held, StoreSays(held));  // a unit's price never overwrites its product's
  // Units are kept in a map of their own by symbol, as the shop lists them apart from the
  // products.
  std::map<std::string, Held> shop_units;
  const e2e::JsonValue holds = Holds(*shop_);
  for (const e2e::JsonValue& unit : holds["units"].items) {
    shop_units[unit["symbol"].text] = {unit["stock"].number, unit["net"].number, unit["gross"].number};
  }
  // HER-001 is not in the shop (no stock at the export): its unit is unknown.
  ASSERT_EQ(shop_units.size(), 2u);
  // One unit is six pieces and is priced as six times the product here, while KAW-001-K6 below has
  // a gross price of 499 of its own.
  EXPECT_EQ(shop_units.at("KAW-002-Z6").net, held.at("0000002").net * 6);
  EXPECT_EQ(shop_units.at("KAW-001-K6").gross, 499);
  // 40 pieces make 6.667 units. The tolerance of 0.005 lets a stock rounded to two decimals, 6.67,
  // pass.
  EXPECT_NEAR(shop_units.at("KAW-002-Z6").stock, 40.0 / 6, 0.005);
}

TEST_F(UpdateEndToEnd, ProfileFiftyFiveWritesADocumentForEachShop) {
  // The second shop has its own data folder, so what each shop received can be read separately.
  second_shop_ = StartShop(folder_ / "shop2");
  ASSERT_TRUE(second_shop_);
  // The second web server's address carries its port in the setting; the second FTP port goes to
  // the Update call as an option.
  Configure(55, {{"SerwerWWW2", "127.0.0.1:" + std::to_string(second_shop_->http_port)}});
  Update({}, second_shop_->ftp_port);
  // The two shops get different documents, warehouse 1 for the first and warehouse 0 for the
  // second. A mix-up of the servers would show here.
  EXPECT_EQ(Ids(ParseDocument(shop_->FtpHome() / "path_ftp" / kUpdateFile)), ExpectedProducts(root_, {{1, true}}));
  EXPECT_EQ(Ids(ParseDocument(second_shop_->FtpHome() / "path_ftp" / kUpdateFile)),
            ExpectedProducts(root_, {{0, true}}));
  EXPECT_EQ(Updates(*shop_), 1u);
  EXPECT_EQ(Updates(*second_shop_), 1u);
}

TEST_F(UpdateEndToEnd, ProfileFourteenSendsTheSameDocumentTwice) {
  Configure(14);
  const std::vector<std::string> outline = Outline(Update());
  // The windows show that the file was sent twice, and the shop's imports below show that the
  // script also ran after each sending.
  EXPECT_EQ(std::count(outline.begin(), outline.end(), "open Komunikat: Wyslanie pliku ze stanami"), 2);
  EXPECT_EQ(Updates(*shop_), 2u);
}

TEST_F(UpdateEndToEnd, ADocumentThatCannotBeCreatedIsNotSent) {
  fs::create_directories(root_ / kUpdateFile);  // in the way of the file
  Configure(0);
  const std::vector<e2e::UiCall> calls = Update();
  EXPECT_EQ(Outline(calls), std::vector<std::string>{"box uwaga: Błąd otwarcia pliku"});
  // Asserted, so that calls[0] below is not read from an empty list.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].style, 1);
  // With no document there must be no contact at all, neither an FTP login nor a script call.
  EXPECT_EQ(Count(*shop_, "ftp_logins"), 0u);
  EXPECT_EQ(Count(*shop_, "requests"), 0u);
}

TEST_F(UpdateEndToEnd, AFailedConnectEndsTheSendBeforeTheScript) {
  // A wrong FTP password makes the connection fail, so the windows stop after the first one.
  Configure(0, {{"PassFTP", "zle-haslo"}});
  EXPECT_EQ(Outline(Update()),
            (std::vector<std::string>{"open Komunikat: Otwarcie połączenia FTP", "pause 200", "close"}));
  EXPECT_EQ(Count(*shop_, "requests"), 0u);
  // The document was written before the connection was tried, and it must be complete even though
  // it was not sent.
  ParseDocument(root_ / kUpdateFile);
}

TEST_F(UpdateEndToEnd, AFailedUploadEndsTheSendExceptForProfileFortyTwo) {
  // The same refused upload is tried with both profiles: 0 reports the failure and stops, while 42
  // goes on to the script without the message.
  for (const auto& [profile, script_called] : {std::pair{0, false}, std::pair{42, true}}) {
    SCOPED_TRACE("profile " + std::to_string(profile));
    // A directory where the document should land: the server refuses it.
    fs::create_directories(shop_->FtpHome() / "path_ftp" / kUpdateFile);
    // The shop runs on through both rounds, so its requests are counted from here and not from
    // zero.
    const std::size_t requests = Count(*shop_, "requests");
    Configure(profile);
    const std::vector<std::string> outline = Outline(Update());
    EXPECT_EQ(Has(outline, "message: Nieudane polaczenie z serwerem FTP"), !script_called);
    EXPECT_EQ(Has(outline, "open Uwaga: Pobieranie odpowiedzi z serwera"), script_called);
    EXPECT_EQ(Count(*shop_, "requests"), requests + (script_called ? 1 : 0));
    ASSERT_EQ(e2e::RunCommand({DEVHOST_PATH, "create-demo", root_.string()}).exit_code, 0);
  }
}

TEST_F(UpdateEndToEnd, ProfileTwoThirtyKeepsTheDocumentAndShowsNothing) {
  Configure(230);
  EXPECT_TRUE(Outline(Update()).empty());
  // The document is built as for profile 0, but it stays in the installation's folder and the shop
  // is not contacted.
  EXPECT_EQ(Ids(ParseDocument(root_ / kUpdateFile)), ExpectedProducts(root_, {{0, true}}));
  EXPECT_EQ(Count(*shop_, "ftp_logins"), 0u);
  EXPECT_EQ(Count(*shop_, "requests"), 0u);
}

TEST_F(UpdateEndToEnd, ProfileTwoTwentyEightUploadsWithCurlAndStillCallsTheScript) {
  // The FTP port is written into the host setting here, in the host:port form that the transfer
  // tool takes.
  Configure(228, {{"HostFTP", "127.0.0.1:" + std::to_string(shop_->ftp_port)}, {"DirFTP", "/path_ftp"}});
  const std::vector<std::string> outline = Outline(Update());
  // No FTP connection window opens on this path, yet the file arrives unchanged and the script
  // imports it.
  EXPECT_FALSE(Has(outline, "open Komunikat: Otwarcie połączenia FTP"));
  EXPECT_TRUE(Has(outline, "view impre.txt"));
  EXPECT_EQ(ReadFile(shop_->FtpHome() / "path_ftp" / kUpdateFile), ReadFile(root_ / kUpdateFile));
  EXPECT_EQ(Updates(*shop_), 1u);
  // The transfer tool leaves its log behind when it fails, so no log means that curl succeeded.
  EXPECT_FALSE(fs::exists(root_ / "curl.log"));
}

TEST_F(UpdateEndToEnd, TheSilentFlagConvertsAndDeletesTheAnswerWithoutShowingIt) {
  Configure(0);
  const std::vector<std::string> outline = Outline(Update({"--silent"}));
  // The window that announces the answer still opens; it is the view of the file that the flag
  // leaves out. The answer is deleted either way.
  EXPECT_TRUE(Has(outline, "open Uwaga: Pokazanie pliku odpowiedzi impre.txt"));
  EXPECT_FALSE(Has(outline, "view impre.txt"));
  EXPECT_FALSE(fs::exists(root_ / "impre.txt"));
  EXPECT_EQ(Updates(*shop_), 1u);
}

TEST_F(UpdateEndToEnd, ADocumentCutByAFullDiskIsNotSent) {
  Configure(0);
  // With 0 bytes nothing can be written, and with 100 the document breaks off partway. Both must
  // be noticed before anything is sent.
  for (const char* space : {"0", "100"}) {
    SCOPED_TRACE(std::string("disk of ") + space + " bytes");
    const std::vector<std::string> outline = Outline(Update({"--disk-full-after", space}));
    EXPECT_EQ(outline, std::vector<std::string>{
                           "message: Nie udało się zapisać całego pliku z danymi. Nic nie zostało wysłane do sklepu."});
    // The cut file stays on disk, exactly as long as the space allowed, which shows that the limit
    // really took effect.
    EXPECT_EQ(std::to_string(fs::file_size(root_ / kUpdateFile)), space);
  }
  // Checked after both rounds, so neither of them may have reached the shop.
  EXPECT_EQ(Count(*shop_, "ftp_logins"), 0u);
  EXPECT_EQ(Count(*shop_, "requests"), 0u);
}

TEST_F(UpdateEndToEnd, ProfilesWithoutTheUpdate) {
  Configure(27);
  EXPECT_EQ(Outline(Update()), std::vector<std::string>{"message: Opcja aktualizacji nieaktywna"});
  // The profile is turned away before the document is created, so no file is left and the shop
  // gets no request.
  EXPECT_FALSE(fs::exists(root_ / kUpdateFile));
  EXPECT_EQ(Count(*shop_, "requests"), 0u);
}

}  // namespace
