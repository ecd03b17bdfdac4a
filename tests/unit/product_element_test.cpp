// The product element: its exact bytes, the pieces each profile adds, the
// additional photos and fields, and well-formed documents whatever the
// record holds.
#include "catalog/elements/product_element.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "product_fixture.h"
#include "text/host_text.h"

namespace {

using namespace shoplink::catalog;
using namespace shoplink::text_literals;
using shoplink::testing::HostText;
using shoplink::testing::ProductTest;
using shoplink::testing::XmlElement;

// Builds one product record in memory, collects its data under a chosen profile, writes the
// element and compares it as raw bytes or as parsed XML. Control runs from SetUp, which fills the
// record and the store, through Profile to Element, which collects into the shared data_ and then
// writes from it. The profile is installation-wide state, so a test sets it before it collects.
// Tests that need other store contents call UseStore again, and those with additional fields read
// them from the store before pointing extra_fields_ at them.
constexpr const char* kDictionaries =
    "[dictionary 83 VAT]\n23 = 23\n-1 = zw\n"
    "[dictionary 123 Jednostki]\nkg = kilogram\n";

class ProductElementTest : public ProductTest {
 protected:
  // The base SetUp goes first because it prepares the folder and the settings; the store set here
  // then adds the dictionaries. Quantities are stored in thousandths and prices in
  // ten-thousandths: stock 12500 is written as 12.50, and a purchase price of 5000 as 0.50.
  void SetUp() override {
    ProductTest::SetUp();
    UseStore({{"warehouses.txt", "[warehouse]\nnumber = 1\n"}, {"dictionaries.txt", kDictionaries}});
    record_.set_number(42);
    record_.set_symbol("KUB-1");
    record_.set_index_code("IDX 1");
    // The record holds host text while the written document is UTF-8, so the literal is converted
    // here and the expected element has the plain UTF-8 name.
    record_.set_name("Kubek łódź"_host.c_str());
    record_.set_description("Opis");
    record_.set_group(3);
    record_.set_stock(12500);
    record_.set_vat_rate(23);
    // Each level gets its own value, net 1.00 to 10.00 and gross 11.00 to 20.00, so a wrong level
    // or a net price in place of a gross one shows in the output. The element carries levels 1 to
    // 5.
    for (int level = 1; level <= 10; ++level) {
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
    record_.set_change_date("20240305");
  }

  // Collects the product and writes its element into a document of its own.
  std::string Element(std::int16_t warehouse = 1) {
    // Has to come before the write: it resets data_ and fills it again for this warehouse and the
    // current profile, so nothing from an earlier call in the same test remains.
    Collect(warehouse);
    return Written(
        [&](shoplink::host::HostFile* file) { WriteProductElement(file, warehouse, record_, data_, extra_fields_); });
  }

  // Not owned. A test points it at a local table that must live until its last Element call; null
  // means the element is written without additional fields.
  const OwnerExtraFields* extra_fields_ = nullptr;
};

TEST_F(ProductElementTest, StandardProfileElementByteForByte) {
  Profile(0);
  // Pins what a parsed comparison would miss: spacing, line ends and the empty attributes that are
  // still written, such as foto and termin. The id joins a two-digit warehouse and a five-digit
  // number, so warehouse 1 and product 42 give 0100042.
  EXPECT_EQ(Element(),
            "<produkt id=\"0100042\" symbol=\"KUB-1\" indeks=\"IDX 1\" idmag=\"1\" nazwa=\"Kubek łódź\" grupa=\"3\" "
            "kategoria=\"0\" cena=\"1.00\" cena2=\"2.00\" cena3=\"3.00\" cena4=\"4.00\" cena5=\"5.00\" vat=\"23\" "
            "dostepny=\"12.50\" foto=\"\" dataZmian=\"2024-03-05\" masa=\"0.000\" producent=\"Fabryka\" termin=\"\" "
            "nazwa_skrocona=\"Kub\" nieaktywny=\"0\" cena1b=\"11.00\" cena2b=\"12.00\" cena3b=\"13.00\" "
            "cena4b=\"14.00\" cena5b=\"15.00\" jednostka_przel=\"\" opis=\"Opis\" stan_min=\"2.00\" w_paczce=\"6\" "
            "jm=\"szt.\" klucz=\"K1\">\n"
            "</produkt>\n");
}

TEST_F(ProductElementTest, ProfilesAddTheirAttributesInOrder) {
  // The 21 names that every listed profile writes first, in this order.
  const std::vector<std::string> start = {"id",        "symbol",         "indeks",    "idmag",     "nazwa", "grupa",
                                          "kategoria", "cena",           "cena2",     "cena3",     "cena4", "cena5",
                                          "vat",       "dostepny",       "foto",      "dataZmian", "masa",  "producent",
                                          "termin",    "nazwa_skrocona", "nieaktywny"};
  const std::vector<std::string> gross = {"cena1b", "cena2b", "cena3b", "cena4b", "cena5b"};
  const std::vector<std::string> end = {"opis", "stan_min", "w_paczce", "jm", "klucz"};
  struct Case {
    int profile;
    bool gross_prices;
    // The names between the gross prices and opis. A profile's own pieces can fall on either side
    // of jednostka_przel: 107 puts cenazn and cenazb before it, 34 puts pkwiu after it.
    std::vector<std::string> after_gross;  // up to and with jednostka_przel
  };
  const Case cases[] = {
      {0, true, {"jednostka_przel"}},
      {48, false, {"jednostka_przel"}},
      {69, false, {"jednostka_przel"}},
      {76, false, {"jednostka_przel"}},
      {107, true, {"cenazn", "cenazb", "jednostka_przel"}},
      {34, true, {"jednostka_przel", "pkwiu"}},
      {59, true, {"jednostka_przel", "blok_zaokr"}},
      {78, true, {"jednostka_przel", "spr_w_calosci"}},
      {164, true, {"jednostka_przel", "promocja"}},
      {44, true, {"jednostka_przel", "kolor", "tandem"}},
      {30, true, {"jednostka_przel", "slug_kategorii"}},
      // The other profiles each optional piece names.
      {91, false, {"jednostka_przel"}},
      {112, true, {"cenazn", "cenazb", "jednostka_przel"}},
      {113, true, {"cenazn", "cenazb", "jednostka_przel"}},
      {117, true, {"cenazn", "cenazb", "jednostka_przel"}},
      {201, true, {"cenazn", "cenazb", "jednostka_przel"}},
      {111, true, {"jednostka_przel", "pkwiu"}},
      {155, true, {"jednostka_przel", "spr_w_calosci"}},
      {168, true, {"jednostka_przel", "promocja"}},
      {202, true, {"jednostka_przel", "promocja"}},
      {203, true, {"jednostka_przel", "slug_kategorii"}},
      {207, true, {"jednostka_przel", "slug_kategorii"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("profile " + std::to_string(c.profile));
    Profile(c.profile);
    const std::vector<XmlElement> elements = Parsed(Element());
    // Fatal, since elements[0] is read below; a failure here also ends the loop, so the later
    // profiles go unchecked.
    ASSERT_EQ(elements.size(), 1u);
    // The expected list is joined in writing order and compared whole, so a missing, extra or
    // misplaced name fails. Profile 48 gives 21 + 1 + 5 = 27 names, profile 0 gives 32 with the
    // five gross prices, and profile 107 gives 34.
    std::vector<std::string> expected = start;
    if (c.gross_prices) expected.insert(expected.end(), gross.begin(), gross.end());
    expected.insert(expected.end(), c.after_gross.begin(), c.after_gross.end());
    expected.insert(expected.end(), end.begin(), end.end());
    EXPECT_EQ(elements[0].AttributeNames(), expected);
  }
}

// The record is filled once with a value for each optional piece, and only the profile changes
// between the checks. Each Element call collects anew, so data_ follows the profile just set.
TEST_F(ProductElementTest, ProfileValuesOfTheOptionalPieces) {
  record_.set_tandem(3, 125);
  record_.set_color(9);
  record_.set_pkwiu("10.20");
  record_.set_category(4000);
  record_.set_flags(kFlagRoundingBlock);

  Profile(44);
  XmlElement element = Parsed(Element()).at(0);
  EXPECT_EQ(element["kolor"], "9");
  // Has the form of a product id: the pair 3 and 125 becomes 03 followed by 00125.
  EXPECT_EQ(element["tandem"], "0300125");
  Profile(26);
  // Under this profile the symbol attribute is the pkwiu, a dot and the index code; the record's
  // own symbol KUB-1 does not appear.
  EXPECT_EQ(Parsed(Element()).at(0)["symbol"], "10.20.IDX 1");
  Profile(30);
  EXPECT_EQ(Parsed(Element()).at(0)["slug_kategorii"], "KAT_GLOWNA");
  Profile(59);
  EXPECT_EQ(Parsed(Element()).at(0)["blok_zaokr"], "1");
  Profile(107);
  element = Parsed(Element()).at(0);
  EXPECT_EQ(element["cenazn"], "0.50");
  EXPECT_EQ(element["cenazb"], "0.60");
}

TEST_F(ProductElementTest, AdditionalPhotosAndFields) {
  // The first two fields belong to product 42 in warehouse 4, the one exported. The third has the
  // same product number but warehouse 1, so its x.jpg must not turn up anywhere in the element.
  UseStore({{"warehouses.txt", "[warehouse]\nnumber = 1\n[warehouse]\nnumber = 4\n"},
            {"dictionaries.txt", kDictionaries},
            {"extra_fields.txt",
             "[field]\nowner_number = 42\nowner_sub = 4\nname = foto1\nlabel = Zdjęcie\ndata_type = grafika\n"
             "value = obrazki/a.jpg\n"
             "[field]\nowner_number = 42\nowner_sub = 4\nname = foto3\nlabel = Trzecie\ndata_type = plik\n"
             "value = obrazki/c.jpg\n"
             "[field]\nowner_number = 42\nowner_sub = 1\nname = foto1\nlabel = Inny magazyn\n"
             "data_type = grafika\nvalue = obrazki/x.jpg\n"}});
  Profile(68);
  OwnerExtraFields fields;
  ASSERT_TRUE(fields.Read(433));
  extra_fields_ = &fields;
  const XmlElement element = Parsed(Element(4)).at(0);
  // The picture folder obrazki/ from the settings is cut off here, while the additional field
  // below keeps the stored value with its folder.
  EXPECT_EQ(element["foto"], "a.jpg");
  std::vector<std::string> children;
  for (const XmlElement& child : element.children) children.push_back(child.name);
  // Photos come before fields. The foto3 row appears twice, once as the additional photo and once
  // as a field; foto1 fills the foto attribute and so gives a field but no dod_obrazek.
  EXPECT_EQ(children, (std::vector<std::string>{"dod_obrazek", "dod_pole", "dod_pole"}));
  const XmlElement& photo = element.children[0];
  EXPECT_EQ(photo.attributes,
            (decltype(photo.attributes){{"id", "0400042"}, {"symbol", "KUB-1"}, {"idmag", "4"}, {"foto", "c.jpg"}}));
  const XmlElement& field = element.children[1];
  EXPECT_EQ(field["id"], "0400042");
  EXPECT_EQ(field["typ_danych"], "grafika");
  // The children are read by position below, the label first and the value second.
  ASSERT_EQ(field.children.size(), 2u);
  EXPECT_EQ(field.children[0].text, "Zdjęcie");
  EXPECT_EQ(field.children[1].text, "obrazki/a.jpg");

  Profile(104);  // idmag 2 in the element, the real warehouse in its photos
  // Collected directly rather than through Element, which would collect again and wipe the photo
  // put into data_ on the next line. The write then passes no field table, so that photo is the
  // only child expected.
  Collect(4);
  std::strcpy(data_.photos[1], "b.jpg");
  const XmlElement fixed =
      Parsed(Written([&](shoplink::host::HostFile* file) { WriteProductElement(file, 4, record_, data_); })).at(0);
  EXPECT_EQ(fixed["idmag"], "2");
  EXPECT_EQ(fixed["id"], "0400042");
  ASSERT_EQ(fixed.children.size(), 1u);
  EXPECT_EQ(fixed.children[0]["idmag"], "4");
}

TEST_F(ProductElementTest, AdditionalFieldsOfEveryTypeReadBackUnchanged) {
  // Longer than the buffer the value passes through, to show that it is cut and not refused.
  const std::string long_value(1500, 'w');
  // The first field holds the sequence that ends a CDATA section, in both its label and its value.
  // The doubled backslashes leave the escapes in the file, so it is the store's reader that turns
  // them into a control byte and a tab.
  UseStore({{"warehouses.txt", "[warehouse]\nnumber = 1\n"},
            {"dictionaries.txt", kDictionaries},
            {"extra_fields.txt",
             "[field]\nowner_number = 42\nowner_sub = 1\nname = a\nlabel = \"Koniec ]]> sekcji\"\n"
             "data_type = tekstowy\nvalue = \"a]]>b]]]>c\\x01\\td\"\n"
             "[field]\nowner_number = 42\nowner_sub = 1\nname = b\nlabel = Dwadzieścia\ndata_type = 20\n"
             "value = tekst typu 20\n"
             "[field]\nowner_number = 42\nowner_sub = 1\nname = c\nlabel = Kwota\ndata_type = kwota\n"
             "value = 12.3456\n"
             "[field]\nowner_number = 42\nowner_sub = 1\nname = d\nlabel = Długi\ndata_type = tekstowy\n"
             "value = " +
                 long_value + "\n"}});
  Profile(47);
  OwnerExtraFields fields;
  ASSERT_TRUE(fields.Read(433));
  extra_fields_ = &fields;
  const XmlElement element = Parsed(Element()).at(0);
  ASSERT_EQ(element.children.size(), 4u);
  const XmlElement& cdata = element.children[0];
  EXPECT_EQ(cdata.children[0].text, "Koniec ]]> sekcji");
  EXPECT_EQ(cdata.children[1].text, "a]]>b]]]>c\td");  // the control byte dropped, all else as stored
  const XmlElement& type20 = element.children[1];
  EXPECT_EQ(type20["typ_danych"], "20");
  EXPECT_EQ(type20.children[1].text, "tekst typu 20");
  EXPECT_EQ(element.children[2]["typ_danych"], "kwota");
  // An amount is rounded to two decimals, 12.3456 to 12.35, unlike the text types, which keep
  // their characters.
  EXPECT_EQ(element.children[2].children[1].text, "12.35");
  // One byte of the buffer goes to the terminating null, which leaves 999 of the 1,500 characters.
  EXPECT_EQ(element.children[3].children[1].text, long_value.substr(0, 999));  // the 1,000-byte buffer
}

// Texts written as stored: escaped where they need it, else unchanged.
TEST_F(ProductElementTest, HostileTextsStillGiveWellFormedDocuments) {
  // Markup characters stand in the dictionary's key as well as its values: the conversion unit <&>
  // has to be found by its raw text before its name is escaped into jednostka_przel.
  UseStore({{"warehouses.txt", "[warehouse]\nnumber = 1\n"},
            {"dictionaries.txt",
             "[dictionary 83 VAT]\n23 = \"\\\"23%\\\" <&>\"\n"
             "[dictionary 123 Jednostki]\n<&> = \"<kilo> & \\\"gram\\\"\"\n"}});
  record_.set_symbol("A\"<&B\x02");
  record_.set_unit("k\"g<");
  record_.set_key("<k>&");
  record_.set_pkwiu("&\"");
  record_.set_conv_unit("<&>");
  record_.set_index_code("I\x01\"<>");
  record_.set_producer("P&\"\x1f");
  record_.set_short_name("S<\x0b>");
  record_.set_name("N\x03\"&<>");
  record_.set_description("D\x04<&>\"\r\n");
  record_.set_change_date("20240305");
  for (int profile : {0, 7, 8, 11, 12, 26, 30, 34, 44, 68}) {
    SCOPED_TRACE("profile " + std::to_string(profile));
    Profile(profile);
    // The name is the symbol without its control byte, in the folder the fixture sets for
    // descriptions. The content has a control byte and markup of its own.
    WriteFile("opisy/A\"<&B.txt", "Plik \x05 <&> \"\n");
    const std::vector<XmlElement> elements = Parsed(Element());
    // Parsing as a single element is the check for the texts not compared below, such as the name,
    // producer and description: a bare quote or angle bracket in them would break the markup.
    ASSERT_EQ(elements.size(), 1u);
    const XmlElement& element = elements[0];
    // Profile 26 builds this attribute from the pkwiu and the index code, so the record's symbol
    // is not expected there.
    if (profile != 26) {
      EXPECT_EQ(element["symbol"], "A\"<&B");
    }
    EXPECT_EQ(element["jm"], "k\"g<");
    EXPECT_EQ(element["klucz"], "<k>&");
    EXPECT_EQ(element["vat"], "\"23%\" <&>");
    EXPECT_EQ(element["jednostka_przel"], "<kilo> & \"gram\"");
    if (profile == 34) {
      EXPECT_EQ(element["pkwiu"], "&\"");
    }
  }
}

}  // namespace
