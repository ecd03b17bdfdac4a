// The collector: prices, mass, photos, names and descriptions by
// installation profile, description files, capacities and the expiry date.
#include "catalog/record/product_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "catalog/record/expiry_date.h"
#include "product_fixture.h"
#include "text/host_text.h"

namespace {

using namespace shoplink::catalog;
using namespace shoplink::text_literals;
using shoplink::testing::ProductTest;

using CollectorTest = ProductTest;

std::string HostTextOf(const std::string& utf8) { return shoplink::testing::HostText(utf8); }

// Net price of level L is L, gross 10 + L; purchase 0.5 net, 0.6 gross.
void SetPrices(const ProductRecord& record) {
  for (int level = 1; level <= 10; ++level) {
    record.set_net_price(level, level * 10000.0);
    record.set_gross_price(level, (10 + level) * 10000.0);
  }
  record.set_purchase_net(5000);
  record.set_purchase_gross(6000);
}

TEST_F(CollectorTest, PricesFollowTheProfilesTable) {
  struct Case {
    int profile;
    std::int16_t warehouse;
    double net3;  // level 3 net price, natural units
    double prices[5];
    double gross[5];
    double purchase[2];
  };
  const Case cases[] = {
      {0, 1, 3, {1, 2, 3, 4, 5}, {11, 12, 13, 14, 15}, {0.5, 0.6}},
      {500, 1, 3, {1, 2, 3, 4, 5}, {11, 12, 13, 14, 15}, {0.5, 0.6}},  // not listed: the default
      {1, 1, 3, {11, 12, 13, 14, 15}, {}, {0.5, 0.6}},
      {3, 1, 3, {2, 2}, {}, {}},
      {7, 1, 3, {1, 2, 3, 4}, {}, {}},
      {22, 1, 3, {4, 2}, {}, {}},
      {30, 1, 3, {1, 11}, {}, {}},
      {31, 1, 3, {11, 15, 13, 14, 9}, {11, 12, 17, 18, 19}, {0.5, 0.6}},
      {39, 1, 3, {3, 13}, {}, {}},
      {39, 1, 0.005, {2, 12}, {}, {}},  // level 3 below a grosz: level 2
      {41, 5, 3, {2, 12, 2}, {}, {}},
      {41, 1, 3, {4, 14, 1}, {}, {}},
      {53, 1, 3, {12, 11}, {}, {}},
      {72, 1, 3, {11, 15, 13, 14}, {}, {0.5, 0.6}},
      {103, 1, 3, {1, 2, 3, 0.5}, {11, 12, 13, 0.6}, {}},
      {186, 1, 3, {1, 2, 3, 4, 7}, {11, 12, 13, 14, 17}, {0.5, 0.6}},
      {221, 1, 3, {1.35 * 0.5, 1, 2, 3, 4}, {1.35 * 0.6, 11, 12, 13, 14}, {0.5, 0.6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("profile " + std::to_string(c.profile) + " warehouse " + std::to_string(c.warehouse));
    Profile(c.profile);
    SetPrices(record_);
    record_.set_net_price(3, c.net3 * 10000);
    ProductData data{};
    SelectPrices(record_, c.warehouse, &data);
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(data.prices[i], c.prices[i]) << "cena " << i + 1;
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(data.gross_prices[i], c.gross[i]) << "cena " << i + 1 << "b";
    EXPECT_DOUBLE_EQ(data.purchase_prices[0], c.purchase[0]);
    EXPECT_DOUBLE_EQ(data.purchase_prices[1], c.purchase[1]);
  }
}

TEST_F(CollectorTest, MassFromTheConversionUnitTheUnitOrTheProducer) {
  struct Case {
    int profile;
    const char* conv_unit;
    std::int32_t conv_factor;
    const char* unit;
    const char* producer;
    double mass;
    const char* producer_after;
  };
  const Case cases[] = {
      {0, "kg", 5000, "szt.", "", 0.5, ""},
      {0, "kg", 0, "szt.", "", 0, ""},  // no factor: not the unit's mass either
      {0, "", 0, "kg", "", 1.0, ""},
      {0, "kgx", 2500, "szt.", "", 0.25, ""},  // two bytes compared
      {0, "litr", 7500, "szt.", "", 0.75, ""},
      {0, "szt", 5000, "szt.", "", 0, ""},
      {0, "", 0, "kilogram", "", 0, ""},
      {30, "kg", 5000, "kg", "0,25", 0.25, "0.25"},  // the producer holds the mass
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.conv_unit) + " " + c.unit + " " + c.producer);
    Profile(c.profile);
    record_.set_conv_unit(c.conv_unit);
    record_.set_conv_factor(c.conv_factor);
    record_.set_unit(c.unit);
    record_.set_producer(c.producer);
    EXPECT_DOUBLE_EQ(CollectMass(record_), c.mass);
    EXPECT_STREQ(record_.producer(), c.producer_after);
  }
}

TEST_F(CollectorTest, StandardProfileCleansNameAndDescriptionAndTakesTheFlags) {
  Profile(0);
  SetPrices(record_);
  record_.set_number(42);
  record_.set_name("  Kubek \"Mały\" & <nowy>  "_host.c_str());
  record_.set_description("Opis\t<b>pogrubiony</b>\x01"_host.c_str());
  record_.set_flags(kFlagInactive | kFlagWholeOnly | kFlagPromotion);
  record_.set_color(7);
  record_.set_pack_quantity(12000);
  Collect();
  // Cleaned once when taken and once at the end, which trims it again.
  EXPECT_STREQ(data_.name_text, "Kubek  Mały     nowy"_host.c_str());
  // The control byte is dropped; the tab is a character XML carries.
  EXPECT_STREQ(data_.description_text, "Opis\t b pogrubiony /b ");
  EXPECT_EQ(data_.inactive, 1);
  EXPECT_EQ(data_.rounding_block, 0);
  EXPECT_EQ(data_.whole_only, 1);
  EXPECT_EQ(data_.promotion, 1);
  EXPECT_EQ(data_.color, 7);
  EXPECT_EQ(data_.pack, 12000);
  for (const auto& photo : data_.photos) EXPECT_STREQ(photo, "");
  EXPECT_DOUBLE_EQ(data_.prices[4], 5);
  EXPECT_DOUBLE_EQ(data_.gross_prices[0], 11);
  EXPECT_EQ(images_.count, 0);
}

// Names and descriptions without description files.
TEST_F(CollectorTest, NameAndDescriptionFollowTheProfilesTable) {
  struct Case {
    int profile;
    const char* name;
    const char* description;
    const char* name_text;
    const char* description_text;
  };
  const Case cases[] = {
      // Cleaned when taken and again at the end: the blank the quote left is trimmed.
      {0, "Kubek & spodek", "Opis \"A\"", "Kubek   spodek", "Opis  A"},
      {500, "Kubek", " <Opis> ", "Kubek", "Opis"},
      {1, "Kubek & spodek", "Opis", "Kubek   spodek", "Kubek   spodek"},
      {3, "Kubek", "Opis <b>", "Opis  b", ""},  // cleaned and trimmed at the end
      {3, "Kubek", "", "Kubek", ""},            // no description: the name
      {9, "Kubek & spodek", "Opis", "Kubek   spodek", ""},
      {60, "Kubek", "Opis", "Opis", ""},
      // Profiles 7, 12 and 13: the name escaped once, entities kept.
      {7, " Kubek \"Mały\" & <nowy>! ", "Opis & \"A\"", "Kubek &quot;Mały&quot; &amp; &lt;nowy&gt;", "Opis    A "},
      {12, "Kubek & spodek", "Opis", "Kubek &amp; spodek", "Kubek &amp; spodek"},
      {13, "50% 'taniej'", "Opis", "50&#37; &apos;taniej&apos;", "Opis"},
      // Profile 8: the name from the description, nothing without a file.
      {8, "Kubek", "Opis & więcej", "Opis   więcej", ""},
      // A description file missing: the record's description, cleaned.
      {11, "Kubek", "Opis & \"A\"", "Kubek", "Opis    A "},
      {30, "Kubek", "Opis & \"A\"", "Kubek", "Opis    A "},
      {35, "Kubek", "Opis <b>", "Kubek", "Opis  b "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("profile " + std::to_string(c.profile));
    Profile(c.profile);
    std::memset(bytes_, 0, sizeof bytes_);
    record_.set_number(1);
    record_.set_symbol("KUB-1");
    record_.set_name(HostTextOf(c.name).c_str());
    record_.set_description(HostTextOf(c.description).c_str());
    Collect();
    EXPECT_EQ(std::string(data_.name_text), HostTextOf(c.name_text));
    EXPECT_EQ(std::string(data_.description_text), HostTextOf(c.description_text));
  }
}

TEST_F(CollectorTest, JoinedLinesOfAUtf8DescriptionFileKeepTheirEscapedBreaks) {
  Profile(30);
  record_.set_number(1);
  record_.set_symbol("KUB-1");
  record_.set_name("Kubek");
  record_.set_description("Opis z rekordu");
  WriteFile("opisy/KUB-1.txt", "Pierwsza linia & \"cudzysłów\"  \r\nDruga łódź\n");
  Collect();
  EXPECT_EQ(std::string(data_.description_text),
            HostTextOf("Pierwsza linia &amp; &quot;cudzysłów&quot;&lt;br /&gt;     Druga łódź&lt;br /&gt;     "));
  EXPECT_EQ(StatusBoxes("status"), 1);
}

TEST_F(CollectorTest, JoinedLinesOfAWindowsFileAreConvertedToHostText) {
  Profile(35);
  record_.set_number(1);
  record_.set_symbol("KUB-1");
  record_.set_name("Kubek");
  WriteFile("opisy/KUB-1.txt", "Ma\xB3y kubek\n");  // "Mały" in Windows-1250
  Collect();
  EXPECT_EQ(std::string(data_.description_text), HostTextOf("Mały kubek&lt;br /&gt;     "));
}

TEST_F(CollectorTest, FirstLineAndWholeFileDescriptions) {
  record_.set_number(1);
  record_.set_symbol("KUB-1");
  record_.set_name("Kubek");
  record_.set_description("Z rekordu");
  WriteFile("opisy/KUB-1.txt", "  Pierwsza  \nDruga <b>\n");

  Profile(7);
  Collect();
  EXPECT_STREQ(data_.description_text, "Pierwsza");

  Profile(11);  // the whole file, cleaned; EscapeText comes when it is written
  Collect();
  EXPECT_STREQ(data_.description_text, "Pierwsza   Druga  b ");

  WriteFile("opisy/KUB-1.txt", "\n\n");  // empty: the record's description
  Collect();
  EXPECT_STREQ(data_.description_text, "Z rekordu");
  Profile(7);
  Collect();
  EXPECT_STREQ(data_.description_text, "Z rekordu");
}

TEST_F(CollectorTest, Profile8ReadsTheDescriptionOncePerSymbolAndLooksForFourPhotos) {
  Profile(8);
  record_.set_number(3);
  record_.set_symbol("AB.12");
  record_.set_description("Kubek AB");
  WriteFile("opisy/AB.txt", "Opis \"AB\"\n");
  WriteFile("opisy/AB.12.txt", "not this one");
  WriteFile("obrazki/AB_1.jpg", "jpeg");
  WriteFile("obrazki/AB_3.jpg", "jpeg");
  WriteFile("obrazki/AB.12_2.jpg", "not this one");

  Collect(1);
  EXPECT_STREQ(data_.name_text, "Kubek AB");
  EXPECT_STREQ(data_.description_text, "Opis \"AB\"");  // as the file has it: escaped when written
  EXPECT_STREQ(data_.photos[0], "AB_1.jpg");
  EXPECT_STREQ(data_.photos[1], "");
  EXPECT_STREQ(data_.photos[2], "AB_3.jpg");
  EXPECT_STREQ(data_.photos[3], "");
  ASSERT_EQ(images_.count, 2);
  EXPECT_STREQ(images_.items[0].local_path, "obrazki/AB_1.jpg");
  EXPECT_STREQ(images_.items[0].remote_name, "AB_1.jpg");

  Collect(2);  // the same symbol in another warehouse
  EXPECT_STREQ(data_.description_text, "Pominiety");
  EXPECT_EQ(images_.count, 2);  // listed once
}

TEST_F(CollectorTest, PhotosFromAdditionalFields) {
  UseStore({{"warehouses.txt", "[warehouse]\nnumber = 1\n"},
            {"extra_fields.txt",
             "[field]\nowner_number = 5\nowner_sub = 1\nname = foto1\ndata_type = grafika\nvalue = obrazki/a.jpg\n"
             "[field]\nowner_number = 5\nowner_sub = 1\nname = foto3\ndata_type = plik\nvalue = brak/b.png\n"
             "[field]\nowner_number = 5\nowner_sub = 1\nname = foto4\ndata_type = tekstowy\nvalue = obrazki/a.jpg\n"
             "[field]\nowner_number = 5\nowner_sub = 2\nname = foto5\ndata_type = grafika\nvalue = obrazki/a.jpg\n"
             "[field]\nowner_number = 5\nowner_sub = 1\nname = foto\ndata_type = grafika\nvalue = obrazki/bez\n"}});
  WriteFile("obrazki/a.jpg", "jpeg");
  record_.set_number(5);
  record_.set_name("Kubek");

  Profile(68);
  Collect(1);
  EXPECT_STREQ(data_.photos[0], "a.jpg");
  EXPECT_STREQ(data_.photos[1], "");
  EXPECT_STREQ(data_.photos[2], "b.png");  // named though missing on disk
  EXPECT_STREQ(data_.photos[3], "");       // a text field is no photo
  EXPECT_STREQ(data_.photos[4], "");       // another warehouse's field
  EXPECT_STREQ(data_.photos[5], "");
  ASSERT_EQ(images_.count, 1);
  EXPECT_STREQ(images_.items[0].local_path, "obrazki/a.jpg");

  Profile(1);  // "foto": a path without extension
  Collect(1);
  EXPECT_STREQ(data_.photos[0], "bez.");
}

TEST_F(CollectorTest, PhotosNamedAfterTheSymbol) {
  record_.set_number(1);
  record_.set_symbol("KUB");
  record_.set_name("Kubek");
  WriteFile("obrazki/KUB.jpg", "jpeg");
  WriteFile("lokalne/KUB.jpg", "jpeg");

  Profile(3);  // not looked for, not uploaded
  record_.set_symbol("BRAK");
  Collect();
  EXPECT_STREQ(data_.photos[0], "BRAK.jpg");
  EXPECT_EQ(images_.count, 0);

  record_.set_symbol("KUB");
  Profile(22);
  Collect();
  EXPECT_STREQ(data_.photos[0], "KUB.jpg");
  ASSERT_EQ(images_.count, 1);
  EXPECT_STREQ(images_.items[0].local_path, "lokalne/KUB.jpg");
  EXPECT_EQ(StatusBoxes("status"), 0);

  Profile(11);  // under a status box while it is added
  Collect();
  EXPECT_STREQ(data_.photos[0], "KUB.jpg");
  ASSERT_EQ(images_.count, 2);
  EXPECT_STREQ(images_.items[1].local_path, "obrazki/KUB.jpg");
  EXPECT_EQ(StatusBoxes("status"), 1);

  record_.set_symbol("BRAK");  // missing: no photo, no box
  Collect();
  EXPECT_STREQ(data_.photos[0], "");
  EXPECT_EQ(StatusBoxes("status"), 1);
}

TEST_F(CollectorTest, DescriptionFromTheAdditionalFieldOpis) {
  UseStore({{"warehouses.txt", "[warehouse]\nnumber = 1\n"},
            {"extra_fields.txt",
             "[field]\nowner_number = 1\nowner_sub = 1\nname = opis\ndata_type = tekstowy\nvalue = Opis <pola>\n"
             "[field]\nowner_number = 2\nowner_sub = 1\nname = opis\ndata_type = www\nvalue = http://x\n"}});
  Profile(2);
  record_.set_name("Kubek & co");
  record_.set_number(1);
  Collect();
  EXPECT_STREQ(data_.description_text, "Opis  pola ");
  record_.set_number(2);  // of another type: the cleaned name
  Collect();
  EXPECT_STREQ(data_.description_text, "Kubek   co");
}

// Texts stop at their capacities, and an escaped text never inside an entity.
TEST_F(CollectorTest, TextsStopAtTheirCapacities) {
  record_.set_number(1);
  record_.set_symbol("KUB");

  Profile(7);  // 120 ampersands escape to 600 bytes: 51 whole entities fit
  record_.set_name(std::string(120, '&').c_str());
  Collect();
  std::string expected;
  for (int i = 0; i < 51; ++i) expected += "&amp;";
  EXPECT_EQ(std::string(data_.name_text), expected);

  Profile(11);  // a whole file longer than the buffer
  record_.set_name("Kubek");
  WriteFile("opisy/KUB.txt", std::string(20000, 'x'));
  Collect();
  EXPECT_EQ(std::strlen(data_.description_text), kDescriptionTextSize - 1);

  Profile(35);  // joined lines longer than the buffer
  std::string lines;
  for (int i = 0; i < 400; ++i) lines += "linia \"" + std::to_string(i) + "\" & dalej\n";
  WriteFile("opisy/KUB.txt", lines);
  Collect();
  const std::string joined = data_.description_text;
  EXPECT_LE(joined.size(), kDescriptionTextSize - 1);
  EXPECT_GT(joined.size(), kDescriptionTextSize - 20);
  const std::size_t last_amp = joined.rfind('&');
  EXPECT_NE(joined.find(';', last_amp), std::string::npos) << "cut inside an entity";
}

TEST_F(CollectorTest, PhotoNamesStopAtTheirCapacity) {
  const std::string name(300, 'n');
  UseStore({{"warehouses.txt", "[warehouse]\nnumber = 1\n"},
            {"extra_fields.txt",
             "[field]\nowner_number = 1\nowner_sub = 1\nname = foto\ndata_type = grafika\n"
             "value = x\\" +
                 name + ".jpg\n"}});
  Profile(1);
  record_.set_number(1);
  Collect();
  const std::string photo = data_.photos[0];
  EXPECT_LT(photo.size(), kPhotoSize);
  EXPECT_EQ(photo.substr(0, 200), name.substr(0, 200));
}

// Profile 29: the earliest expiry among the newest entries that account for
// the stock.
class ExpiryDateTest : public ProductTest {
 protected:
  std::string Expiry(std::int32_t stock) {
    record_.set_stock(stock);
    char buffer[kExpiryDateSize] = {"x"};
    return ComputeExpiryDate(record_, 1, buffer);
  }
};

TEST_F(ExpiryDateTest, ReadsTheNewestEntriesFirst) {
  std::filesystem::create_directories("store/cards");
  WriteFile("store/cards/MMM0100042.KAR",
            "[entry]\nquantity = 10\nexpiry = 2025-06-30\n"
            "[entry]\nquantity = 3\nexpiry = 2025-03-31\n"
            "[entry]\nquantity = 1\nexpiry = 2024-01-01\ncounts = 0\n"
            "[entry]\nquantity = 4\nexpiry = 2025-05-31\n");
  record_.set_number(42);
  Profile(29);
  EXPECT_EQ(Expiry(5000), "2025-03-31");  // 4 then 3 cover the 5 in stock
  EXPECT_EQ(Expiry(3000), "2025-05-31");  // the newest entry covers 3 of them ...
  EXPECT_EQ(Expiry(4500), "2025-03-31");  // ... but not 4.5
  EXPECT_EQ(Expiry(0), "");               // nothing in stock
  Profile(0);
  EXPECT_EQ(Expiry(5000), "");
  Profile(29);
  record_.set_number(43);  // no card file
  EXPECT_EQ(Expiry(5000), "");
  WriteFile("store/cards/MMM0100043.KAR", "");  // a card without entries
  EXPECT_EQ(Expiry(5000), "");
}

}  // namespace
