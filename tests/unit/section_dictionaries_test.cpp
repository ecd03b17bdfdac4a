// The dictionary sections: groups, size chart, substitutes and promotional
// prices, written from small stores; exact bytes where the element's form
// matters, the parser's view for hostile texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/sections/groups_writer.h"
#include "catalog/sections/promotions_writer.h"
#include "catalog/sections/size_chart_writer.h"
#include "catalog/sections/substitutes_writer.h"
#include "devhost/core/host_state.h"
#include "section_fixture.h"

namespace {

using namespace shoplink::catalog;
using shoplink::testing::SectionWriterTest;
using shoplink::testing::XmlElement;

// Runs the writers on stores built from short texts and compares either the exact output or the
// elements a parser finds in it. A test replaces the active store with UseStore, collects the
// output with Written and, where the structure matters, passes it on to Parsed. The promotion
// tests also fix the host's date, because the writer selects by it. The constant here is the
// element the group writer puts before the stored groups, and the whole of its output when there
// are none.
constexpr const char* kNoGroup = "<GrupaGlowna id=\"0\" nazwa=\"Brak grupy\"></GrupaGlowna>\n";

class Groups : public SectionWriterTest {};

TEST_F(Groups, NoGroupsGiveBrakGrupyOnly) {
  UseStore({});
  EXPECT_EQ(Written(WriteGroups), kNoGroup);
}

TEST_F(Groups, NamesAreCleanedNotEscaped) {
  // The groups are stored in descending order and expected in ascending order of number. Blanks at
  // the ends of a name go first, then markup characters, quotes and backslashes turn into one
  // blank apiece. So <a & "b"> keeps a leading blank and gets four blanks between a and b, and a
  // name of blanks becomes empty.
  UseStore({{"groups.txt",
             "[group]\nnumber = 450\nname = Ostatnia\n"
             "[group]\nnumber = 7\nname = \"<a & \\\"b\\\">\"\n"
             "[group]\nnumber = 3\nname = \"   \"\n"
             "[group]\nnumber = 1\nname = \"  S\xc5\x82odycze 'x' \\\\ \"\n"}});
  const std::string written = Written(WriteGroups);
  EXPECT_EQ(written, std::string(kNoGroup) +
                         "<GrupaGlowna id=\"1\" nazwa=\"S\xc5\x82odycze  x   \"></GrupaGlowna>\n"
                         "<GrupaGlowna id=\"3\" nazwa=\"\"></GrupaGlowna>\n"
                         "<GrupaGlowna id=\"7\" nazwa=\" a    b  \"></GrupaGlowna>\n"
                         "<GrupaGlowna id=\"450\" nazwa=\"Ostatnia\"></GrupaGlowna>\n");
  Parsed(written);
}

// Bytes XML cannot carry are left out; a tab reads back as a tab.
TEST_F(Groups, ControlBytes) {
  UseStore({{"groups.txt", "[group]\nnumber = 2\nname = \"\\x01Ka\\twa\\x1f]]>\"\n"}});
  const std::vector<XmlElement> elements = Parsed(Written(WriteGroups));
  ASSERT_EQ(elements.size(), 2u);
  // Element 0 is the fixed entry with id 0, so the stored group is at 1. The bytes 0x01 and 0x1F
  // vanish without a trace, while the > leaves a blank behind.
  EXPECT_EQ(elements[1]["nazwa"], "Ka\twa]] ");
}

class SizeChart : public SectionWriterTest {};

// Feature id 3 is the byte 0x03, which XML cannot carry: the abbreviation is
// left empty, the ids still derive from 3.
TEST_F(SizeChart, FeatureWithId3) {
  UseStore({{"size_chart.txt",
             "[feature]\nname = Rozmiar\nabbreviation = \"\\x03\"\n"
             "value_name.0 = XS\nvalue_short.0 = xs\nvalue_name.5 = M\nvalue_short.5 = m\n"
             "value_short.6 = bez\nvalue_name.79 = XXL\n"
             "[feature]\nname = Pusta\n"}});
  const std::string written = Written(WriteSizeChart);
  // A value's id is the feature id times 100 plus the value's index: 3 * 100 + 5 = 305, and index
  // 79 gives 379. Value 6 has a short form but no name and is left out; value 79 has a name but no
  // short form and stays, with an empty skrot. The feature Pusta, with neither abbreviation nor
  // values, gives no element.
  EXPECT_EQ(written,
            "<rozm_cecha id=\"3\" nazwa=\"Rozmiar\" skrot=\"\">\n"
            "<rozm_wartosc id=\"300\" id_rozm=\"3\" nazwa=\"XS\" skrot=\"xs\" />\n"
            "<rozm_wartosc id=\"305\" id_rozm=\"3\" nazwa=\"M\" skrot=\"m\" />\n"
            "<rozm_wartosc id=\"379\" id_rozm=\"3\" nazwa=\"XXL\" skrot=\"\" />\n"
            "</rozm_cecha>\n");
  Parsed(written);
}

TEST_F(SizeChart, HostileTexts) {
  UseStore({{"size_chart.txt",
             "[feature]\nname = \"K<o>l&o\\\"r ]]>\"\nabbreviation = \"&\"\n"
             "value_name.1 = \"<&\\\">'\"\nvalue_short.1 = \"\\\"<&]]>\"\n"
             "value_name.2 = ok\nvalue_short.2 = \"a\\x01\\tb\"\n"}});
  const std::vector<XmlElement> elements = Parsed(Written(WriteSizeChart));
  ASSERT_EQ(elements.size(), 1u);
  const XmlElement& feature = elements[0];
  // The feature id is the character code of the abbreviation, here 38 for the ampersand.
  EXPECT_EQ(feature["id"], std::to_string('&'));
  // The feature's name loses the ]] before its >, whereas the value's abbreviation below keeps all
  // three characters. The two attributes do not get the same treatment.
  EXPECT_EQ(feature["nazwa"], "K<o>l&o\"r >");
  EXPECT_EQ(feature["skrot"], "&");
  ASSERT_EQ(feature.children.size(), 2u);
  EXPECT_EQ(feature.children[0]["nazwa"], "<&\">'");
  EXPECT_EQ(feature.children[0]["skrot"], "\"<&]]>") << "read back as stored";
  EXPECT_EQ(feature.children[1]["skrot"], "a\tb");
}

TEST_F(SizeChart, NoTable) {
  UseStore({});
  EXPECT_EQ(Written(WriteSizeChart), "");
}

class Substitutes : public SectionWriterTest {};

TEST_F(Substitutes, IdentifiersOfBothProducts) {
  UseStore({{"substitutes.txt",
             "[substitute]\nwarehouse = 1\nnumber = 23\nsubstitute_warehouse = 1\nsubstitute_number = 7\n"
             "[substitute]\nwarehouse = 2\nnumber = 0\nsubstitute_warehouse = 1\nsubstitute_number = 8\n"
             "[substitute]\nwarehouse = 12\nnumber = 65535\nsubstitute_warehouse = 0\nsubstitute_number = 40000\n"}});
  const std::string written = Written(WriteSubstitutes);
  // An identifier is the warehouse in two digits followed by the number in five: 1 and 23 give
  // 0100023. The record with number 0 is skipped. 65535 and 40000 do not fit a signed 16-bit
  // integer, so they show that the numbers are taken as unsigned.
  EXPECT_EQ(written,
            "<zamiennik id=\"0100023\" docelowy=\"0100007\" />\n"
            "<zamiennik id=\"1265535\" docelowy=\"0040000\" />\n");
  Parsed(written);
}

class Promotions : public SectionWriterTest {
 protected:
  void SetUp() override {
    SectionWriterTest::SetUp();
    previous_today_ = devhost::Options().today;
    devhost::Options().today = "20240315";
  }
  void TearDown() override {
    devhost::Options().today = previous_today_;
    SectionWriterTest::TearDown();
  }
  // Builds one record in the store's text form. An empty date leaves its key out altogether, and
  // the symbol is inserted as given, so a caller that needs quotes or escapes must pass them.
  static std::string Promotion(int number, const std::string& symbol, const std::string& first,
                               const std::string& last) {
    std::string text = "[promotion]\nwarehouse = 1\nnumber = " + std::to_string(number) + "\nsymbol = " + symbol + "\n";
    if (!first.empty()) text += "first_day = " + first + "\n";
    if (!last.empty()) text += "last_day = " + last + "\n";
    return text;
  }

 private:
  std::string previous_today_;
};

TEST_F(Promotions, ElementAndPrices) {
  UseStore({{"promotions.txt",
             "[promotion]\nwarehouse = 1\nnumber = 2\nsymbol = KAW-1\nfirst_day = 2024-03-01\nlast_day = 2024-03-31\n"
             "net_before = 10.5\ngross_before = 12.92\nnet_after = 8\ngross_after = 9.84\nprice_number = 2\n"}});
  // Starts at a value no count can have, so the check below passes only if the writer has set it.
  int count = -1;
  const std::string written = Written([&](shoplink::host::HostFile* file) { count = WritePromotions(file); });
  EXPECT_EQ(written,
            "<CennikPromocyjny id=\"0100002\" data_od=\"2024-03-01\" data_do=\"2024-03-31\" symbol_tow=\"KAW-1\" "
            "cena_przed_promocja_netto=\"10.50\" cena_przed_promocja_brutto=\"12.92\" "
            "cena_po_promocji_netto=\"8.00\" cena_po_promocji_brutto=\"9.84\" nr_ceny=\"2\" />\n");
  EXPECT_EQ(count, 1);
  Parsed(written);
}

// Today is 2024-03-15: a promotion runs from its first to its last day, both
// included; a missing day is no bound.
TEST_F(Promotions, RunsTodayOnly) {
  // Record 0 has no dates, just like record 5, which is written; its number alone keeps it out. Of
  // the eight records, numbers 2, 3, 5, 6 and 7 remain.
  UseStore({{"promotions.txt", Promotion(1, "ENDED-YESTERDAY", "2024-03-01", "2024-03-14") +
                                   Promotion(2, "LAST-DAY-TODAY", "2024-03-01", "2024-03-15") +
                                   Promotion(3, "FIRST-DAY-TODAY", "2024-03-15", "2024-04-01") +
                                   Promotion(4, "STARTS-TOMORROW", "2024-03-16", "") +
                                   Promotion(5, "NO-DATES", "", "") + Promotion(6, "NO-END", "2024-01-01", "") +
                                   Promotion(7, "NO-START", "", "2024-03-20") + Promotion(0, "EMPTY", "", "")}});
  int count = -1;
  const std::vector<XmlElement> elements =
      Parsed(Written([&](shoplink::host::HostFile* file) { count = WritePromotions(file); }));
  std::vector<std::string> symbols;
  for (const XmlElement& element : elements) symbols.push_back(element["symbol_tow"]);
  EXPECT_EQ(symbols, (std::vector<std::string>{"LAST-DAY-TODAY", "FIRST-DAY-TODAY", "NO-DATES", "NO-END", "NO-START"}));
  EXPECT_EQ(count, 5);
  ASSERT_EQ(elements.size(), 5u);
  // Index 2 is NO-DATES, the third record that passes the date check.
  EXPECT_EQ(elements[2]["data_od"], "0000-00-00") << "an empty date as the host splits it";
  EXPECT_EQ(elements[2]["data_do"], "0000-00-00");
}

TEST_F(Promotions, HostileSymbol) {
  UseStore({{"promotions.txt", Promotion(1, "\"A\\\"<&>'\\x01]]>z\"", "", "")}});
  const std::vector<XmlElement> elements =
      Parsed(Written([](shoplink::host::HostFile* file) { WritePromotions(file); }));
  ASSERT_EQ(elements.size(), 1u);
  // Unlike a group name, the symbol comes back with its markup characters and its ]]> intact; just
  // the byte 0x01 is missing.
  EXPECT_EQ(elements[0]["symbol_tow"], "A\"<&>']]>z");
}

TEST_F(Promotions, NoTable) {
  UseStore({});
  // The count is checked inside the lambda because Written discards what the writer returns.
  EXPECT_EQ(Written([](shoplink::host::HostFile* file) { EXPECT_EQ(WritePromotions(file), 0); }), "");
}

}  // namespace
