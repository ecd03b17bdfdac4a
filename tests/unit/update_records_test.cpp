// The update element: its exact bytes, the pieces each profile adds, the
// selection of a warehouse's products, the texts written as stored, and the
// sale units converted by their multiplier.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/elements/update_element.h"
#include "devhost/core/ui/transcript.h"
#include "product_fixture.h"

namespace {

using namespace shoplink::catalog;
using shoplink::testing::ProductTest;
using shoplink::testing::XmlElement;

// The VAT dictionary maps each rate to itself, so the vat attribute shows the product's own rate.
constexpr const char* kDictionaries = "[dictionary 83 VAT]\n23 = 23\n5 = 5\n";
// The group name contains characters that have a meaning in XML, to show what the writer makes of
// them.
constexpr const char* kGroups = "[group]\nnumber = 3\nname = Kubki & <szkło>\n";
constexpr const char* kWarehouses = "[warehouse]\nnumber = 0\n[warehouse]\nnumber = 1\n";

// A product of `warehouse` with `more` lines; a stock of 12 unless given.
std::string Product(int warehouse, int number, const std::string& symbol, const std::string& more = "") {
  std::string text = "[product]\nwarehouse = " + std::to_string(warehouse) + "\nnumber = " + std::to_string(number) +
                     "\nsymbol = " + symbol + "\nname = Towar " + symbol + "\nvat_rate = 23\n";
  // The line break in front lets the search match "stock" only at the start of a line. Without it
  // "min_stock = 2" would count as a stock, and kFull would lose its default of 12.
  if (("\n" + more).find("\nstock =") == std::string::npos) text += "stock = 12\n";
  return text + more;
}

// The fully populated product of the byte-for-byte and per-profile tests.
const std::string kFull = Product(1, 42, "KUB-1",
                                  "index_code = IDX 1\nunit = szt.\nkey = K1\ngroup = 3\ncategory = 7\n"
                                  "net_price.1 = 1\nnet_price.2 = 2\nnet_price.3 = 3\nnet_price.4 = 4\n"
                                  "net_price.5 = 5\ngross_price.1 = 1.23\ngross_price.2 = 2.46\n"
                                  "gross_price.3 = 3.69\ngross_price.4 = 4.92\ngross_price.5 = 6.15\n"
                                  "purchase_net = 0.5\npurchase_gross = 0.62\nmin_stock = 2\npack_quantity = 6\n"
                                  "short_name = Kubek \"Duży\"\npkwiu = 23.41\nproducer = Fabryka\n"
                                  "change_date = 2024-03-05\nchange_hour = 9\nchange_minsec = 307\n"
                                  "flags = rounding_block promotion\nconv_unit = kg\nconv_factor = 0.3\n");

// A test fills the store, selects a profile and lets the writer run. The fragment is then compared
// as text, where spacing and escaping matter, or parsed into elements, where names and values do.
class UpdateRecordsTest : public ProductTest {
 protected:
  // Each call sets up a whole new store, so a test can change the products between cases; units
  // are left empty unless given.
  void Store(const std::string& products, const std::string& units = "") {
    UseStore({{"warehouses.txt", kWarehouses},
              {"products.txt", products},
              {"units.txt", units},
              {"dictionaries.txt", kDictionaries},
              {"groups.txt", kGroups}});
  }

  // What WriteUpdateRecords wrote (UTF-8); its count in `count`.
  std::string Written(std::int16_t warehouse, bool admit_without_stock, int* count = nullptr) {
    // The count starts at -1, a value no correct run gives, so a writer that was not run cannot
    // pass for one that wrote nothing.
    int written = -1;
    // The base class has a function of the same name that supplies the file and returns its text;
    // the qualified name is needed because this overload hides it.
    std::string fragment = SectionWriterTest::Written(
        [&](shoplink::host::HostFile* file) { written = WriteUpdateRecords(warehouse, file, admit_without_stock); });
    if (count) *count = written;
    return fragment;
  }
  std::vector<XmlElement> Elements(std::int16_t warehouse, bool admit_without_stock) {
    int count = -1;
    std::vector<XmlElement> elements = Parsed(Written(warehouse, admit_without_stock, &count));
    // The returned count is compared with the parsed elements here, so each test that uses this
    // helper checks it too.
    EXPECT_EQ(count, static_cast<int>(elements.size()));
    return elements;
  }
  std::vector<XmlElement> Units() {
    int count = -1;
    std::vector<XmlElement> elements =
        Parsed(SectionWriterTest::Written([&](shoplink::host::HostFile* file) { count = WriteUnitRecords(file); }));
    // The same agreement of count and elements is checked for the sale units.
    EXPECT_EQ(count, static_cast<int>(elements.size()));
    return elements;
  }
  std::vector<std::string> Symbols(std::int16_t warehouse, bool admit_without_stock) {
    std::vector<std::string> symbols;
    for (const XmlElement& e : Elements(warehouse, admit_without_stock)) symbols.push_back(e["symbol"]);
    return symbols;
  }
  using Names = std::vector<std::string>;
};

TEST_F(UpdateRecordsTest, StandardProfileElementByteForByte) {
  Store(kFull);
  Profile(0);
  // The id joins a two-digit warehouse and a five-digit number: warehouse 1, product 42 gives
  // 0100042. In the group name "&", "<" and ">" each become a space, which explains the four
  // spaces before "szkło" and the one after it. The stock of 12.00 is the default from Product.
  EXPECT_EQ(Written(1, true),
            "<produkt id=\"0100042\" symbol=\"KUB-1\" indeks=\"IDX 1\" idmag=\"1\" cena=\"1.00\" cena2=\"2.00\" "
            "cena3=\"3.00\" cena4=\"4.00\" cena5=\"5.00\" vat=\"23\" dostepny=\"12.00\" grupa=\"3\" "
            "nazwaGrupy=\"Kubki    szkło \" jm=\"szt.\" kategoria=\"7\" klucz=\"K1\" termin=\"\" cena1b=\"1.23\" "
            "cena2b=\"2.46\" cena3b=\"3.69\" cena4b=\"4.92\" cena5b=\"6.15\" stan_min=\"2.00\" w_paczce=\"6\" "
            "></produkt>\n");
}

// The expected order is built as start, gross prices, added names, end. Profiles 48 and 91 get no
// gross prices, and the two closing attributes stay last in every case listed.
TEST_F(UpdateRecordsTest, ProfilesAddTheirPiecesInOrder) {
  Store(kFull);
  const Names start = {"id",  "symbol",   "indeks", "idmag",      "cena", "cena2",     "cena3", "cena4", "cena5",
                       "vat", "dostepny", "grupa",  "nazwaGrupy", "jm",   "kategoria", "klucz", "termin"};
  const Names gross = {"cena1b", "cena2b", "cena3b", "cena4b", "cena5b"};
  const Names end = {"stan_min", "w_paczce"};
  const struct {
    int profile;
    bool gross;
    Names added;  // between the gross prices and the end
  } cases[] = {
      {0, true, {}},
      {48, false, {}},
      {91, false, {}},
      {224, true, {"masa"}},
      {107, true, {"cenazn", "cenazb"}},
      {117, true, {}},  // the catalogue sends it purchase prices, the update does not
      {1, true, {"nazwa_skrocona"}},
      {59, true, {"blok_zaokr"}},
      {155, true, {"spr_w_calosci"}},
      {34, true, {"pkwiu", "dataZmian", "godzZmian"}},
      {111, true, {"pkwiu"}},
      {119, true, {"producent"}},
      {202, true, {"promocja"}},
  };
  for (const auto& c : cases) {
    Profile(c.profile);
    const std::vector<XmlElement> elements = Elements(1, true);
    // ASSERT is needed because elements[0] is read next, and an empty list would make that access
    // invalid.
    ASSERT_EQ(elements.size(), 1u) << "profile " << c.profile;
    Names expected = start;
    if (c.gross) expected.insert(expected.end(), gross.begin(), gross.end());
    expected.insert(expected.end(), c.added.begin(), c.added.end());
    expected.insert(expected.end(), end.begin(), end.end());
    EXPECT_EQ(elements[0].AttributeNames(), expected) << "profile " << c.profile;
  }
}

// A change_minsec of 307 is 5 * 60 + 7 seconds, hence "9:5:7". Profile 26 joins pkwiu and index
// code with a dot as the symbol. Profile 104 shows warehouse 1 as 2 in idmag, while the id keeps
// the real number.
TEST_F(UpdateRecordsTest, ProfileValues) {
  Store(kFull);
  const struct {
    int profile;
    std::string attribute;
    std::string value;
  } cases[] = {
      {34, "godzZmian", "9:5:7"},  // 9:05:07, no leading zeros
      {34, "dataZmian", "2024-03-05"}, {34, "pkwiu", "23.41"},
      {26, "symbol", "23.41.IDX 1"},   {104, "idmag", "2"},
      {104, "id", "0100042"},          {224, "masa", "0.300"},
      {107, "cenazn", "0.50"},         {59, "blok_zaokr", "1"},
      {155, "spr_w_calosci", "0"},     {202, "promocja", "1"},
      {119, "producent", "Fabryka"},   {1, "nazwa_skrocona", "Kubek \"Duży\""},
  };
  for (const auto& c : cases) {
    Profile(c.profile);
    const std::vector<XmlElement> elements = Elements(1, true);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0][c.attribute], c.value) << "profile " << c.profile << " " << c.attribute;
  }
  Profile(1);
  // Parsing turns &quot; back into a quote, so the escaping can be seen only in the raw text. The
  // two spaces before stan_min are part of the expected output as well.
  EXPECT_NE(Written(1, true).find(" nazwa_skrocona=\"Kubek &quot;Duży&quot;\"  stan_min="), std::string::npos);
}

// The mass is the conversion factor when the conversion unit is kg or litr and the factor is not
// zero. Otherwise a sale unit of exactly "kg" gives 1.000, and anything else gives 0.000: "kg."
// with its dot does not match, and 100 g is not converted to 0.100.
TEST_F(UpdateRecordsTest, TheMassOfProfile224) {
  const struct {
    std::string lines;
    std::string mass;
  } cases[] = {
      {"conv_unit = kg\nconv_factor = 0.25\nunit = szt\n", "0.250"},
      {"conv_unit = litr\nconv_factor = 1.5\n", "1.500"},
      {"conv_unit = kg\nconv_factor = 0\nunit = kg\n", "1.000"},  // no factor: the unit decides
      {"unit = kg\n", "1.000"},
      {"unit = kg.\n", "0.000"},
      {"conv_unit = g\nconv_factor = 100\n", "0.000"},
  };
  // The profile is set once and stays in force while Store replaces the products for each case.
  Profile(224);
  for (const auto& c : cases) {
    Store(Product(1, 1, "A", c.lines));
    const std::vector<XmlElement> elements = Elements(1, true);
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements[0]["masa"], c.mass) << c.lines;
  }
}

TEST_F(UpdateRecordsTest, TheStockFlagWebFlagAndProfileRules) {
  // Products without a stock line get 12, so WEB and G40 are left out for their flag or group and
  // not for lack of stock. EMPTY has number 0, which marks a record that is not listed under any
  // of these profiles.
  Store(Product(1, 1, "ZERO", "stock = 0\n") + Product(1, 2, "TWO", "stock = 2\n") +
        Product(1, 3, "MINUS", "stock = -1\n") + Product(1, 0, "EMPTY") + Product(1, 4, "WEB", "flags = web\n") +
        Product(1, 5, "G40", "group = 40\n"));
  // Without the flag a product needs a stock above zero, so ZERO and MINUS drop out; with it both
  // are admitted. The web product appears under profile 64 alone, which in turn takes nothing
  // else, and profile 2 leaves out group 40.
  const struct {
    int profile;
    bool admit;
    std::vector<std::string> symbols;
  } cases[] = {
      {0, false, {"TWO", "G40"}},
      {0, true, {"ZERO", "TWO", "MINUS", "G40"}},
      {70, false, {"TWO", "G40"}},  // no stock rule of its own here
      {70, true, {"ZERO", "TWO", "MINUS", "G40"}},
      {64, true, {"WEB"}},
      {2, true, {"ZERO", "TWO", "MINUS"}},
  };
  for (const auto& c : cases) {
    Profile(c.profile);
    EXPECT_EQ(Symbols(1, c.admit), c.symbols) << "profile " << c.profile << " flag " << c.admit;
  }
  Profile(0);
  EXPECT_TRUE(Symbols(5, true).empty());  // a warehouse without data
}

// For these profiles the writer returns 0 and leaves the file empty although the store holds a
// valid product. One message tells the user why.
TEST_F(UpdateRecordsTest, ProfilesWithoutTheUpdateAreTold) {
  Store(kFull);
  for (int profile : {116, 158, 183, 225}) {
    Profile(profile);
    // The events of earlier profiles remain in the list, so the check is on the growth by one.
    const std::size_t before = devhost::ui::Events().size();
    int count = -1;
    EXPECT_EQ(Written(1, true, &count), "");
    EXPECT_EQ(count, 0);
    const auto& events = devhost::ui::Events();
    ASSERT_EQ(events.size(), before + 1) << "profile " << profile;
    EXPECT_EQ(events.back().kind, "message");
    EXPECT_EQ(events.back().text, "Opcja aktualizacji niedostepna!");
  }
}

TEST_F(UpdateRecordsTest, TextsAsStoredAreSafeAndCleanOnesUnchanged) {
  // The symbol is written in the store's quoted form, and its stored value is A&B"<C>. The unit
  // carries two control characters after the "m".
  Store(Product(1, 1, "\"A&B\\\"<C>\"", "unit = \"m\\x01\\x02\"\nkey = 'K'\n") +
        Product(1, 2, "ŁÓDŹ-1", "unit = szt\n"));
  Profile(0);
  const std::string fragment = Written(1, true);
  // In a symbol "&", the quote and "<" are escaped and ">" stays as it is, unlike the group name,
  // where such characters are replaced by spaces.
  EXPECT_NE(fragment.find(" symbol=\"A&amp;B&quot;&lt;C>\""), std::string::npos) << fragment;
  // The control characters are dropped, since XML 1.0 does not allow them even when escaped; the
  // apostrophes of the key pass unchanged. A product without a category gets 0.
  EXPECT_NE(fragment.find(" jm=\"m\" kategoria=\"0\" klucz=\"'K'\""), std::string::npos) << fragment;
  EXPECT_NE(fragment.find(" symbol=\"ŁÓDŹ-1\""), std::string::npos) << fragment;
  const std::vector<XmlElement> elements = Parsed(fragment);
  ASSERT_EQ(elements.size(), 2u);
  // Parsing gives back the stored symbol, so the escaping loses nothing.
  EXPECT_EQ(elements[0]["symbol"], "A&B\"<C>");
}

// --- sale units ---------------------------------------------------------------------------

std::string Unit(const std::string& symbol, int product, const std::string& more = "", int warehouse = 0) {
  // A unit points to its product by warehouse and number together, so both have to match. The
  // warehouse is 0 unless given.
  return "[unit]\nsymbol = " + symbol + "\nproduct_warehouse = " + std::to_string(warehouse) +
         "\nproduct_number = " + std::to_string(product) + "\n" + more;
}

TEST_F(UpdateRecordsTest, SaleUnitsConvertedByTheirMultiplier) {
  // Seven units go in and three come out. BASE-H belongs to warehouse 3, MISSING names a product
  // that does not exist, WEB belongs to a product with the web flag, and EMPTY has product number
  // 0.
  Store(Product(0, 1, "BASE", "net_price.1 = 2\nnet_price.2 = 1.5\ngross_price.1 = 2.46\ngroup = 3\n") +
            Product(0, 2, "HIDDEN", "flags = web\n") + Product(3, 1, "OTHER"),
        Unit("BASE-Z6", 1, "multiplier = 6\n") + Unit("BASE-N", 1, "multiplier = 4\nnet_price = 10.50\n") +
            Unit("BASE-B", 1, "gross_price = 3.21\n") + Unit("BASE-H", 1, "", 3) + Unit("MISSING", 9) + Unit("WEB", 2) +
            Unit("EMPTY", 0));
  Profile(0);
  const std::vector<XmlElement> units = Units();
  ASSERT_EQ(units.size(), 3u);
  // Stock is divided by the multiplier and prices are multiplied: for BASE-Z6, 12 / 6 = 2.00, 2 *
  // 6 = 12.00 and 2.46 * 6 = 14.76. A unit's own net price replaces all five net prices, while the
  // gross ones are still converted, 2.46 * 4 = 9.84 for BASE-N. BASE-B has no multiplier, so stock
  // and net prices stay as they are, and its own gross price fills all five gross fields.
  const struct {
    std::string attribute;
    std::string z6, n, b;
  } cases[] = {
      {"symbol", "BASE-Z6", "BASE-N", "BASE-B"},
      {"id", "0000001", "0000001", "0000001"},
      {"idmag", "0", "0", "0"},
      {"dostepny", "2.00", "3.00", "12.00"},
      {"cena", "12.00", "10.50", "2.00"},
      {"cena2", "9.00", "10.50", "1.50"},
      {"cena5", "0.00", "10.50", "0.00"},
      {"cena1b", "14.76", "9.84", "3.21"},
      {"cena5b", "0.00", "0.00", "3.21"},
      {"mnoznik", "6.00", "4.00", "0.00"},
      {"symbol_oryg", "BASE", "BASE", "BASE"},
      {"nazwaGrupy", "Kubki    szkło ", "Kubki    szkło ", "Kubki    szkło "},
  };
  // The units are written in the order of their records, so indexes 0, 1 and 2 match the columns
  // z6, n and b.
  for (const auto& c : cases) {
    EXPECT_EQ(units[0][c.attribute], c.z6) << c.attribute;
    EXPECT_EQ(units[1][c.attribute], c.n) << c.attribute;
    EXPECT_EQ(units[2][c.attribute], c.b) << c.attribute;
  }
  const std::vector<std::string> names = units[0].AttributeNames();
  // The last seven names show that a unit ends with mnoznik and symbol_oryg, where a product has
  // stan_min and w_paczce.
  EXPECT_EQ(std::vector<std::string>(names.end() - 7, names.end()),
            (std::vector<std::string>{"cena1b", "cena2b", "cena3b", "cena4b", "cena5b", "mnoznik", "symbol_oryg"}));
  // The unit's own end of the element, byte for byte.
  const std::string fragment =
      SectionWriterTest::Written([](shoplink::host::HostFile* file) { WriteUnitRecords(file); });
  // The match runs on into the next "<produkt ", so it also proves that elements are separated by
  // a single line break.
  EXPECT_NE(
      fragment.find(" cena4b=\"0.00\" cena5b=\"0.00\" mnoznik=\"6.00\" symbol_oryg=\"BASE\" ></produkt>\n<produkt "),
      std::string::npos)
      << fragment;
}

TEST_F(UpdateRecordsTest, NoUnitTableWritesNothing) {
  // The store has no units.txt at all, which differs from the empty one Store supplies. The writer
  // must return 0 here, since Units compares its count with the number of elements.
  UseStore({{"warehouses.txt", kWarehouses}, {"products.txt", Product(0, 1, "A")}});
  Profile(0);
  EXPECT_TRUE(Units().empty());
}

}  // namespace
