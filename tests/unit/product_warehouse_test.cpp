// The warehouse exports over the store's scans: the selection rules, the
// collected list merged by symbol, the simplified element, and the demo
// store written into a framed document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/elements/warehouse_export.h"
#include "config/shop_settings.h"
#include "devhost/core/host_memory.h"
#include "devhost/core/installation.h"
#include "devhost/core/store/store.h"
#include "product_fixture.h"
#include "text/utf_text_writer.h"

namespace {

using namespace shoplink::catalog;
using shoplink::testing::ProductTest;
using shoplink::testing::XmlElement;

// Fills a store with small product lists, runs the warehouse exports over them and checks which
// products come out and how they are written. There are three routes: a direct export of one
// warehouse, a collected list filled from several warehouses and written afterwards as a full or
// an update list, and a simplified export that takes no warehouse. The profile set before a call
// decides the selection, and for a collected list it also counts at writing. The last test puts
// all the routes into one framed document.
constexpr const char* kDictionaries = "[dictionary 83 VAT]\n23 = 23\n";

// The text given in more is appended as it stands, so it must consist of whole lines with their
// line ends; otherwise the next product's header would run into its last line.
std::string Product(int warehouse, int number, const std::string& symbol, const std::string& stock,
                    const std::string& more = "") {
  return "[product]\nwarehouse = " + std::to_string(warehouse) + "\nnumber = " + std::to_string(number) +
         "\nsymbol = " + symbol + "\nname = Towar " + symbol + "\nstock = " + stock + "\nvat_rate = 23\n" + more;
}

class WarehouseExportTest : public ProductTest {
 protected:
  void Store(const std::string& products) {
    UseStore({{"products.txt", products}, {"dictionaries.txt", kDictionaries}});
  }

  // The symbols of the elements WyeksportujMagazyn writes, and its count.
  std::vector<std::string> Exported(std::int16_t warehouse, bool admit_without_stock, int* count = nullptr) {
    // Starts at a value no count can have, so an export that never ran is not mistaken for one
    // that wrote nothing.
    int written = -1;
    const std::string fragment = Written([&](shoplink::host::HostFile* file) {
      written = WyeksportujMagazyn(warehouse, file, &images_, &described_, settings_, admit_without_stock);
    });
    std::vector<std::string> symbols;
    for (const XmlElement& element : Parsed(fragment)) symbols.push_back(element["symbol"]);
    // Checked on every call, so each selection test also proves that the returned count agrees
    // with the elements in the text.
    EXPECT_EQ(written, static_cast<int>(symbols.size()));
    if (count) *count = written;
    return symbols;
  }
  using Symbols = std::vector<std::string>;
};

TEST_F(WarehouseExportTest, AWarehouseWithoutDataWritesNothing) {
  Store(Product(1, 1, "A", "1"));
  Profile(0);
  int count = -1;
  EXPECT_EQ(Exported(2, true, &count), Symbols{});
  EXPECT_EQ(count, 0);
}

TEST_F(WarehouseExportTest, TheStockFlagAndProfile70) {
  // EMPTY has stock but the number 0, and it is missing from all the results below, even where
  // products without stock are admitted.
  Store(Product(1, 1, "ZERO", "0") + Product(1, 2, "TWO", "2") + Product(1, 3, "MINUS", "-1") +
        Product(1, 0, "EMPTY", "5"));
  Profile(0);
  EXPECT_EQ(Exported(1, false), (Symbols{"TWO"}));
  // With the flag set, negative stock is admitted as well as zero.
  EXPECT_EQ(Exported(1, true), (Symbols{"ZERO", "TWO", "MINUS"}));
  Profile(70);  // stock 0 written, negative stock passed over, whatever the flag
  EXPECT_EQ(Exported(1, false), (Symbols{"ZERO", "TWO"}));
  EXPECT_EQ(Exported(1, true), (Symbols{"ZERO", "TWO"}));
}

TEST_F(WarehouseExportTest, TheWebFlagByProfile) {
  // The four products pair the web flag with the producer: WEB and AGT have the flag, PLAIN and AG
  // do not. Profile 0 takes the unflagged ones, 64 and 50 the flagged ones, and 13 only the
  // producer agtex, leaving out ag and the flagged xyz.
  Store(Product(1, 1, "PLAIN", "1", "producer = xyz\n") + Product(1, 2, "WEB", "1", "flags = web\nproducer = xyz\n") +
        Product(1, 3, "AGT", "1", "flags = web\nproducer = agtex\n") + Product(1, 4, "AG", "1", "producer = ag\n"));
  const struct {
    int profile;
    Symbols symbols;
  } cases[] = {
      {0, {"PLAIN", "AG"}},
      {64, {"WEB", "AGT"}},
      {50, {"WEB", "AGT"}},
      {13, {"AGT"}},  // the producer decides, whatever the bit
  };
  for (const auto& c : cases) {
    Profile(c.profile);
    EXPECT_EQ(Exported(1, false), c.symbols) << "profile " << c.profile;
  }
}

TEST_F(WarehouseExportTest, ProfileRulesOnPriceGroupCategorySymbolAndName) {
  // The last two products are written out by hand because the helper always adds a symbol line and
  // a name starting with Towar. They set no price, group or category, so those count as 0 in the
  // rules below.
  Store(Product(1, 1, "CHEAP", "1", "purchase_net = 0.99\ngroup = 1\ncategory = 66\n") +
        Product(1, 2, "DEAR", "1", "purchase_net = 1\ngroup = 40\n") +
        "[product]\nwarehouse = 1\nnumber = 3\nname = zzTest\nstock = 1\n" +
        "[product]\nwarehouse = 1\nnumber = 4\nsymbol = Z\nname = zTest\nstock = 1\n");
  // Each row isolates a rule or its boundary. Under 221 the price 0.99 is dropped and exactly 1 is
  // kept; under 19 only CHEAP has a category; under 30 CHEAP falls by its category 66 and product
  // 3 by its missing symbol.
  const struct {
    int profile;
    Symbols symbols;
  } cases[] = {
      {0, {"CHEAP", "DEAR", "", "Z"}},
      {221, {"DEAR"}},          // purchase price below 1.00 (none is 0)
      {10, {"CHEAP"}},          // group 1 only
      {2, {"CHEAP", "", "Z"}},  // not group 40
      {19, {"CHEAP"}},          // category 0 passed over
      {30, {"DEAR", "Z"}},      // not category 66, not without a symbol
      {12, {"CHEAP", "DEAR", "Z"}},
      {41, {"CHEAP", "DEAR", "Z"}},  // zzTest passed over, zTest written
  };
  for (const auto& c : cases) {
    Profile(c.profile);
    EXPECT_EQ(Exported(1, false), c.symbols) << "profile " << c.profile;
  }
}

TEST_F(WarehouseExportTest, TwoWarehousesMergeBySymbolIntoOneCollectedEntry) {
  // KUB is in both warehouses with different prices and stocks, to show which values survive the
  // merge. TALERZ has the web flag, which profile 0 passes over, so warehouse 3 yields two
  // products out of three.
  Store(Product(1, 7, "KUB", "2", "net_price.1 = 10\nindex_code = \"I<1>\"\n") +
        Product(3, 9, "KUB", "3", "net_price.1 = 99\n") + Product(1, 8, "", "1") + Product(3, 4, "", "1") +
        Product(3, 5, "TALERZ", "1", "flags = web\n"));
  Profile(0);
  CollectedProductList list;
  // The result counts the products taken from the warehouse, not the entries added: the calls
  // return 2 + 2 = 4 while the list ends with 3, because the second KUB joins the first.
  EXPECT_EQ(CollectWarehouse(&list, 1, &images_, &described_, &settings_), 2);
  EXPECT_EQ(CollectWarehouse(&list, 3, &images_, &described_, &settings_), 2);
  EXPECT_EQ(CollectWarehouse(&list, 2, &images_, &described_, &settings_), 0);  // no data
  ASSERT_EQ(list.count, 3);  // KUB merged; the two without a symbol each their own

  const std::vector<XmlElement> catalogue =
      Parsed(Written([&](shoplink::host::HostFile* file) { WriteCollectedList(list, file); }));
  ASSERT_EQ(catalogue.size(), 3u);
  // The first product collected gives the merged entry its id and price, 10.00 and not 99.00,
  // while the stocks are added: 2 + 3 = 5.00. Entries keep the order in which they were first
  // collected.
  EXPECT_EQ(catalogue[0]["id"], "0100007");
  EXPECT_EQ(catalogue[0]["symbol"], "KUB");
  EXPECT_EQ(catalogue[0]["indeks"], "I<1>");  // as stored, escaped where written
  EXPECT_EQ(catalogue[0]["nazwa"], "Towar KUB");
  EXPECT_EQ(catalogue[0]["cena"], "10.00");
  EXPECT_EQ(catalogue[0]["dostepny"], "5.00");
  EXPECT_EQ(catalogue[1]["id"], "0100008");
  EXPECT_EQ(catalogue[2]["id"], "0300004");
  EXPECT_NE(catalogue[0].Attribute("cena5b"), nullptr);

  const std::string update = Written([&](shoplink::host::HostFile* file) { WriteCollectedUpdateList(list, file); });
  const std::vector<XmlElement> updates = Parsed(update);
  ASSERT_EQ(updates.size(), 3u);
  // Attribute gives a null pointer for a name that is absent, which tells it from one written with
  // an empty value.
  EXPECT_EQ(updates[0].Attribute("nazwa"), nullptr);
  EXPECT_EQ(updates[0].Attribute("opis"), nullptr);
  EXPECT_EQ(updates[0]["dostepny"], "5.00");
  EXPECT_EQ(update.substr(update.size() - 14), "\" ></produkt>\n");  // a space before '>', closed on its line

  // The list was collected under profile 0 and is only written again here, so the gross prices are
  // left out at writing, not at collecting.
  Profile(48);  // no gross prices
  EXPECT_EQ(
      Parsed(Written([&](shoplink::host::HostFile* file) { WriteCollectedList(list, file); }))[0].Attribute("cena1b"),
      nullptr);
  // The list is local to the test, and TearDown releases only images_ and described_, so its
  // entries have to be released here.
  shoplink::text::ReleaseList(&list);
}

TEST_F(WarehouseExportTest, SimplifiedElementHasTwoSpacesBeforeItsUnit) {
  // Only S qualifies: HIDDEN has the web flag and OTHER is in warehouse 1, while this export takes
  // products of warehouse 0. In the index code the angle brackets become spaces, I<1> to I 1 with
  // a trailing space, where the collected list escapes them.
  Store(Product(0, 1, "S", "1.5", "index_code = \"I<1>\"\nunit = szt.\n") +
        Product(0, 2, "HIDDEN", "1", "flags = web\n") + Product(1, 3, "OTHER", "1"));
  Profile(0);
  int count = -1;
  const std::string written =
      Written([&](shoplink::host::HostFile* file) { count = WyeksportujMagazynUproszczony(file, settings_); });
  EXPECT_EQ(count, 1);
  EXPECT_EQ(written,
            "<produkt id=\"0000001\" symbol=\"S\" indeks=\"I 1 \" vat=\"23\" dostepny=\"1.50\"  jm=\"szt.\">\n"
            "</produkt>\n");
}

TEST_F(WarehouseExportTest, WithoutMemoryForTheDescriptionNothingIsWritten) {
  Store(Product(0, 1, "A", "1"));
  Profile(0);
  // Events from before the test may already be recorded, so the messages are looked up from this
  // position on.
  const std::size_t events = devhost::ui::Events().size();
  int full = -1, simplified = -1;
  const std::string written = Written([&](shoplink::host::HostFile* file) {
    {
      devhost::ScopedFailingAllocation failing;
      full = WyeksportujMagazyn(0, file, &images_, &described_, settings_, true);
    }
    devhost::ScopedFailingAllocation failing;
    simplified = WyeksportujMagazynUproszczony(file, settings_);
  });
  EXPECT_EQ(full, 0);
  EXPECT_EQ(simplified, 0);
  EXPECT_EQ(written, "");
  const auto& shown = devhost::ui::Events();
  // Exactly one message per export; fatal because the next lines index both events.
  ASSERT_EQ(shown.size(), events + 2);
  EXPECT_EQ(shown[events].kind, "message");
  EXPECT_EQ(shown[events].text, "Brak pamięci na wykonanie operacji WyeksportujMagazyn");
  EXPECT_EQ(shown[events + 1].text, "Brak pamięci na wykonanie operacji WyeksportujMagazynUproszczony");
}

// The demo store's products, written by every way of writing them into one
// framed document, parse as well-formed UTF-8 XML for a range of profiles.
TEST_F(WarehouseExportTest, TheDemoStoreGivesAWellFormedDocument) {
  std::string error;
  // The demo files must exist before the store is loaded from them. The loaded store then takes
  // the place of the one the fixture set up.
  ASSERT_TRUE(devhost::CreateDemoInstallation(folder_.string(), &error)) << error;
  ASSERT_TRUE(devhost::store::LoadActiveStore("store", &error)) << error;
  for (int profile : {0, 1, 7, 8, 11, 12, 13, 29, 30, 35, 44, 47, 64, 68, 104}) {
    SCOPED_TRACE("profile " + std::to_string(profile));
    Profile(profile);
    // Read from the demo installation for each profile, in place of the fixture's hand-filled
    // settings_.
    shoplink::config::ShopSettings settings{};
    shoplink::config::LoadShopSettings(&settings);
    int elements = 0;
    // New for each profile and released at the end of the round, so entries collected under one
    // profile do not reach the next document. The images_ and described_ lists do carry over,
    // until TearDown.
    CollectedProductList list;
    const std::string document = Written([&](shoplink::host::HostFile* file) {
      // The order makes the nesting: the header opens the katalog root, the product elements go
      // inside produkty, and that is closed before the footer closes the root.
      shoplink::text::DataDocumentFrame::WriteHeader(file);
      shoplink::text::_fprintfUTF<"<produkty>\n">(file);
      for (std::int16_t warehouse : {0, 1, 2, 3, 5}) {
        elements += WyeksportujMagazyn(warehouse, file, &images_, &described_, settings, true);
        CollectWarehouse(&list, warehouse, &images_, &described_, &settings);
      }
      WriteCollectedList(list, file);
      WriteCollectedUpdateList(list, file);
      elements += WyeksportujMagazynUproszczony(file, settings);
      shoplink::text::_fprintfUTF<"</produkty>\n">(file);
      shoplink::text::DataDocumentFrame::WriteFooter(file);
    });
    shoplink::text::ReleaseList(&list);
    // Without this a document with no products at all would pass the checks below.
    EXPECT_GT(elements, 0);
    XmlElement root;
    EXPECT_TRUE(shoplink::testing::ParseXml(document, &root, &error)) << error;
    EXPECT_TRUE(shoplink::testing::IsValidUtf8(document));
    EXPECT_EQ(root.name, "katalog");
  }
}

}  // namespace
