// The development host's universal import: order files turned into sales
// documents, customers and items in the store, refusals kept, nothing twice.
#include "devhost/core/import/universal_import.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "devhost/core/import/definitions.h"
#include "devhost/core/import/import_journal.h"
#include "devhost/core/store/store.h"
#include "frame/host_api.h"
#include "scratch_installation.h"
#include "workflows/import_definition.h"

namespace {

namespace fs = std::filesystem;
namespace import = devhost::import;
namespace host = shoplink::host;

// The one product the store knows. Orders name it by symbol, and the stored item must then carry
// warehouse 1 and number 7.
constexpr const char* kProducts = R"([product]
warehouse = 1
number = 7
symbol = KAW-001
name = Kawa
)";
// With 1002 as the highest customer number, the next customer added must get 1003.
constexpr const char* kCustomers = R"([customer]
kind = buyer
symbol = KLI-002
name = Jan Wiśniewski
number = 1002
)";

// Each helper piece ends with a line break and covers whole lines, so the line numbers in refusal
// messages can be worked out from how an order is put together.
std::string Order(const std::string& id, const std::string& body) {
  return "  <zamowienie id=\"" + id + "\" data=\"2026-12-01\">\n" + body + "  </zamowienie>\n";
}
std::string File(const std::string& orders) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<zamowienia>\n" + orders + "</zamowienia>\n";
}
// This customer and the coffee item below are one line each and match the store by symbol; an
// order made of the two is accepted without additions to customers or products.
const std::string kKnownCustomer = "    <klient symbol=\"KLI-002\" nazwa=\"Jan Wiśniewski\"/>\n";
const std::string kCoffee = "    <pozycja symbol=\"KAW-001\" nazwa=\"Kawa\" ilosc=\"2\" cena=\"69.99\"/>\n";

// Every test starts with one product, one customer and empty sales tables. Results are checked on
// three sides: the records in memory, the text files under "store", and the summary in the import
// journal.
class UniversalImport : public shoplink::testing::ScratchInstallation {
 protected:
  void SetUp() override {
    ScratchInstallation::SetUp();
    fs::create_directories("store");
    std::string error;
    // The store is created from texts and tied to the "store" folder, where the tests later read
    // the written files. On failure it is null and `error` says why, so the assertion must come
    // before it is used.
    store_ = devhost::store::Store::FromTexts({{"products.txt", kProducts},
                                               {"customers.txt", kCustomers},
                                               {"sales_documents.txt", ""},
                                               {"sales_items.txt", ""}},
                                              "store", &error);
    ASSERT_TRUE(store_) << error;
    // The import is not handed a store; it works on the active one. TearDown unsets it before the
    // base cleans up, so no later test meets a store of a folder that is gone.
    devhost::store::SetActiveStore(store_);
    shoplink::workflows::ImportDefinition definition;
    shoplink::workflows::FillBuiltInImportDefinition(&definition, 0);
    // The import finds its definition by this name. Tests that need another one save it under the
    // same name, which replaces this one.
    ASSERT_EQ(host::SaveImportDefinition(&definition, "ImportEwiklo"), 0);
  }
  void TearDown() override {
    devhost::store::SetActiveStore(nullptr);
    ScratchInstallation::TearDown();
  }

  // Runs the import of `orders` as "zamowienia.txt"; the summary.
  std::string Import(const std::string& orders) {
    WriteFile("zamowienia.txt", orders);
    // The definition decides which file is read, so the name written above must match the one in
    // built-in definition 0.
    host::RunUniversalImport(1, "ImportEwiklo", 0x20000, 0, 0, 0, 0);
    // The summary is taken from the journal's last entry, the run just made; earlier runs of the
    // same test stay in front of it.
    return import::ImportRunCalls().back().summary;
  }
  // Table 44 holds the sales documents; the tests below also use 45 for their items and 35 for the
  // customers.
  std::size_t Documents() const { return store_->table(44)->records.size(); }
  std::string DocumentsFile() const { return ReadFile("store/sales_documents.txt"); }
  std::string ItemsFile() const { return ReadFile("store/sales_items.txt"); }

  std::shared_ptr<devhost::store::Store> store_;
};

TEST_F(UniversalImport, AMalformedOrderIsRefusedWithItsLineAndTheGoodOnesAroundItAreImported) {
  const std::string orders =
      File(Order("A-1", kKnownCustomer + kCoffee) +
           Order("A-2", kKnownCustomer + "    <pozycja nazwa=\"Kawa\" ilosc=\"-1\" cena=\"1\"/>\n") +
           Order("A-3", kKnownCustomer + kCoffee));
  const std::string summary = Import(orders);
  EXPECT_EQ(Documents(), 2u);
  EXPECT_NE(DocumentsFile().find("order_id = A-1"), std::string::npos);
  EXPECT_NE(DocumentsFile().find("order_id = A-3"), std::string::npos);
  EXPECT_EQ(DocumentsFile().find("order_id = A-2"), std::string::npos) << "nothing of it is stored";
  EXPECT_NE(summary.find("zamowienia.txt:9: order A-2 refused: ilosc=\"-1\""), std::string::npos) << summary;
  // The whole file is kept under a name the summary gives.
  std::string kept;
  // The full name of the kept file is not known beforehand, so it is searched for by its prefix
  // and then compared with the name in the summary.
  for (const auto& entry : fs::directory_iterator(".")) {
    if (entry.path().filename().string().rfind("odrzucone-", 0) == 0) kept = entry.path().filename().string();
  }
  ASSERT_FALSE(kept.empty());
  // The copy is the complete input, including the two orders that were imported, so importing it
  // again relies on known orders being skipped.
  EXPECT_EQ(ReadFile(kept), orders);
  EXPECT_NE(summary.find("kept in " + kept), std::string::npos) << summary;
}

TEST_F(UniversalImport, AnOrderIsImportedOnceAndTheSecondTimeTheSummarySaysSo) {
  const std::string orders = File(Order("B-1", kKnownCustomer + kCoffee));
  Import(orders);
  // The same text is imported twice; the order's id is what marks it as known, and the summary
  // names the document it became the first time.
  const std::string second = Import(orders);
  EXPECT_EQ(Documents(), 1u);
  EXPECT_NE(second.find("order B-1 is already in the store as document 1: not imported again"), std::string::npos)
      << second;
  for (const auto& entry : fs::directory_iterator(".")) {
    EXPECT_NE(entry.path().filename().string().rfind("odrzucone-", 0), 0u) << "a known order is no refusal";
  }
}

TEST_F(UniversalImport, ProductsAreFoundBySymbolAndAnUnknownOneBecomesAFreeTextItem) {
  const std::string summary = Import(File(Order(
      "C-1", kKnownCustomer + kCoffee + "    <pozycja symbol=\"ZES-X\" nazwa=\"Zestaw\" ilosc=\"1\" cena=\"9\"/>\n")));
  const auto& items = store_->table(45)->records;
  // The size must be checked before items[1] is read. Items keep the order of the file, so the
  // unknown product is the second one.
  ASSERT_EQ(items.size(), 2u);
  EXPECT_NE(ItemsFile().find("warehouse = 1\nproduct_number = 7"), std::string::npos) << ItemsFile();
  // The product number is a 16-bit value at offset 511 of the item record. Zero means no product,
  // while the coffee item has 7.
  EXPECT_EQ(items[1].Get<std::uint16_t>(511), 0) << "free text: no product";
  EXPECT_NE(summary.find("order C-1: product ZES-X (Zestaw) is not in the store: a free-text item"), std::string::npos)
      << summary;
}

TEST_F(UniversalImport, ACustomerIsFoundBySymbolOrAddedWithTheNextNumber) {
  const std::string summary =
      Import(File(Order("D-1", kKnownCustomer + kCoffee) +
                  Order("D-2", "    <klient nazwa=\"Anna Nowak\" email=\"anna@example.com\"/>\n" + kCoffee) +
                  Order("D-3", "    <klient nazwa=\"Anna N.\" email=\"anna@example.com\"/>\n" + kCoffee)));
  // D-1 matches by symbol and D-2 adds a customer. D-3 gives a different name but the same e-mail
  // address, so the count ends at two instead of three.
  EXPECT_EQ(store_->table(35)->records.size(), 2u) << "D-3 is the same customer, found by e-mail";
  // The new customer's symbol is made from its number: 1002 + 1 = 1003 gives WWW1003.
  EXPECT_NE(ReadFile("store/customers.txt").find("symbol = WWW1003\nname = Anna Nowak"), std::string::npos)
      << ReadFile("store/customers.txt");
  EXPECT_NE(summary.find("order D-2: new customer 1003 Anna Nowak"), std::string::npos) << summary;
  const std::string documents = DocumentsFile();
  EXPECT_NE(documents.find("order_id = D-1\ndocument = ZK 1/2026\ndate = 2026-12-01\ncustomer_number = 1002"),
            std::string::npos)
      << documents;
}

TEST_F(UniversalImport, PolishLettersArriveInTheHostCodePageAndOtherCharactersRefuseTheOrder) {
  const std::string summary = Import(
      File(Order("E-1",
                 "    <klient nazwa=\"Żółć Gęślą\" adres=\"ul. Łąkowa 1\"/>\n"
                 "    <pozycja nazwa=\"Śliwka ąęś\" ilosc=\"1\" cena=\"1\"/>\n    <uwagi>Zażółć gęślą jaźń</uwagi>\n") +
           Order("E-2", kKnownCustomer + "    <pozycja nazwa=\"Kawa za 5 €\" ilosc=\"1\" cena=\"1\"/>\n")));
  // E-2 is refused because the euro sign has no place in the host's code page. That leaves one
  // document, and records[0] below can only be E-1.
  ASSERT_EQ(Documents(), 1u);
  const auto& header = store_->table(44)->records[0];
  // The remarks are read from offset 436 to the end of the record, so its size depends on the
  // text.
  const std::string remarks = header.Text(436, header.size());
  // The expected bytes are written out because each Polish letter, two bytes in UTF-8, must become
  // exactly one here; ó, for example, is stored as A2.
  EXPECT_EQ(remarks, "Za\xA7\xA2\x92\x8D g\x91\x9El\x86 ja\xA6\xA4");
  // Index 1 is the customer added by E-1; index 0 is the one the store started with.
  const auto& customer = store_->table(35)->records[1];
  EXPECT_EQ(customer.Text(19, customer.size()), "\xA1\xA2\x92\x8D G\x91\x9El\x86");
  EXPECT_NE(summary.find("order E-2 refused"), std::string::npos) << summary;
  EXPECT_NE(summary.find("\"name\""), std::string::npos) << "the field is named: " << summary;
}

TEST_F(UniversalImport, AFileThatIsNotWellFormedImportsNothingAndIsKept) {
  // Order F-1 is good in itself, and the fault comes after the closing root tag. That nothing is
  // stored shows that the file is read to its end before the first order is written.
  const std::string summary = Import(File(Order("F-1", kKnownCustomer + kCoffee)) + "<extra/>");
  EXPECT_EQ(Documents(), 0u);
  EXPECT_NE(summary.find("the order file cannot be read, no order of it is imported: junk after document element"),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("kept in odrzucone-"), std::string::npos) << summary;
}

TEST_F(UniversalImport, ADefinitionInAnotherFormatImportsNothing) {
  shoplink::workflows::ImportDefinition definition;
  shoplink::workflows::FillBuiltInImportDefinition(&definition, 14);
  // This replaces the definition saved in SetUp. The order itself is good, so the definition alone
  // can be the reason that nothing is imported.
  host::SaveImportDefinition(&definition, "ImportEwiklo");
  const std::string summary = Import(File(Order("G-1", kKnownCustomer + kCoffee)));
  EXPECT_EQ(Documents(), 0u);
  EXPECT_NE(summary.find("the import definition cannot be used, nothing is imported: byte 288 is 32"),
            std::string::npos)
      << summary;
}

// A drive letter becomes a lower-case folder under "drives", while the case of the other names is
// kept. Backslashes turn into slashes, and "." and a trailing separator are dropped. Paths with
// ".." and rooted paths without a drive are refused, so a result cannot lead out of the
// installation folder.
TEST_F(UniversalImport, DrivePathsResolveInsideTheInstallationFolder) {
  struct Case {
    const char* host_path;
    const char* resolved;  // empty: refused
  };
  const Case cases[] = {
      {"zamowienia.txt", "zamowienia.txt"},
      {"h:\\tx9_sas\\zamowienia.txt", "drives/h/tx9_sas/zamowienia.txt"},
      {"D:\\TX9\\zamowienia_shoper\\", "drives/d/TX9/zamowienia_shoper"},
      {"C:/a/./b.txt", "drives/c/a/b.txt"},
      {"..\\zamowienia.txt", ""},
      {"h:\\a\\..\\..\\b", ""},
      {"\\zamowienia.txt", ""},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(import::ResolveHostPath(c.host_path, &error).generic_string(), c.resolved) << c.host_path;
    // Exactly one of the two must hold: either a path is returned and the error stays empty, or
    // the path is empty and an error is given.
    EXPECT_EQ(error.empty(), *c.resolved != '\0') << c.host_path << ": " << error;
  }
}

// A definition that names a directory: every file in it is an order file.
TEST_F(UniversalImport, ADirectoryDefinitionReadsEveryFileOfItsDirectory) {
  shoplink::workflows::ImportDefinition definition;
  shoplink::workflows::FillBuiltInImportDefinition(&definition, 194);
  host::SaveImportDefinition(&definition, "ImportEwiklo");
  // The folder is where definition 194's directory ends up once its drive path is resolved by the
  // rules tested above.
  fs::create_directories("drives/d/TX9/zamowienia_shoper");
  WriteFile("drives/d/TX9/zamowienia_shoper/1.xml", File(Order("H-1", kKnownCustomer + kCoffee)));
  WriteFile("drives/d/TX9/zamowienia_shoper/2.xml", File(Order("H-2", kKnownCustomer + kCoffee)));
  // The import is started directly, because the Import helper would also write "zamowienia.txt", a
  // file this definition does not read.
  host::RunUniversalImport(1, "ImportEwiklo", 0x20000, 0, 0, 0, 0);
  EXPECT_EQ(Documents(), 2u) << import::ImportRunCalls().back().summary;
}

}  // namespace
