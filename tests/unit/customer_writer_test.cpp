// The kontrahent element, the customer section and the individual prices,
// written from small stores.
#include "catalog/sections/customer_writer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "catalog/sections/individual_prices_writer.h"
#include "devhost/core/host_state.h"
#include "devhost/core/ui/transcript.h"
#include "frame/installation_profile.h"
#include "section_fixture.h"

namespace {

using namespace shoplink::catalog;
using shoplink::testing::SectionWriterTest;
using shoplink::testing::XmlElement;
namespace frame = shoplink::frame;

// Fills a small store from text tables, runs the customer and price writers into a host file
// through Written, and compares the raw text or its parsed elements with the expected result. Two
// customer tests share this full record and the element below, so a value changed here has to be
// changed there as well. The installation profile and the set of missing host tables live outside
// the fixtures: a test that depends on them sets them before it writes, and they are put back
// afterwards.
constexpr const char* kKowalski =
    "[customer]\nnumber = 70000\nsymbol = KOWAL\nname = Firma \"Kowalski\"\n"
    "address = 00-950 Warszawa ul. D\xc5\x82uga 12a/3\nnip = 123-456-78-90\npayment = 2\nterm = 14\n"
    "surname = Kowalski\ndiscount = 12.5\nprice_level = 2\nbalance_limit = 1500\nphone = 22 123 45 67\n"
    "quantity1 = 2.6\npayer = 3\nemail = biuro@kowalski.pl\n";

// The id is the number's low 16 bits in five digits: 70000 - 65536 = 4464, so 04464. The name
// keeps its 16 characters: the opening quote becomes a second space after "Firma", the closing one
// a trailing space. The one address line also yields the street, postal code, town and house
// number, and a field missing from the record (informacje_3) is still written, empty.
constexpr const char* kKowalskiElement =
    "<kontrahent id=\"04464\" symbol=\"KOWAL\" nazwa=\"Firma  Kowalski \" "
    "adres=\"00-950 Warszawa ul. D\xc5\x82uga 12a/3\" ulica=\"ul. D\xc5\x82uga\" kod=\"00-950\" miasto=\"Warszawa\" "
    "nrdomu=\"12a/3\" nip=\"123-456-78-90\" nazwisko=\"Kowalski\" email=\"biuro@kowalski.pl\" "
    "telefon=\"22 123 45 67\" informacje_3=\"\" poziom_cenowy=\"2\" termin=\"14\" upust=\"12.50\" "
    "limit_salda=\"1500.00\" ilosc1=\"3\" platnik=\"00003\" platnosc=\"przelew 14 dni\" >\n"
    "</kontrahent>\n";

// The record's payment = 2 is a key into dictionary 151; this entry supplies the text of the
// platnosc attribute.
constexpr const char* kPayments = "[dictionary 151]\n2 = przelew 14 dni\n";

class Customers : public SectionWriterTest {
 protected:
  // The profile outlives a test, so it is reset here, where googletest comes even after a failed
  // ASSERT has left the test body early.
  void TearDown() override {
    frame::ResetInstallationProfileForTesting();
    SectionWriterTest::TearDown();
  }
};

// The element's fragments in order; the numbers: 70000 as 04464, the
// discount 12500 as 12.50, the limit 1500 × 10000 as 1500.00, the quantity
// 2600 as 3; a quote in the name becomes a space, the tax number is as
// stored.
TEST_F(Customers, Element) {
  // Profile 0 adds no additional fields, so the end tag follows the start tag directly, as in the
  // expected element.
  frame::SetInstallationProfileForTesting(0);
  UseStore({{"customers.txt", kKowalski}, {"dictionaries.txt", kPayments}});
  // Starts at a value that differs from the expected one, so the check below fails if the callback
  // never runs.
  int count = -1;
  const std::string written = Written([&](shoplink::host::HostFile* file) { count = WriteCustomers(file); });
  EXPECT_EQ(written, kKowalskiElement);
  EXPECT_EQ(count, 1);
  // The elements are dropped; the call only puts the exact text compared above through the parser
  // as well.
  Parsed(written);
}

// The record's own texts are cleaned in place in the record handed over.
TEST_F(Customers, CleansTheRecordInPlace) {
  frame::SetInstallationProfileForTesting(0);
  UseStore({{"customers.txt", kKowalski}, {"dictionaries.txt", kPayments}});
  // The buffer takes its size from the store's own record, so the copy on the next line fits
  // exactly.
  std::vector<unsigned char> record(Records(35)[0].size());
  Records(35)[0].CopyTo(record.data());
  ASSERT_EQ(record.size(), 1536u);
  // WriteCustomer on a single record must give the same bytes as WriteCustomers on a store holding
  // just that record.
  EXPECT_EQ(Written([&](shoplink::host::HostFile* file) { WriteCustomer(record.data(), file); }), kKowalskiElement);
  // The name starts at byte 19 of the record. Cleaning replaces characters one for one here, so
  // the text does not move or change length.
  EXPECT_STREQ(reinterpret_cast<const char*>(record.data() + 19), "Firma  Kowalski ");
  EXPECT_EQ(Records(35)[0].Text(19, 101), "Firma \"Kowalski\"") << "the store's record is not the one handed over";
}

// Buyers (index 198, by symbol), then suppliers (index 6, by number): a
// customer that is both is written twice; a record without a number is not.
TEST_F(Customers, BothIndexesInTurn) {
  frame::SetInstallationProfileForTesting(0);
  // The first two records stand against symbol order, so the expected list shows that the index
  // decides and not the store. A record without a kind counts as a buyer only.
  UseStore({{"customers.txt",
             "[customer]\nnumber = 5\nsymbol = B-KUPIEC\n"
             "[customer]\nnumber = 9\nsymbol = A-OBA\nkind = both\n"
             "[customer]\nnumber = 2\nsymbol = C-DOSTAWCA\nkind = supplier\n"
             "[customer]\nnumber = 0\nsymbol = BEZ-NUMERU\nkind = both\n"}});
  int count = -1;
  const std::vector<XmlElement> elements =
      Parsed(Written([&](shoplink::host::HostFile* file) { count = WriteCustomers(file); }));
  std::vector<std::string> symbols;
  for (const XmlElement& element : elements) symbols.push_back(element["symbol"]);
  // First pass by symbol: A-OBA, B-KUPIEC. Second pass by number: C-DOSTAWCA (2), then A-OBA again
  // (9).
  EXPECT_EQ(symbols, (std::vector<std::string>{"A-OBA", "B-KUPIEC", "C-DOSTAWCA", "A-OBA"}));
  // The count is of elements written, not of distinct customers: three customers give four.
  EXPECT_EQ(count, 4);
}

TEST_F(Customers, NoCustomers) {
  UseStore({});
  // With no customers nothing at all is written, unlike the price section, which keeps its outer
  // tags when empty.
  EXPECT_EQ(Written([](shoplink::host::HostFile* file) { EXPECT_EQ(WriteCustomers(file), 0); }), "");
}

// Profiles 47, 48, 66, 67 and 69 add the customer's additional fields
// between the start tag and the end tag; the others do not.
TEST_F(Customers, AdditionalFieldsByProfile) {
  // The second field belongs to customer 8, who is not in the store; its label "Inny" must not
  // turn up under customer 7.
  UseStore({{"customers.txt", "[customer]\nnumber = 7\nsymbol = K7\n"},
            {"extra_fields.txt",
             "[field]\nowner_table = customer\nowner_number = 7\nname = opiekun\nlabel = Opiekun\n"
             "data_type = tekstowy\nvalue = Anna Nowak\n"
             "[field]\nowner_table = customer\nowner_number = 8\nname = opiekun\nlabel = Inny\nvalue = x\n"}});
  // Besides the five profiles with fields, the list takes 0, 1 and the neighbour 70, so a
  // condition written as a range would fail.
  for (int profile : {0, 1, 47, 48, 66, 67, 69, 70}) {
    frame::SetInstallationProfileForTesting(profile);
    const std::string written = Written(WriteCustomers);
    const bool with_fields = profile == 47 || profile == 48 || profile == 66 || profile == 67 || profile == 69;
    const std::size_t start_end = written.find(">\n");
    // Must stop the test here: npos + 2 wraps round to 1, and the substr below would then return
    // nearly the whole text instead of what follows the start tag.
    ASSERT_NE(start_end, std::string::npos) << profile;
    const std::string inside = written.substr(start_end + 2);
    if (with_fields) {
      // The label goes into etykieta and the value into dane, both as CDATA; the field's name,
      // opiekun, is not written.
      EXPECT_EQ(inside,
                "<dod_pole id=\"0000007\" typ_danych=\"tekstowy\">\n<etykieta><![CDATA[Opiekun]]></etykieta>\n"
                "<dane><![CDATA[Anna Nowak]]></dane>\n</dod_pole>\n</kontrahent>\n")
          << profile;
    } else {
      EXPECT_EQ(inside, "</kontrahent>\n") << profile;
    }
    Parsed(written);
  }
}

// Hostile texts in every field still give a well-formed element; the texts
// written as stored read back as stored, less the bytes XML cannot carry.
TEST_F(Customers, HostileTexts) {
  frame::SetInstallationProfileForTesting(0);
  const std::string hostile = "\"a\\\"<&>']]>\\x01\\x1f\\tb\\\\\"";  // a"<&>']]> 01 1F tab b backslash
  UseStore({{"customers.txt", "[customer]\nnumber = 1\npayment = 4\nsymbol = " + hostile + "\nname = " + hostile +
                                  "\naddress = " + hostile + "\nnip = \"1\\\"<&>\\x02\\t]]>\"\nsurname = " + hostile +
                                  "\nemail = " + hostile + "\nphone = " + hostile + "\ninfo3 = " + hostile + "\n"},
            {"dictionaries.txt", "[dictionary 151]\n4 = \"got\\\"<&>\\x07wka ]]>\"\n"}});
  const std::vector<XmlElement> elements = Parsed(Written(WriteCustomers));
  // An ASSERT, because elements[0] is read next and does not exist if nothing was parsed.
  ASSERT_EQ(elements.size(), 1u);
  const XmlElement& customer = elements[0];
  // Traced through: a stays, the five characters "<&>' become five spaces, ]] stays, > becomes a
  // space, 01 and 1F vanish, the tab and b stay, and the backslash becomes a space. miasto is made
  // from the address; as this one has no recognisable parts, the whole text ends up there.
  for (const char* cleaned : {"symbol", "nazwa", "adres", "miasto", "nazwisko", "email", "telefon", "informacje_3"}) {
    EXPECT_EQ(customer[cleaned], "a     ]] \tb ") << cleaned;
  }
  // Not cleaned like the texts above: quotes and angle brackets must survive the round trip, and
  // only the 02 byte is lost. The payment text from the dictionary is treated the same way and
  // loses its 07.
  EXPECT_EQ(customer["nip"], "1\"<&>\t]]>");
  EXPECT_EQ(customer["platnosc"], "got\"<&>wka ]]>");
}

// Needs no TearDown of its own, since these tests never set the installation profile.
class IndividualPrices : public SectionWriterTest {};

// The row for customer 0 is left out, and customer 3 comes before 70000 although it is stored
// after it. The product id joins warehouse and number: 1 and 42 give 0100042, 0 and 44 give
// 0000044. The row without dates, prices or a known VAT rate still has every attribute, with zeros
// or an empty text.
TEST_F(IndividualPrices, Section) {
  UseStore({{"individual_prices.txt",
             "[price]\ncustomer_number = 70000\ncustomer_symbol = KOWAL\nproduct_warehouse = 1\nproduct_number = 42\n"
             "product_symbol = KAW-42\nnet_price = 10.5\ngross_price = 12.92\nvat_rate = 23\n"
             "first_day = 2024-01-01\nlast_day = 2024-12-31\n"
             "[price]\ncustomer_number = 0\nproduct_number = 43\nproduct_symbol = POMIJANY\n"
             "[price]\ncustomer_number = 3\nproduct_number = 44\nproduct_symbol = BEZ-DAT\n"},
            {"dictionaries.txt", "[dictionary 83]\n23 = 23%\n"}});
  const std::string written = Written(WriteIndividualPrices);
  EXPECT_EQ(written,
            "<cennikInd>\n"
            "<cennikIndPoz kontr_id=\"00003\" kontr_symbol=\"\" prod_id=\"0000044\" prod_mag=\"0\" "
            "prod_symbol=\"BEZ-DAT\" cena_prom_netto=\"0.00\" cena_prom_brutto=\"0.00\" vat=\"\" "
            "okres_od=\"0000-00-00\" okres_do=\"0000-00-00\" ></cennikIndPoz>\n"
            "<cennikIndPoz kontr_id=\"04464\" kontr_symbol=\"KOWAL\" prod_id=\"0100042\" prod_mag=\"1\" "
            "prod_symbol=\"KAW-42\" cena_prom_netto=\"10.50\" cena_prom_brutto=\"12.92\" vat=\"23%\" "
            "okres_od=\"2024-01-01\" okres_do=\"2024-12-31\" ></cennikIndPoz>\n"
            "</cennikInd>\n");
  Parsed(written);
}

// An existing but empty table still gives the outer element; only a missing table suppresses it.
TEST_F(IndividualPrices, EmptyTableGivesEmptySection) {
  UseStore({});
  EXPECT_EQ(Written(WriteIndividualPrices), "<cennikInd>\n</cennikInd>\n");
}

// Without the host's table: the modal message, and no section at all.
TEST_F(IndividualPrices, MissingTable) {
  UseStore({});
  devhost::Options().missing_tables.insert(243);
  // Drops events left from earlier work, so the single event expected below can only come from
  // this call.
  devhost::ui::ClearEvents();
  const std::string written = Written(WriteIndividualPrices);
  // Undone before the first check, because a failing ASSERT would leave the test and keep table
  // 243 missing for the tests that follow.
  devhost::Options().missing_tables.erase(243);
  EXPECT_EQ(written, "");
  ASSERT_EQ(devhost::ui::Events().size(), 1u);
  const devhost::ui::UiEvent& box = devhost::ui::Events()[0];
  // The literal is split because a hex escape takes every hex digit after it: joined, \x85 and d
  // would be read as one escape too large for a char.
  EXPECT_EQ(box.title,
            "B\xc5\x82\xc4\x85"
            "d");
  EXPECT_EQ(box.text,
            "B\xc5\x82\xc4\x85"
            "d operacji dyskowej-WyeksportujCennikIndywidualny!\nOperacja niekompletna!");
  EXPECT_EQ(box.style, 1);
}

TEST_F(IndividualPrices, HostileTexts) {
  UseStore({{"individual_prices.txt",
             "[price]\ncustomer_number = 1\ncustomer_symbol = \"K\\\"<&>\\x01\"\nproduct_number = 1\n"
             "product_symbol = \"P\\\"<&>']]>\\x01\\t\"\nvat_rate = 5\n"},
            {"dictionaries.txt", "[dictionary 83]\n5 = \"5\\\"<&\\x03\"\n"}});
  const std::vector<XmlElement> elements = Parsed(Written(WriteIndividualPrices));
  ASSERT_EQ(elements.size(), 1u);
  ASSERT_EQ(elements[0].children.size(), 1u);
  // elements[0] is the outer cennikInd; the price rows are its children.
  const XmlElement& price = elements[0].children[0];
  // Unlike the customer's symbol, symbols here are not cleaned to spaces: markup characters come
  // back as stored, and only the control bytes 01 and 03 are dropped.
  EXPECT_EQ(price["kontr_symbol"], "K\"<&>");
  EXPECT_EQ(price["prod_symbol"], "P\"<&>']]>\t");
  EXPECT_EQ(price["vat"], "5\"<&");
}

}  // namespace
