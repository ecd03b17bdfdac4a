// The price-list element: its exact bytes, stored texts that would break the
// document, and the edges of the discount rule that the end-to-end table
// does not reach.
#include "catalog/elements/price_list_element.h"

#include <gtest/gtest.h>

#include <string>

#include "product_fixture.h"
#include "text/host_text.h"

namespace {

using namespace shoplink::catalog;
using shoplink::testing::ProductTest;
using shoplink::testing::XmlElement;

class PriceListElementTest : public ProductTest {
 protected:
  void SetUp() override {
    ProductTest::SetUp();
    UseStore({{"warehouses.txt", "[warehouse]\nnumber = 0\n"},
              {"dictionaries.txt", "[dictionary 83 VAT]\n23 = 23\n8 = \"8\\\"<&\\x07\"\n"}});
    Profile(12);
    record_.set_number(42);
    record_.set_symbol("KUB-1");
    record_.set_index_code("IDX 1");
    record_.set_name("Kubek");
    record_.set_group(3);
    record_.set_category(7);
    record_.set_stock(12500);
    record_.set_vat_rate(23);
    record_.set_unit("szt.");
    record_.set_gross_price(1, 100000.0);
    record_.set_gross_price(2, 90000.0);
  }

  std::string Element(double discount) {
    Collect(0);
    return Written([&](shoplink::host::HostFile* file) { WritePriceListElement(file, record_, data_, discount); });
  }
};

TEST_F(PriceListElementTest, ByteForByte) {
  EXPECT_EQ(Element(20),
            "<produkt id=\"0000042\" symbol=\"KUB-1\" indeks=\"IDX 1\" idmag=\"0\" nazwa=\"Kubek\" cena=\"8.00\" "
            "cena2=\"7.20\" rabat=\"20.00\" vat=\"23\" dostepny=\"12.50\" grupa=\"3\" jm=\"szt.\" kategoria=\"7\" "
            "></produkt>\n");
}

// The symbol, the VAT text and the unit as the host keeps them: quotes, angle
// brackets and ampersands read back unchanged, control bytes are dropped; the
// index loses its markup characters.
TEST_F(PriceListElementTest, StoredTextsThatWouldBreakTheDocumentReadBackAsStored) {
  record_.set_symbol("A\"<&B\x01");
  record_.set_unit("m<2>\t");
  record_.set_vat_rate(8);
  record_.set_index_code("I<1>&\"2");
  const std::string element = Element(0);
  const std::vector<XmlElement> parsed = Parsed(element);
  ASSERT_EQ(parsed.size(), 1u) << element;
  EXPECT_EQ(parsed[0]["symbol"], "A\"<&B");
  EXPECT_EQ(parsed[0]["jm"], "m<2>\t");
  EXPECT_EQ(parsed[0]["vat"], "8\"<&");
  EXPECT_EQ(parsed[0]["indeks"], "I 1   2");
}

TEST(PriceListDiscount, EdgesOfTheRule) {
  struct Case {
    const char* name;
    std::int16_t list_discount;
    double expected;
  };
  const Case cases[] = {
      {"*Kawa", 3, 3},  {"-Kawa", -5, -5}, {"BRB", 30, 0}, {"S.CENA", 30, 0}, {"S.CEN", 30, 30}, {"PRO", 30, 30},
      {"prom", 30, 30}, {"Kawa*", 30, 30}, {"", 100, 100}, {"", 101, 100},    {"*", 150, 5},     {"-", 150, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PriceListDiscount(c.name, c.list_discount), c.expected) << c.name << " " << c.list_discount;
  }
}

}  // namespace
