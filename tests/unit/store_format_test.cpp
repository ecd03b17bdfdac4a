// The store's files packed into the host's records: fields at their offsets,
// natural units to fixed point, UTF-8 to the host code page, refusals that
// name the table, the record and the field, and the way back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "devhost/core/store/layouts.h"
#include "devhost/core/store/store.h"
#include "devhost/core/store/text_format.h"

namespace {

using devhost::store::Store;
using devhost::store::StoredRecord;

// Builds a store from a single file. The result is null when the text is refused, with the reason
// in `error`; "store" is the folder name that the messages put before the file name, as in
// store/products.txt:3.
std::unique_ptr<Store> Load(const std::string& file, const std::string& text, std::string* error) {
  return Store::FromTexts({{file, text}}, "store", error);
}

// `count` bytes of the record from `offset`.
std::string BytesAt(const StoredRecord& record, std::size_t offset, std::size_t count) {
  // The string gets its full length first and is then overwritten, so NUL bytes stay in it. That
  // lets a test compare terminators and padding, which Text would stop at.
  std::string bytes(count, '\0');
  record.Read(offset, bytes.data(), count);
  return bytes;
}

// One record with a sample of each kind of value: quantities, prices, numbered array elements,
// flags, a date, a decimal comma and a quoted text. It is a raw string, so \" and \t reach the
// store's parser as two characters each and it is the parser that turns them into a quote and a
// tab. The quotes around the description keep its leading spaces.
constexpr const char* kProduct = R"(# a product
[product]
warehouse = 1
number = 42
symbol = KAW-001
name = Kawa ziarnista łagodna
unit = kg
stock = 12.5
min_stock = -0,25
vat_rate = 23
purchase_net = 48
net_price.1 = 69.99
net_price.10 = 0.0001
gross_price.5 = 86.09
group = 7
category = -3
conv_unit = litr
conv_factor = 0.5
flags = web promotion 0x2
change_date = 2024-03-05
pack_quantity = 6
description = "  opis z odstępem i \"cudzysłowem\"\t"
)";

// Checks the packed record at fixed offsets, so a field that moves or changes its scale shows up
// here even if writing and reading back still agree with each other.
TEST(StorePacking, ProductFieldsLandAtTheirOffsets) {
  std::string error;
  auto store = Load("products.txt", kProduct, &error);
  ASSERT_TRUE(store) << error;
  const auto& records = store->table(49)->records;
  ASSERT_EQ(records.size(), 1u);
  const StoredRecord& r = records[0];
  ASSERT_EQ(r.size(), 1024u);
  // The warehouse is held in sub_number, beside the record's bytes.
  EXPECT_EQ(records[0].sub_number, 1);
  // The Polish letter is the host code page's byte (Mazovia 0x92 for ł).
  EXPECT_EQ(r.Text(2, 121),
            "Kawa ziarnista \x92"
            "agodna");
  // The second argument of Text is the width of the field; the text ends at the first NUL inside
  // it.
  EXPECT_EQ(r.Text(123, 17), "KAW-001");
  EXPECT_EQ(r.Text(157, 18), "kg");
  // Quantities are whole thousandths: 12.5 becomes 12500, and the -0,25 below, written with a
  // decimal comma, becomes -250.
  EXPECT_EQ(r.Get<std::int32_t>(175), 12500);
  EXPECT_EQ(r.Get<std::int32_t>(449), -250);
  EXPECT_EQ(r.Get<std::int32_t>(227), 23);
  // Prices are ten-thousandths held in a double: 48 becomes 480000.
  EXPECT_EQ(r.Get<double>(231), 480000.0);
  EXPECT_EQ(r.Get<double>(247), 699900.0);
  // Elements are numbered from 1 in the file, so element n lies at 247 + 8 * (n - 1). Element 10
  // is at 319, and the gross prices start right after it at 327. Its value 0.0001 is the smallest
  // step a price can hold, stored as 1.
  EXPECT_EQ(r.Get<double>(247 + 8 * 9), 1.0);
  EXPECT_EQ(r.Get<double>(327 + 8 * 4), 860900.0);
  EXPECT_EQ(r.Get<std::int16_t>(524), 7);
  EXPECT_EQ(r.Get<std::int16_t>(526), -3);
  // Four bytes used in full: no terminator.
  EXPECT_EQ(BytesAt(r, 554, 4), "litr");
  // The factor has four decimals although it is a 32-bit integer like the stock: 0.5 becomes 5000,
  // not 500.
  EXPECT_EQ(r.Get<std::int32_t>(558), 5000);
  // The two flag names and the plain number 0x2 on the same line are joined into one set of bits.
  EXPECT_EQ(r.Get<std::uint32_t>(562), 0x40u | 0x1000000u | 0x2u);
  // The date loses its dashes and takes eight digits and a terminator, nine bytes in all.
  EXPECT_EQ(BytesAt(r, 1013, 9), std::string("20240305\0", 9));
  EXPECT_EQ(r.Get<std::int32_t>(1009), 6000);
  // The product number fills the last two bytes of the 1024-byte record.
  EXPECT_EQ(r.Get<std::uint16_t>(1022), 42);
  // Each Polish letter takes one byte here, though it took two in the UTF-8 file.
  EXPECT_EQ(r.Text(606, 103), "  opis z odst\x91pem i \"cudzys\x92owem\"\t");
}

// Formats the packed table as text, loads that text again and compares the two records, so packing
// and formatting have to be exact inverses for these fields.
TEST(StorePacking, RecordsWriteBackToTheSameBytes) {
  std::string error;
  auto store = Load("products.txt", kProduct, &error);
  ASSERT_TRUE(store) << error;
  std::string saved = devhost::store::FormatTable(*store->table(49));
  auto again = Load("products.txt", saved, &error);
  ASSERT_TRUE(again) << error << "\n" << saved;
  EXPECT_TRUE(again->table(49)->records[0].SameBytes(store->table(49)->records[0]));
  // SameBytes is about the record's bytes; the warehouse lives outside them and needs its own
  // check.
  EXPECT_EQ(again->table(49)->records[0].sub_number, 1);
  // The saved text is in natural units again, 12.5 and not 12500, and flags with a name come back
  // as that name, while the bit without one stays a number.
  EXPECT_NE(saved.find("stock = 12.5\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("net_price.1 = 69.99\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("flags = web promotion 0x2\n"), std::string::npos) << saved;
  EXPECT_NE(saved.find("change_date = 2024-03-05\n"), std::string::npos) << saved;
}

// Every refusal names the file and line, the table, the record and the
// field, and nothing is cut to fit.
TEST(StorePacking, RefusesWhatDoesNotFitWithAClearMessage) {
  // The longest name that fits: the field is 121 bytes wide and one of them is the terminator.
  // With one more letter it is the first refused case, and by itself it is the accepted text at
  // the end of the test.
  const std::string name120(120, 'x');
  // `field_line` is the one line that differs between the cases, and `expected` is the part of the
  // message that tells the reason.
  struct Case {
    const char* what;
    std::string field_line;
    const char* expected;
  } cases[] = {
      {"name one character too long", "name = " + name120 + "y",
       "121 characters do not fit: the field holds at most 120"},
      {"Polish letters count as one character each", "index_code = ŻÓŁĆŻÓŁĆŻÓŁĆŻÓŁĆŻ", "17 characters do not fit"},
      {"conv_unit of five characters", "conv_unit = litry", "5 characters do not fit: the field holds at most 4"},
      {"a character the host code page lacks", "name = Kawa €", "has no place in the host code page"},
      {"too many decimals for a quantity", "stock = 1.2345", "more than 3 decimals"},
      {"too many decimals for a price", "net_price.2 = 1.23456", "more than 4 decimals"},
      {"not a number", "stock = dużo", "is not a number"},
      {"a date that does not exist", "change_date = 2023-02-29", "is not a calendar date"},
      {"a date in another form", "change_date = 05.03.2024", "YYYY-MM-DD"},
      {"an unknown flag", "flags = web hidden", "\"hidden\" is none of inactive web"},
      {"a 16-bit number out of range", "group = 40000", "out of range"},
      {"an element past the array", "net_price.11 = 1", "no field \"net_price.11\""},
      {"an unknown field", "colour = 3", "no field \"colour\""},
  };
  for (const Case& c : cases) {
    std::string text = "[product]\nsymbol = KAW-001\n" + c.field_line + "\n";
    std::string error;
    EXPECT_FALSE(Load("products.txt", text, &error)) << c.what;
    EXPECT_NE(error.find("store/products.txt:3: products (table 49), record \"KAW-001\" (line 1)"), std::string::npos)
        << c.what << ": " << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.what << ": " << error;
  }
  std::string error;
  // The other side of the limit: 120 characters load, so the refusal at 121 is not one character
  // too early.
  EXPECT_TRUE(Load("products.txt", "[product]\nname = " + name120 + "\n", &error)) << error;
}

// Faults in the form of the file: a key outside a section, a missing equals sign, bad quoting or
// escapes, a repeated field, a section of another table. The last case is a well-formed line whose
// number lies below the allowed range.
TEST(StorePacking, RefusesMalformedFiles) {
  // `text` is the whole file. The doubled backslashes leave a single one in it, so the parser sees
  // \q and \x80 as written escapes.
  struct Case {
    const char* text;
    const char* expected;
  } cases[] = {
      {"symbol = A\n", "products.txt:1: \"key = value\" before the first [section]"},
      {"[product]\nsymbol A\n", "products.txt:2: expected \"key = value\""},
      {"[product]\nname = \"open\n", "no closing quote"},
      {"[product]\nname = \"a\\q\"\n", "unknown escape \\q"},
      {"[product]\nname = \"\\x80\"\n", "\\x takes two hexadecimal digits from 00 to 7F"},
      {"[product]\nsymbol = A\nsymbol = B\n", "field \"symbol\" is given twice"},
      {"[customer]\nsymbol = A\n", "products are [product] records, not [customer]"},
      {"[product]\nwarehouse = -1\n", "field \"warehouse\": \"-1\" is not a number from 0 to 32767"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Load("products.txt", c.text, &error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.text << " -> " << error;
  }
}

// Records of a file mostly repeat the keys of the one before; a record that
// follows a good one is still judged on its own keys and values.
TEST(StorePacking, ARecordAfterAGoodOneIsJudgedOnItsOwn) {
  const std::string good = "[product]\nwarehouse = 1\nsymbol = A\n";
  // The second records leave the pattern of the good one at different points: another first key
  // that is then repeated, a misspelt second key, a bad value under a matching key, and an extra
  // key after all the expected ones have matched.
  struct Case {
    const char* second;
    const char* expected;
  } cases[] = {
      {"[product]\nsymbol = B\nsymbol = C\n", "products.txt:6: "},
      {"[product]\nwarehouse = 1\nsymbl = B\n", "no field \"symbl\""},
      {"[product]\nwarehouse = x\nsymbol = B\n", "field \"warehouse\": \"x\" is not a number from 0 to 32767"},
      {"[product]\nwarehouse = 1\nsymbol = B\nsymbol = C\n", "field \"symbol\" is given twice"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(Load("products.txt", good + c.second, &error)) << c.second;
    EXPECT_NE(error.find(c.expected), std::string::npos) << c.second << " -> " << error;
  }
  std::string error;
  // The third record has the same keys as the others in the opposite order. Its values must follow
  // the keys and not the positions: "C" goes to the symbol and 3 to the warehouse.
  auto store = Load("products.txt",
                    good + "[product]\nwarehouse = 2\nsymbol = B\n[product]\nsymbol = C\nwarehouse = 3\n", &error);
  ASSERT_TRUE(store) << error;
  const auto& records = store->table(49)->records;
  ASSERT_EQ(records.size(), 3u);
  const std::pair<int, const char*> expected[] = {{1, "A"}, {2, "B"}, {3, "C"}};
  for (std::size_t i = 0; i < records.size(); ++i) {
    EXPECT_EQ(records[i].sub_number, expected[i].first) << i;
    EXPECT_EQ(records[i].Text(123, 17), expected[i].second) << i;
  }
}

// Formats a difficult text as a file line, loads that line and expects the same bytes in the
// record.
TEST(StorePacking, QuotedValuesCarryControlBytesAndReadBackUnchanged) {
  // What the plug-in must survive: markup characters, "]]>" and control bytes.
  const std::string hostile = "a\"b<c>&d]]>e\x01\x1F\t\n'\\";
  // FormatEntry returns the complete line with its key and newline, so it only needs a section in
  // front to be a file.
  std::string line = devhost::store::FormatEntry("name", hostile);
  std::string error;
  auto store = Load("products.txt", "[product]\n" + line, &error);
  ASSERT_TRUE(store) << error << line;
  EXPECT_EQ(store->table(49)->records[0].Text(2, 121), hostile);
  // Quote, backslash, tab and newline have short escapes; the other control bytes become \x with
  // two upper-case digits. Markup characters stay as they are, since they mean nothing in the
  // store's format.
  EXPECT_EQ(line, "name = \"a\\\"b<c>&d]]>e\\x01\\x1F\\t\\n'\\\\\"\n");
}

// Numbering runs separately in each warehouse and goes on from the numbers already given: after 7
// comes 8, although 1 to 6 are unused, while the first product of warehouse 2 gets 1.
TEST(StorePacking, ProductsWithoutNumberTakeTheNextFreeNumberOfTheirWarehouse) {
  std::string error;
  auto store = Load("products.txt",
                    "[product]\nwarehouse = 1\nnumber = 7\n"
                    "[product]\nwarehouse = 1\n"
                    "[product]\nwarehouse = 2\n"
                    "[product]\nwarehouse = 1\nnumber = 0\n",
                    &error);
  ASSERT_TRUE(store) << error;
  const auto& records = store->table(49)->records;
  EXPECT_EQ(records[0].Get<std::uint16_t>(1022), 7);
  EXPECT_EQ(records[1].Get<std::uint16_t>(1022), 8);
  EXPECT_EQ(records[2].Get<std::uint16_t>(1022), 1);
  // A missing number and a written 0 are different things: the second record was given a number,
  // this one keeps its 0.
  EXPECT_EQ(records[3].Get<std::uint16_t>(1022), 0) << "an explicit 0 stays an empty record";
}

// Additional fields keep their value as their data type says.
TEST(StorePacking, AdditionalFieldValuesByDataType) {
  // A value is packed by its data type, low byte first. A quantity has four decimals here, unlike
  // a product's stock: 1.234 is 12340, or 0x3034, hence the bytes 34 30. A term is two 16-bit
  // numbers, the unit and then the count: 0 for years, 1 for months, 2 for days, so "6 mies."
  // gives 1 and 6. "3:5" writes the pair directly. A data type may also be given as a number, as
  // in the last case.
  struct Case {
    const char* type;
    const char* value;
    std::vector<unsigned char> expected;  // the first bytes at offset 103
  } cases[] = {
      {"tekstowy", "Zółw", {'Z', 0xA2, 0x92, 'w', 0}},
      {"kwota", "1.2345", {}},
      {"ilość", "1.234", {0x34, 0x30, 0, 0}},
      {"data", "2024-03-05", {'2', '0', '2', '4', '0', '3', '0', '5', 0}},
      {"flaga", "tak", {1, 0, 0, 0}},
      {"flaga", "nie", {0, 0, 0, 0}},
      {"termin", "2 lata", {0, 0, 2, 0}},
      {"termin", "6 mies.", {1, 0, 6, 0}},
      {"termin", "14 dni", {2, 0, 14, 0}},
      {"termin", "3:5", {3, 0, 5, 0}},
      {"liczba całkowita", "-2", {0xFE, 0xFF}},
      {"20", "jako tekst", {'j', 'a', 'k', 'o'}},
  };
  for (const Case& c : cases) {
    std::string text =
        std::string("[field]\nowner_number = 5\nname = x\ndata_type = ") + c.type + "\nvalue = " + c.value + "\n";
    std::string error;
    auto store = Load("extra_fields.txt", text, &error);
    ASSERT_TRUE(store) << c.type << ": " << error;
    const StoredRecord& r = store->table(227)->records[0];
    ASSERT_EQ(r.size(), 2048u);
    EXPECT_EQ(r.Get<std::int16_t>(49), 433) << "a product's field unless said otherwise";
    // An amount is a double, so its bytes are not listed in the table: 1.2345 is compared as the
    // number 12345.
    if (std::string(c.type) == "kwota") {
      EXPECT_EQ(r.Get<double>(103), 12345.0);
    } else {
      // Compares as many bytes as the case lists; what follows them in the field is not looked at.
      EXPECT_EQ(BytesAt(r, 103, c.expected.size()), std::string(c.expected.begin(), c.expected.end()))
          << c.type << " " << c.value;
    }
    // And back to the same text.
    std::string saved = devhost::store::FormatTable(*store->table(227));
    // The value must return in the wording it was given, so formatting has to find the unit of a
    // term or the word of a flag from the stored numbers and the data type.
    EXPECT_NE(saved.find(std::string("value = ") + c.value + "\n"), std::string::npos) << saved;
  }
}

// Loads two tables in one store and checks the defaults, the scales and the number widths that
// differ from those of products.
TEST(StorePacking, CustomersAndCategories) {
  std::string error;
  auto store = Store::FromTexts({{"customers.txt",
                                  "[customer]\nnumber = 70000\nsymbol = KLI\naddress = ul. Długa 5\n"
                                  "discount = 12.5\nbalance_limit = 1500\nquantity1 = 2.6\npayer = 3\n"
                                  "[customer]\nkind = supplier\nnumber = 2\n"},
                                 {"categories.txt", "[category]\nname = Kawa\ncode = 5.3\nid = 12\n"}},
                                "store", &error);
  ASSERT_TRUE(store) << error;
  const StoredRecord& c = store->table(35)->records[0];
  ASSERT_EQ(c.size(), 1536u);
  EXPECT_EQ(c.Get<std::int16_t>(0), 1) << "a buyer unless said otherwise";
  EXPECT_EQ(store->table(35)->records[1].Get<std::int16_t>(0), 2);
  // 70000 is beyond 16 bits; the customer number takes the last four bytes of the 1536-byte
  // record.
  EXPECT_EQ(c.Get<std::int32_t>(1532), 70000);
  // Discount and quantity are in thousandths, so 12.5 is 12500 and 2.6 is 2600, while the balance
  // limit is money in ten-thousandths: 1500 is 15000000.
  EXPECT_EQ(c.Get<std::int32_t>(225), 12500);
  EXPECT_EQ(c.Get<double>(367), 15000000.0);
  EXPECT_EQ(c.Get<std::int32_t>(631), 2600);
  EXPECT_EQ(c.Get<std::int16_t>(655), 3);
  const StoredRecord& k = store->table(96)->records[0];
  // The parts of the code are 16-bit numbers from offset 121 on. 5.3 sets the first two and leaves
  // the rest 0, and the id follows the fifth part at 131.
  EXPECT_EQ(k.Get<std::int16_t>(121), 5);
  EXPECT_EQ(k.Get<std::int16_t>(123), 3);
  EXPECT_EQ(k.Get<std::int16_t>(125), 0);
  EXPECT_EQ(k.Get<std::int16_t>(131), 12);
}

// Covers lookups by number and by text, and the dictionaries that the store fills from the names
// of categories and groups.
TEST(StoreDictionaries, NumberAndTextKeysAndTheDerivedDictionaries) {
  std::string error;
  auto store =
      Store::FromTexts({{"dictionaries.txt",
                         "[dictionary 83 VAT]\n23 = 23\n-1 = zw\n23 = inna\n[dictionary 123 Jednostki]\nkg = kilogram\n"
                         "litr = litr\n[dictionary 103 Kategorie]\n12 = Własna nazwa\n"},
                        {"categories.txt",
                         "[category]\nname = Kawa\ncode = 5\nid = 12\n[category]\nname = Herbata\ncode = 6\nid = 13\n"},
                        {"groups.txt", "[group]\nnumber = 4\nname = Słodycze\n"}},
                       "store", &error);
  ASSERT_TRUE(store) << error;
  // Keys are passed by address, without their width. Dictionary 83 is asked with a 32-bit 23 and
  // with 16-bit keys; on a little-endian machine the first two bytes of the 32-bit 23 are the
  // 16-bit 23.
  std::int32_t vat = 23;
  std::int16_t exempt = -1, twelve = 12, thirteen = 13, four = 4, missing = 99, one = 1;
  ASSERT_TRUE(store->DictionaryText(83, &vat));
  EXPECT_EQ(*store->DictionaryText(83, &vat), "23") << "of a key given twice the first counts";
  EXPECT_EQ(*store->DictionaryText(83, &exempt), "zw");
  EXPECT_EQ(store->DictionaryText(83, &missing), nullptr);
  EXPECT_EQ(store->DictionaryText(83, &one), nullptr);
  // A text key takes four bytes, filled up with zeros when it is shorter: "kg" is followed by two
  // of them, while "litr" uses all four.
  EXPECT_EQ(*store->DictionaryText(123, "kg\0\0"), "kilogram");
  EXPECT_EQ(*store->DictionaryText(123, "litr"), "litr") << "a key of four characters has no terminator";
  // Neither a shorter nor a longer text matches "kg": the comparison takes in the terminator.
  EXPECT_EQ(store->DictionaryText(123, "k"), nullptr);
  EXPECT_EQ(store->DictionaryText(123, "kgs"), nullptr);
  // Key 12 has two sources, the category Kawa and an entry of the dictionary file. Key 13 has just
  // its category, so that name is used.
  EXPECT_EQ(*store->DictionaryText(103, &twelve),
            "W\x92"
            "asna nazwa")
      << "an entry of the file wins";
  EXPECT_EQ(*store->DictionaryText(103, &thirteen), "Herbata") << "category names are dictionary 103";
  EXPECT_EQ(*store->DictionaryText(127, &four), "S\x92odycze") << "group names are dictionary 127";
  // A dictionary that no file defines gives null, like a missing key, and is not an error.
  EXPECT_EQ(store->DictionaryText(151, &four), nullptr);

  EXPECT_FALSE(Store::FromTexts({{"dictionaries.txt", "[dictionary 123]\nkilo = x\nkilog = y\n"}}, "store", &error));
  EXPECT_NE(error.find("dictionaries.txt:3: dictionary 123, entry \"kilog\""), std::string::npos) << error;
}

TEST(StoreDictionaries, ANameThatDoesNotFitIsReportedAtItsOwnLine) {
  const struct {
    const char* file;
    std::string text;
    const char* expected;
  } cases[] = {
      {"groups.txt", "# groups\n[group]\nnumber = 1\n\nname = " + std::string(31, 'g') + "\n",
       "store/groups.txt:5: product groups, group 1, field \"name\": 31 characters do not fit: at most 30"},
      {"warehouses.txt", "[warehouse]\nnumber = 2\nname = " + std::string(41, 'w') + "\n",
       "store/warehouses.txt:3: warehouse, field \"name\": 41 characters do not fit: at most 40"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Store::FromTexts({{c.file, c.text}}, "store", &error)) << c.file;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

// Numbered keys close together are found directly, keys far apart by a
// search: both give the same texts, and nothing for a key in a gap or
// beyond either end.
TEST(StoreDictionaries, CloseAndDistantKeysFindTheirTexts) {
  // The two dictionaries lie close to each other in size: the keys of 151 run from 0 to 255, those
  // of 152 reach 256 with nothing in between.
  std::string error;
  auto store = Store::FromTexts({{"dictionaries.txt",
                                  "[dictionary 151 Blisko]\n0 = zero\n2 = dwa\n5 = pięć\n255 = ostatni\n"
                                  "[dictionary 152 Daleko]\n0 = zero\n256 = daleko\n"}},
                                "store", &error);
  ASSERT_TRUE(store) << error;
  const struct {
    int dictionary;
    std::int16_t key;
    const char* text;  // null: none
  } cases[] = {
      {151, 0, "zero"},      {151, 1, nullptr},    {151, 2, "dwa"},     {151, 5, "pi\x91\x8D"},
      {151, 255, "ostatni"}, {151, 256, nullptr},  {151, -1, nullptr},  {152, 0, "zero"},
      {152, 128, nullptr},   {152, 256, "daleko"}, {152, 257, nullptr},
  };
  // The missing keys are 1 and 128 inside a gap, 256 and 257 one past the highest key, and -1
  // below the lowest, which must not be taken for a large positive position.
  for (const auto& c : cases) {
    const std::string* text = store->DictionaryText(c.dictionary, &c.key);
    if (c.text == nullptr) {
      EXPECT_EQ(text, nullptr) << c.dictionary << ": " << c.key;
    } else {
      ASSERT_NE(text, nullptr) << c.dictionary << ": " << c.key;
      EXPECT_EQ(*text, c.text) << c.dictionary << ": " << c.key;
    }
  }
}

// A record reads back byte for byte whatever its size and wherever its
// non-zero bytes lie: at word edges, in a partial last word, all or none.
TEST(StoredRecordBytes, EveryByteReadsBackAsGiven) {
  // Sets about one byte in five from a generator with a fixed start, so each run tests the same
  // bytes. The arithmetic is unsigned and may wrap.
  auto sparse = [](std::size_t size) {
    std::vector<unsigned char> bytes(size, 0);
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < size; ++i) {
      seed = seed * 1103515245u + 12345u;
      if ((seed >> 16) % 5 == 0) bytes[i] = static_cast<unsigned char>(seed >> 8);
    }
    return bytes;
  };
  auto at = [](std::size_t size, std::vector<std::size_t> positions) {
    std::vector<unsigned char> bytes(size, 0);
    for (std::size_t position : positions) bytes[position] = 0x5A;
    return bytes;
  };
  // The sizes lie around multiples of 8, a word, and of 512, the 64 words that one 64-bit bitmap
  // word can mark. 511 bytes are 63 full words and a partial one on the last bit; 517 are 64 full
  // words and a partial one on the first bit of the next bitmap word. 235 and 1469 also end in a
  // partial word, of 3 and 5 bytes.
  const struct {
    const char* what;
    std::vector<unsigned char> bytes;
  } cases[] = {
      {"empty", {}},
      {"one byte", {7}},
      {"all zero", std::vector<unsigned char>(1024, 0)},
      {"all set, partial last word", std::vector<unsigned char>(235, 0xFF)},
      {"all set, every bit of the bitmap", std::vector<unsigned char>(1024, 0xFF)},
      {"all set, the partial word last of its bitmap word", std::vector<unsigned char>(511, 0xFF)},
      {"all set, the partial word first of its bitmap word", std::vector<unsigned char>(517, 0xFF)},
      {"word edges", at(1024, {0, 7, 8, 511, 512, 1023})},
      {"last byte of a partial word", at(1469, {1468})},
      {"past a bitmap word", at(2048, {2040, 2047})},
      {"sparse, 515 bytes", sparse(515)},
      {"sparse, 2021 bytes", sparse(2021)},
  };
  for (const auto& c : cases) {
    const std::size_t size = c.bytes.size();
    const StoredRecord record(c.bytes.data(), size);
    ASSERT_EQ(record.size(), size) << c.what;
    // Whole, into a buffer whose bytes beyond the record stay untouched.
    std::vector<unsigned char> out(size + 16, 0xAA);
    // The 16 bytes of 0xAA behind the record show a copy that writes a whole word where the record
    // ends in a partial one.
    record.CopyTo(out.data());
    EXPECT_EQ(std::vector<unsigned char>(out.begin(), out.begin() + size), c.bytes) << c.what;
    EXPECT_EQ(std::vector<unsigned char>(out.begin() + size, out.end()), std::vector<unsigned char>(16, 0xAA))
        << c.what;
    // A field at every offset, across word edges.
    for (std::size_t offset = 0; offset < size; ++offset) {
      // Eleven bytes are more than one word, so a read crosses at least one word edge and from
      // offset 7 two of them. Near the end the count shrinks to stay inside the record.
      const std::size_t count = std::min<std::size_t>(11, size - offset);
      unsigned char field[11];
      record.Read(offset, field, count);
      ASSERT_EQ(std::memcmp(field, c.bytes.data() + offset, count), 0) << c.what << " at " << offset;
    }
    // Texts end at their NUL, their width or the record's end.
    for (std::size_t offset : {std::size_t{0}, size / 2, size}) {
      // Start, middle and the very end; at offset `size` no byte is left, so the text is empty.
      std::string expected;
      for (std::size_t i = offset; i < size && i < offset + 40 && c.bytes[i] != 0; ++i) {
        expected.push_back(static_cast<char>(c.bytes[i]));
      }
      EXPECT_EQ(record.Text(offset, 40), expected) << c.what << " at " << offset;
    }
    // Copies hold the same bytes; a changed byte or size is another record.
    const StoredRecord copy = record;
    EXPECT_TRUE(copy.SameBytes(record)) << c.what;
    if (size > 0) {
      // The empty record is left out: it has no last byte to change, and size - 1 would wrap to a
      // huge number.
      std::vector<unsigned char> changed = c.bytes;
      // Flipping the lowest bit turns a last byte of 0 into 1, so in the all-zero record a byte
      // appears where none was set; in an all-set one 0xFF becomes 0xFE and stays non-zero.
      changed[size - 1] ^= 1;
      EXPECT_FALSE(StoredRecord(changed.data(), size).SameBytes(record)) << c.what;
      // The size counts even when the bytes agree: 1023 zeros are not the same record as 1024.
      EXPECT_FALSE(StoredRecord(c.bytes.data(), size - 1).SameBytes(record)) << c.what;
    }
  }
}

// The two contents have their non-zero bytes in different places, so anything left over from the
// first would be seen.
TEST(StoredRecordBytes, AssigningReplacesTheBytesAndKeepsTheRest) {
  std::vector<unsigned char> first(1024, 0), second(1024, 0);
  first[1022] = 42;
  second[123] = 'X';
  StoredRecord record(first.data(), first.size());
  record.sub_number = 3;
  record.line = 17;
  record.Assign(second.data(), second.size());
  // The old 42 must read as 0 after the change, not just be joined by the new bytes.
  EXPECT_EQ(record.Get<std::uint16_t>(1022), 0);
  EXPECT_EQ(record.Text(123, 17), "X");
  // The warehouse and the line in the file belong to the record and not to its bytes, so Assign
  // leaves them alone.
  EXPECT_EQ(record.sub_number, 3);
  EXPECT_EQ(record.line, 17);
}

}  // namespace
