// The push form of the product element: its exact bytes, the pieces each
// profile adds, the tandem taken from the table's current product, and the
// texts written as stored.
#include "catalog/elements/product_push_element.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "product_fixture.h"
#include "text/host_text.h"

namespace {

using namespace shoplink::catalog;
using namespace shoplink::text_literals;
using shoplink::testing::ProductTest;
using shoplink::testing::XmlElement;

// Pushes one product with most fields filled through the writer and compares the resulting
// element. SetUp gives record_ its values, Element() collects data_ from it and writes the two
// together, and the tests look at the text or its parsed attributes. Set the profile before
// Element(), since it decides which pieces are written.
class ProductPushElementTest : public ProductTest {
 protected:
  void SetUp() override {
    ProductTest::SetUp();
    // ProductTest::SetUp has already loaded a store with the warehouse alone, so this one has to
    // come after it. It adds the dictionaries: rate 23 is looked up in 83, and the unit kg,
    // written as kilogram, in 123.
    UseStore({{"warehouses.txt", "[warehouse]\nnumber = 1\n"},
              {"dictionaries.txt", "[dictionary 83 VAT]\n23 = 23\n[dictionary 123 Jednostki]\nkg = kilogram\n"}});
    record_.set_number(42);
    record_.set_symbol("KUB-1");
    record_.set_index_code("IDX 1");
    record_.set_name("Kubek łódź"_host.c_str());
    record_.set_description("Opis");
    record_.set_pkwiu("10.20");
    record_.set_group(3);
    // Quantities are in thousandths, so 12500 is written as 12.50 and the minimum stock of 2000 as
    // 2.00.
    record_.set_stock(12500);
    record_.set_vat_rate(23);
    for (int level = 1; level <= 10; ++level) {
      // Prices are in ten-thousandths: level 3 gets 30000 net and 130000 gross and comes out as
      // cena3 3.00 and cena3b 13.00. The element has attributes for levels 1 to 5; the higher
      // levels hold other values, so reading a wrong level would show.
      record_.set_net_price(level, level * 10000.0);
      record_.set_gross_price(level, (10 + level) * 10000.0);
    }
    record_.set_purchase_net(5000);
    record_.set_purchase_gross(6000);
    record_.set_producer("Fabryka");
    record_.set_short_name("Kub");
    record_.set_min_stock(2000);
    record_.set_pack_quantity(6000);
    record_.set_unit("szt.");
    record_.set_key("K1");
    record_.set_conv_unit("kg");
    record_.set_change_date("20240305");
    // Both bits are set for all the tests, so blok_zaokr and spr_w_calosci are missing because the
    // profile leaves them out, not for want of a value.
    record_.set_flags(kFlagRoundingBlock | kFlagWholeOnly);
    record_.set_color(9);
    // Differs from the tandem that a test puts into current_; taken from the row, it would show up
    // as 0700007.
    record_.set_tandem(7, 7);
  }

  std::string Element(std::int16_t warehouse = 1) {
    Collect(warehouse);
    return Written([&](shoplink::host::HostFile* file) {
      WriteProductPushElement(file, warehouse, record_, data_, current_.data());
    });
  }

  // Table 49's current product, which is not the row being pushed.
  std::array<unsigned char, kProductRecordSize> current_{};
};

TEST_F(ProductPushElementTest, StandardPushFormByteForByte) {
  Profile(0);
  EXPECT_EQ(Element(),
            "<produkt id=\"0100042\" symbol=\"KUB-1\" indeks=\"IDX 1\" idmag=\"1\" nazwa=\"Kubek łódź\" grupa=\"3\" "
            "kategoria=\"0\" cena=\"1.00\" cena2=\"2.00\" cena3=\"3.00\" cena4=\"4.00\" cena5=\"5.00\" vat=\"23\" "
            "dostepny=\"12.50\" foto=\"\" dataZmian=\"2024-03-05\" masa=\"0.000\" producent=\"Fabryka\" "
            "nieaktywny=\"0\" cena1b=\"11.00\" cena2b=\"12.00\" cena3b=\"13.00\" cena4b=\"14.00\" cena5b=\"15.00\" "
            "jednostka_przel=\"kilogram\" opis=\"Opis\" stan_min=\"2.00\" jm=\"szt.\" klucz=\"K1\">\n"
            "</produkt>\n");
}

TEST_F(ProductPushElementTest, ProfilesAddTheirPiecesInTheirOrder) {
  const std::vector<std::string> start = {"id",   "symbol",    "indeks", "idmag",     "nazwa",     "grupa", "kategoria",
                                          "cena", "cena2",     "cena3",  "cena4",     "cena5",     "vat",   "dostepny",
                                          "foto", "dataZmian", "masa",   "producent", "nieaktywny"};
  const std::vector<std::string> gross = {"cena1b", "cena2b", "cena3b", "cena4b", "cena5b"};
  const std::vector<std::string> end = {"jednostka_przel", "opis", "stan_min", "jm", "klucz"};
  struct Case {
    int profile;
    bool gross_prices;
    std::vector<std::string> optional;  // between the gross prices and jednostka_przel
  };
  // The pieces of the catalogue form that the push form leaves out stay out
  // for their profiles (34 pkwiu, 107 purchase prices, 164 promotion, 30
  // slug, 48 additional fields, 29 expiry date).
  const Case cases[] = {
      {0, true, {}},
      {48, false, {}},
      {91, false, {}},
      {112, true, {"cenazn", "cenazb"}},
      {113, true, {"cenazn", "cenazb"}},
      {59, true, {"blok_zaokr"}},
      {44, true, {"kolor", "tandem"}},
      {78, true, {"spr_w_calosci"}},
      {155, true, {"spr_w_calosci"}},
      {34, true, {}},
      {107, true, {}},
      {164, true, {}},
      {30, true, {}},
      {29, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("profile " + std::to_string(c.profile));
    Profile(c.profile);
    const std::vector<XmlElement> elements = Parsed(Element());
    ASSERT_EQ(elements.size(), 1u);
    std::vector<std::string> expected = start;
    if (c.gross_prices) expected.insert(expected.end(), gross.begin(), gross.end());
    expected.insert(expected.end(), c.optional.begin(), c.optional.end());
    expected.insert(expected.end(), end.begin(), end.end());
    // Comparing whole lists checks order and absence together. Profile 59 must give the 19
    // starting names, five gross prices, blok_zaokr and the five closing names, 30 in all.
    EXPECT_EQ(elements[0].AttributeNames(), expected);
    EXPECT_TRUE(elements[0].children.empty()) << "no additional fields in the push form";
  }
}

TEST_F(ProductPushElementTest, ValuesOfTheProfilePieces) {
  Profile(44);
  // The record is a view over current_, so its setter writes into the bytes that Element() hands
  // to the writer. 3 and 125 become 0300125, two digits and then five.
  const ProductRecord current(current_.data());
  current.set_tandem(3, 125);
  XmlElement element = Parsed(Element()).at(0);
  EXPECT_EQ(element["kolor"], "9");
  EXPECT_EQ(element["tandem"], "0300125") << "the tandem of the table's current product, not of the row";
  Profile(59);
  EXPECT_EQ(Parsed(Element()).at(0)["blok_zaokr"], "1");
  Profile(78);
  EXPECT_EQ(Parsed(Element()).at(0)["spr_w_calosci"], "1");
  // The purchase prices of 5000 and 6000 from SetUp, again in ten-thousandths.
  Profile(112);
  element = Parsed(Element()).at(0);
  EXPECT_EQ(element["cenazn"], "0.50");
  EXPECT_EQ(element["cenazb"], "0.60");
  // Here the symbol is put together from the pkwiu 10.20, a full stop and the index code IDX 1.
  Profile(26);
  EXPECT_EQ(Parsed(Element()).at(0)["symbol"], "10.20.IDX 1");
  Profile(104);
  EXPECT_EQ(Parsed(Element()).at(0)["idmag"], "1") << "the real warehouse for every profile";
}

// Photos 2 to 6 carry the product's identifier, also for a number above
// 32767, and the symbol as stored (also for profile 26).
TEST_F(ProductPushElementTest, AdditionalPhotos) {
  // Read as a signed 16-bit number, 40000 would turn into -25536 and spoil the identifier.
  record_.set_number(40000);
  for (int profile : {21, 26}) {
    SCOPED_TRACE("profile " + std::to_string(profile));
    Profile(profile);
    // The photo name has to go in after Collect, which starts from an empty ProductData. For the
    // same reason the element is written directly and not through Element(), which would collect
    // again and drop the photo.
    Collect(4);
    std::strcpy(data_.photos[2], "c.jpg");
    const XmlElement element = Parsed(Written([&](shoplink::host::HostFile* file) {
                                 WriteProductPushElement(file, 4, record_, data_, current_.data());
                               })).at(0);
    EXPECT_EQ(element["id"], "0440000");
    ASSERT_EQ(element.children.size(), 1u);
    EXPECT_EQ(element.children[0].attributes,
              (decltype(element.children[0].attributes){
                  {"id", "0440000"}, {"symbol", "KUB-1"}, {"idmag", "4"}, {"foto", "c.jpg"}}));
  }
}

// Texts written as stored: a clean text byte for byte, entities only where
// the document needs them, control bytes dropped.
TEST_F(ProductPushElementTest, TextsWrittenAsStoredKeepTheDocumentWellFormed) {
  Profile(21);
  record_.set_symbol("A\"<&>'\x01");
  record_.set_unit("m\x02<2>");
  record_.set_key("K&\"1\"");
  // The doubled backslash leaves an escape in the store text for the store to decode, so a control
  // byte also reaches the writer by way of the dictionary.
  UseStore({{"warehouses.txt", "[warehouse]\nnumber = 1\n"},
            {"dictionaries.txt", "[dictionary 83 VAT]\n23 = \"<8%>\"\n[dictionary 123 J]\nkg = \"kilo&\\x07gram\"\n"}});
  Collect();
  std::strcpy(data_.photos[1], "a\"b.jpg");
  const std::string written =
      Written([&](shoplink::host::HostFile* file) { WriteProductPushElement(file, 1, record_, data_, nullptr); });
  // Checked on the raw text because a parser hides which characters were escaped. The quote, < and
  // & are, while > and the apostrophe stay as they are and the control byte is gone.
  EXPECT_NE(written.find("symbol=\"A&quot;&lt;&amp;>'\""), std::string::npos) << written;
  const XmlElement element = Parsed(written).at(0);
  EXPECT_EQ(element["symbol"], "A\"<&>'");
  EXPECT_EQ(element["jm"], "m<2>");
  EXPECT_EQ(element["klucz"], "K&\"1\"");
  EXPECT_EQ(element["vat"], "<8%>");
  EXPECT_EQ(element["jednostka_przel"], "kilo&gram");
  ASSERT_EQ(element.children.size(), 1u);
  EXPECT_EQ(element.children[0]["foto"], "a\"b.jpg");
  EXPECT_EQ(element.children[0]["symbol"], "A\"<&>'");
}

}  // namespace
