// Scans over the store through the plug-in's own wrappers: which records each
// index yields, in which order, into which buffer; the cursor's life; the
// look-ups by number and name.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "devhost/core/scans.h"
#include "devhost/core/store/store.h"
#include "frame/host_api.h"

namespace {

namespace host = shoplink::host;
using devhost::store::Store;

// Copies the value out byte by byte because record fields may sit at odd offsets, as the group
// number at offset 33 does, where reading through a cast pointer would be misaligned. The bytes
// are taken in the machine's own order.
template <typename T>
T At(const unsigned char* bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes + offset, sizeof value);
  return value;
}

// Reads up to the first NUL, with no length limit, so the offset must point at terminated text.
std::string TextAt(const unsigned char* bytes, std::size_t offset) {
  return reinterpret_cast<const char*>(bytes + offset);
}

// The records are out of order on purpose. Warehouse 1 holds numbers 5, 2, 9 and 0; by number that
// gives EMPTY, A, B, C, while sorting by symbol would put EMPTY last, so the expected lists tell
// the two orders apart.
constexpr const char* kProducts = R"(
[product]
warehouse = 1
number = 5
symbol = B
[product]
warehouse = 2
number = 1
symbol = OTHER
[product]
warehouse = 1
number = 2
symbol = A
[product]
warehouse = 1
number = 9
symbol = C
[product]
warehouse = 1
number = 0
symbol = EMPTY
)";

class StoreScans : public ::testing::Test {
 protected:
  // Parses the given file texts into a store and makes it the active one, in place of any earlier
  // one. It returns void because ASSERT_TRUE needs that.
  void Use(const std::vector<std::pair<std::string, std::string>>& files) {
    std::string error;
    std::shared_ptr<Store> store = Store::FromTexts(files, "store", &error);
    ASSERT_TRUE(store) << error;
    devhost::store::SetActiveStore(store);
  }
  // The count is taken as a baseline, so TearDown measures only what this test left behind.
  void SetUp() override { live_ = devhost::LiveCursorCount(); }
  // Clearing the active store keeps one test's records from reaching the next.
  void TearDown() override {
    EXPECT_EQ(devhost::LiveCursorCount(), live_) << "a cursor was not destroyed";
    devhost::store::SetActiveStore(nullptr);
  }

  // Runs a scan as the plug-in does and gives what `read` takes from each
  // record; `started` tells whether OpenCursor started it.
  template <typename Read>
  std::vector<std::string> Scan(host::TableDescriptor* descriptor, int index, bool dictionary_key, int value, Read read,
                                bool* started = nullptr) {
    host::HostCursor cursor;
    unsigned char key[16];
    // The 0xCC fill makes a write past the eighth key byte visible in the check below.
    std::memset(key, 0xCC, sizeof key);
    // `value` goes only into the dictionary key; the plain index key is built from a null value of
    // length 0, and `value` is then ignored.
    if (dictionary_key) {
      host::InitDictionaryIndexKey(value, key, "MMM", ".MGR", 103);
    } else {
      host::InitIndexKey(index, nullptr, key, 0);
    }
    for (std::size_t i = 8; i < sizeof key; ++i) EXPECT_EQ(key[i], 0xCC) << "the host writes 8 key bytes";
    std::vector<std::string> seen;
    bool opened = host::OpenCursor(&cursor, descriptor, index, key, 0, 0) != 0;
    if (started) *started = opened;
    // When the scan runs without a descriptor, the records are read from the buffer of the table
    // that TableOf gives for the index. A new index used with a null descriptor therefore needs
    // its case in TableOf.
    host::TableDescriptor* buffer_owner = descriptor ? descriptor : host::GetTable(TableOf(index));
    while (opened && host::CursorNext(&cursor) == 1) seen.push_back(read(host::RecordBufferOf(buffer_owner)));
    // Close and destroy also run after a failed open, since TearDown compares the number of live
    // cursors.
    host::CursorClose(&cursor);
    host::DestroyCursor(&cursor);
    return seen;
  }

  // Maps an index to the table whose buffer its scan fills. The default, 227, serves the
  // extra-field indexes 433 and 431; the unknown index 12345 lands there too, but its scan does
  // not open, so nothing is read.
  static int TableOf(int index) {
    switch (index) {
      case 4:
        return 49;
      case 19:
        return 96;
      case 845:
        return 261;
      case 869:
        return 275;
      case 829:
        return 247;
      case 198:
      case 6:
        return 35;
      case 821:
        return 243;
      default:
        return 227;
    }
  }

 private:
  std::size_t live_ = 0;
};

// Warehouse 5 appears only in warehouses.txt and warehouse 7 in neither file, which separates an
// empty scan from one that does not start.
TEST_F(StoreScans, WarehouseScanYieldsEachProductOfTheWarehouseOnceByNumber) {
  Use({{"products.txt", kProducts}, {"warehouses.txt", "[warehouse]\nnumber = 5\nname = Pusty\n"}});
  // Joins the symbol at offset 123 with the 16-bit number at offset 1022, so that one string
  // checks both fields.
  auto symbol = [](const unsigned char* r) {
    return TextAt(r, 123) + "/" + std::to_string(At<std::uint16_t>(r, 1022));
  };
  host::TableDescriptor* products = host::GetTable(49);
  ASSERT_NE(products, nullptr);
  bool started = false;
  // Product number 0 is part of the scan, although LoadRecord does not find it by that number.
  EXPECT_EQ(Scan(nullptr, 4, true, 1, symbol, &started), (std::vector<std::string>{"EMPTY/0", "A/2", "B/5", "C/9"}));
  EXPECT_TRUE(started);
  EXPECT_EQ(Scan(products, 4, true, 2, symbol), (std::vector<std::string>{"OTHER/1"}));
  // A warehouse without data: the scan does not start.
  EXPECT_TRUE(Scan(nullptr, 4, true, 7, symbol, &started).empty());
  EXPECT_FALSE(started);
  // A warehouse that is set up but holds nothing starts and yields nothing.
  EXPECT_TRUE(Scan(nullptr, 4, true, 5, symbol, &started).empty());
  EXPECT_TRUE(started);
}

// Which warehouses hold products is told from the products themselves, in
// whatever order their warehouses come.
TEST_F(StoreScans, AWarehouseHasDataWhenAProductIsInIt) {
  std::string products;
  for (int warehouse : {4, 2, 4, 9, 2, 2}) {
    products += "[product]\nwarehouse = " + std::to_string(warehouse) + "\nsymbol = S\n";
  }
  Use({{"products.txt", products}});
  auto symbol = [](const unsigned char* r) { return TextAt(r, 123); };
  const struct {
    int warehouse;
    bool started;
  } cases[] = {{2, true}, {4, true}, {9, true}, {0, false}, {1, false}, {3, false}, {5, false}, {10, false}};
  for (const auto& c : cases) {
    bool started = !c.started;
    Scan(nullptr, 4, true, c.warehouse, symbol, &started);
    EXPECT_EQ(started, c.started) << c.warehouse;
  }
}

// The scan's order is kept beside the records; it must follow every change
// of the product table, and the numbers the loader gives.
TEST_F(StoreScans, WarehouseScanFollowsTheProductTableAsItChanges) {
  Use({{"products.txt",
        "[product]\nwarehouse = 1\nnumber = 5\nsymbol = B\n[product]\nwarehouse = 1\nsymbol = N\n"
        "[product]\nwarehouse = 1\nnumber = 2\nsymbol = A\n[product]\nwarehouse = 2\nnumber = 1\nsymbol = X\n"}});
  auto symbol = [](const unsigned char* r) {
    return TextAt(r, 123) + "/" + std::to_string(At<std::uint16_t>(r, 1022));
  };
  EXPECT_EQ(Scan(nullptr, 4, true, 1, symbol), (std::vector<std::string>{"A/2", "B/5", "N/6"}));

  devhost::store::Table* products = devhost::store::ActiveStore()->table(49);
  ASSERT_NE(products, nullptr);
  auto renumber = [](devhost::store::StoredRecord& record, std::uint16_t number) {
    unsigned char bytes[1024];
    record.CopyTo(bytes);
    std::memcpy(bytes + 1022, &number, sizeof number);
    record.Assign(bytes, sizeof bytes);
  };
  renumber(products->records[0], 1);    // B
  products->records[3].sub_number = 1;  // X moves to warehouse 1
  devhost::store::StoredRecord added = products->records[2];
  renumber(added, 4);
  products->records.push_back(added);  // a second A
  EXPECT_EQ(Scan(nullptr, 4, true, 1, symbol), (std::vector<std::string>{"B/1", "X/1", "A/2", "A/4", "N/6"}));
  EXPECT_TRUE(Scan(nullptr, 4, true, 2, symbol).empty());
  // Without a key: every product, by warehouse, then number.
  devhost::store::ActiveStore()->table(49)->records[1].sub_number = 0;
  EXPECT_EQ(Scan(nullptr, 4, false, 0, symbol), (std::vector<std::string>{"N/6", "B/1", "X/1", "A/2", "A/4"}));
}

// Each file lists its records in an order other than the expected one where order matters. For
// prices, P1 (customer 1, no warehouse, product 4) comes before P2 (customer 1, warehouse 1,
// product 1), so the warehouse outranks the product number and a missing one sorts first.
TEST_F(StoreScans, EveryIndexYieldsItsRecordsInItsDocumentedOrder) {
  Use({
      {"categories.txt",
       "[category]\nname = Child\ncode = 5.3\n[category]\nname = Top\ncode = 5\nid = 12\n"
       "[category]\nname = First\ncode = 1\nid = 3\n[category]\nname = Second child\ncode = 5.3\n"},
      {"size_chart.txt",
       "[feature]\nname = Kolor\nabbreviation = K\n[feature]\nname = Id3\nabbreviation = \"\\x03\"\n"},
      {"substitutes.txt",
       "[substitute]\nwarehouse = 1\nnumber = 23\nsubstitute_warehouse = 1\nsubstitute_number = 7\n"
       "[substitute]\nwarehouse = 0\nnumber = 50\nsubstitute_warehouse = 0\nsubstitute_number = 1\n"},
      {"promotions.txt",
       "[promotion]\nwarehouse = 1\nnumber = 2\nsymbol = B2\nfirst_day = 2024-05-01\n"
       "[promotion]\nwarehouse = 1\nnumber = 2\nsymbol = B1\nfirst_day = 2024-01-01\n"
       "[promotion]\nwarehouse = 0\nnumber = 9\nsymbol = A\n"},
      {"customers.txt",
       "[customer]\nnumber = 3\nsymbol = ZETA\n[customer]\nnumber = 1\nsymbol = ALFA\nkind = both\n"
       "[customer]\nnumber = 2\nsymbol = DOSTAWCA\nkind = supplier\n"},
      {"individual_prices.txt",
       "[price]\ncustomer_number = 2\nproduct_number = 1\nproduct_symbol = P3\n"
       "[price]\ncustomer_number = 1\nproduct_warehouse = 1\nproduct_number = 1\nproduct_symbol = P2\n"
       "[price]\ncustomer_number = 1\nproduct_number = 4\nproduct_symbol = P1\n"},
      {"extra_fields.txt",
       "[field]\nowner_number = 9\nowner_sub = 1\nname = c\n[field]\nowner_number = 9\nname = a\n"
       "[field]\nowner_number = 1\nowner_sub = 1\nname = b\n[field]\nowner_table = customer\nowner_number = 1\nname = "
       "k\n"},
  });
  // The offset is captured by value because the returned lambda outlives the parameter.
  auto text = [](std::size_t offset) { return [offset](const unsigned char* r) { return TextAt(r, offset); }; };
  struct Case {
    // Indexes 198 and 6 read the same customers but filter them: ALFA, of kind both, is in each,
    // DOSTAWCA only in 6, and ZETA, with no kind given, only in 198.
    int index;
    std::vector<std::string> expected;
    // Where the text to compare starts in that table's record.
    std::size_t text_offset;
  } cases[] = {
      {19, {"First", "Top", "Child", "Second child"}, 0},  // by code parts, then id, then name
      {845, {"Id3", "Kolor"}, 2},                          // by feature id
      {829, {"A", "B1", "B2"}, 123},                       // by warehouse, product, first day
      {198, {"ALFA", "ZETA"}, 2},                          // buyers by symbol
      {6, {"ALFA", "DOSTAWCA"}, 2},                        // suppliers by number
      {821, {"P1", "P2", "P3"}, 292},                      // by customer, warehouse, product
      {433, {"a", "b", "c"}, 8},                           // by owner sub-number, then number
      {431, {"k"}, 8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Scan(nullptr, c.index, false, 0, text(c.text_offset)), c.expected) << "index " << c.index;
  }
  auto pair = [](const unsigned char* r) {
    return std::to_string(At<std::int16_t>(r, 0)) + "/" + std::to_string(At<std::uint16_t>(r, 2));
  };
  // Warehouse 0 comes first although its product number, 50, is the larger one.
  EXPECT_EQ(Scan(nullptr, 869, false, 0, pair), (std::vector<std::string>{"0/50", "1/23"}));
  // With the table's own descriptor the scan reads the same.
  EXPECT_EQ(Scan(host::GetTable(35), 198, false, 0, text(2)), (std::vector<std::string>{"ALFA", "ZETA"}));
}

TEST_F(StoreScans, ScansThatDoNotStart) {
  Use({{"products.txt", kProducts}});
  auto nothing = [](const unsigned char*) { return std::string(); };
  // Starts as true, so the first check fails unless Scan really stores false.
  bool started = true;
  // A table without a store file.
  Scan(nullptr, 19, false, 0, nothing, &started);
  EXPECT_FALSE(started);
  // An index the host does not know.
  Scan(nullptr, 12345, false, 0, nothing, &started);
  EXPECT_FALSE(started);
  // The descriptor of another table.
  Scan(host::GetTable(35), 4, true, 1, nothing, &started);
  // Index 4 belongs to table 49, so the descriptor of table 35 does not fit it.
  EXPECT_FALSE(started);
  // A key from InitDictionaryIndexKey naming another kind of data file.
  host::HostCursor cursor;
  // Eight bytes are enough, as Scan checks that the host writes no more.
  unsigned char key[8];
  host::InitDictionaryIndexKey(1, key, "MMM", ".KAR", 103);
  EXPECT_EQ(host::OpenCursor(&cursor, nullptr, 4, key, 0, 0), 0);
  // A cursor whose open failed can still be asked for a record and yields 0.
  EXPECT_EQ(host::CursorNext(&cursor), 0);
  host::CursorClose(&cursor);
  host::DestroyCursor(&cursor);
}

// Two counts are at work: closing ends the open scan, while destroying ends the cursor itself. The
// same cursor variable can be opened again after it was destroyed.
TEST_F(StoreScans, CursorLife) {
  Use({{"products.txt", kProducts}});
  host::HostCursor cursor;
  unsigned char key[8];
  host::InitDictionaryIndexKey(1, key, "MMM", ".MGR", 103);
  ASSERT_EQ(host::OpenCursor(&cursor, nullptr, 4, key, 0, 0), 1);
  EXPECT_EQ(devhost::OpenScanCount(), 1u);
  EXPECT_EQ(host::CursorNext(&cursor), 1);
  EXPECT_EQ(host::CursorClose(&cursor), 1);
  EXPECT_EQ(devhost::OpenScanCount(), 0u);
  EXPECT_EQ(host::CursorNext(&cursor), 0) << "a closed scan yields nothing more";
  EXPECT_EQ(host::DestroyCursor(&cursor), 1);
  EXPECT_EQ(host::DestroyCursor(&cursor), 0) << "a cursor destroyed twice is left alone";
  EXPECT_EQ(host::CursorNext(&cursor), 0);

  // The scan keeps the store it started on, even when the store is replaced.
  ASSERT_EQ(host::OpenCursor(&cursor, nullptr, 4, key, 0, 0), 1);
  // Replaces the store with an empty one before the first record is read, so all four products of
  // warehouse 1 must come from the old store.
  Use({});
  int read = 0;
  while (host::CursorNext(&cursor) == 1) ++read;
  EXPECT_EQ(read, 4);
  host::CursorClose(&cursor);
  host::DestroyCursor(&cursor);
}

TEST_F(StoreScans, RecordBuffersOfAnotherSize) {
  // A buffer shorter than the record gets what fits; a longer one is zeroed
  // past the record.
  Use({{"substitutes.txt",
        "[substitute]\nwarehouse = 1\nnumber = 23\nsubstitute_warehouse = 1\nsubstitute_number = 7\n"}});
  // Stands in for host::TableDescriptor through a cast, so the field offsets must match it: number
  // at 0, record size at 6, record pointer at 8.
  struct Descriptor {
    std::int16_t number;
    std::uint8_t reserved0[4];
    std::int16_t record_size;
    unsigned char* record;
    std::uint8_t reserved1[200];
  } descriptor{};
  unsigned char buffer[120];
  std::memset(buffer, 0xAA, sizeof buffer);
  descriptor.number = 275;
  // Four bytes hold just the warehouse and the number, which is why the reader below looks no
  // further than offset 2.
  descriptor.record_size = 4;
  descriptor.record = buffer;
  auto* as_host = reinterpret_cast<host::TableDescriptor*>(&descriptor);
  auto number = [](const unsigned char* r) { return std::to_string(At<std::uint16_t>(r, 2)); };
  EXPECT_EQ(Scan(as_host, 869, false, 0, number), (std::vector<std::string>{"23"}));
  EXPECT_EQ(buffer[4], 0xAA) << "nothing written past the descriptor's record size";
  // Now bytes 0 to 109 belong to the record: the substitute number at offset 6 arrives, byte 109
  // is zeroed and byte 110 keeps its 0xAA.
  descriptor.record_size = 110;
  Scan(as_host, 869, false, 0, number);
  EXPECT_EQ(At<std::uint16_t>(buffer, 6), 7);
  EXPECT_EQ(buffer[109], 0);
  EXPECT_EQ(buffer[110], 0xAA);
}

// LoadRecord takes its key from the two global cells, number and sub-number, where the sub-number
// is the warehouse. Both must be set before each call.
TEST_F(StoreScans, LoadRecordByTheNumberCells) {
  Use({{"products.txt", kProducts}});
  unsigned char* buffer = host::RecordBufferOf(host::GetTable(49));
  *host::GetRecordNumberRef() = 5;
  *host::GetRecordSubNumberRef() = 1;
  ASSERT_EQ(host::LoadRecord(-1, 0), 1);
  EXPECT_EQ(TextAt(buffer, 123), "B");
  *host::GetRecordNumberRef() = 1;
  *host::GetRecordSubNumberRef() = 2;
  ASSERT_EQ(host::LoadRecord(-1, 0), 1);
  EXPECT_EQ(TextAt(buffer, 123), "OTHER");
  // Each pair misses for its own reason: product 5 is not in warehouse 2, number 0 is not found
  // although warehouse 1 has such a record, and 70000 does not fit in 16 bits.
  for (auto [number, sub] : {std::pair{5, 2}, {0, 1}, {70000, 1}}) {
    *host::GetRecordNumberRef() = number;
    *host::GetRecordSubNumberRef() = static_cast<std::int16_t>(sub);
    EXPECT_EQ(host::LoadRecord(-1, 0), 0) << number << "/" << sub;
  }
  EXPECT_EQ(TextAt(buffer, 123), "OTHER") << "a record not found leaves the buffer";
}

// The result is the record's position in the file, counted from 0 over all owners, or a negative
// value when nothing matches. The customer's foto is third and so gives 2.
TEST_F(StoreScans, ExtraFieldsByName) {
  Use({{"extra_fields.txt",
        "[field]\nowner_number = 7\nowner_sub = 1\nname = foto\ndata_type = grafika\nvalue = obrazki/a.jpg\n"
        "[field]\nowner_number = 7\nowner_sub = 1\nname = foto1\ndata_type = plik\nvalue = b.jpg\n"
        "[field]\nowner_table = customer\nowner_number = 7\nowner_sub = 1\nname = foto\nvalue = klient\n"
        "[field]\nowner_number = 7\nowner_sub = 1\nname = foto\nvalue = drugie.jpg\n"}});
  unsigned char record[2048];
  std::memset(record, 0xAA, sizeof record);
  EXPECT_EQ(host::GetExtraField(0, 7, 1, 433, "foto1", record, 0), 1);
  EXPECT_EQ(At<std::int16_t>(record, 6), 3);
  EXPECT_EQ(TextAt(record, 103), "b.jpg");
  EXPECT_EQ(host::GetExtraField(0, 7, 1, 431, "foto", record, 0), 2);
  EXPECT_EQ(TextAt(record, 103), "klient");
  EXPECT_EQ(host::GetExtraField(0, 7, 1, 433, "foto", record, 0), 0);
  EXPECT_EQ(TextAt(record, 103), "obrazki/a.jpg");
  // Each entry differs from a stored field in one respect: sub-number, owner number, letter case,
  // a shortened name, or 227, the table's number, in place of an owner index.
  struct Missing {
    int number, sub, table;
    const char* name;
  } missing[] = {
      {7, 0, 433, "foto"}, {8, 1, 433, "foto"}, {7, 1, 433, "Foto"}, {7, 1, 433, "fot"}, {7, 1, 227, "foto"}};
  for (const Missing& m : missing) {
    EXPECT_LT(host::GetExtraField(0, m.number, m.sub, m.table, m.name, record, 0), 0) << m.name << " " << m.number;
  }
  // A field the host adds later is found as well (the look-up is not stale).
  devhost::store::Table* fields = devhost::store::ActiveStore()->table(227);
  devhost::store::StoredRecord added = fields->records[0];
  std::vector<unsigned char> bytes(added.size());
  added.CopyTo(bytes.data());
  // Byte 0 is the low byte of the owner number, so on a little-endian machine this turns 7 into 8.
  bytes[0] = 8;  // owner number 8
  added.Assign(bytes.data(), bytes.size());
  fields->records.push_back(added);
  // The file gave positions 0 to 3, so the appended record is at 4.
  EXPECT_EQ(host::GetExtraField(0, 8, 1, 433, "foto", record, 0), 4);
  EXPECT_EQ(host::GetExtraField(0, 7, 1, 433, "foto", record, 0), 0) << "the first of a name wins";
}

// The array is indexed by group number in steps of 33 bytes: a 16-bit number, then the name from
// byte 2. Group 450 thus starts at 14850.
TEST_F(StoreScans, GroupNamesArray) {
  Use({{"groups.txt",
        "[group]\nnumber = 1\nname = Kawa\n[group]\nnumber = 450\nname = \"<&\\\">\"\n"
        "[group]\nnumber = 3\nname = \"   \"\n"}});
  EXPECT_EQ(host::PrepareGroupNames(-1, 0), 3);
  const char* entries = host::GetGroupNames();
  ASSERT_NE(entries, nullptr);
  EXPECT_EQ(At<std::int16_t>(reinterpret_cast<const unsigned char*>(entries), 33), 1);
  EXPECT_STREQ(entries + 33 + 2, "Kawa");
  EXPECT_EQ(entries[2 * 33 + 2], '\0') << "group 2 does not exist";
  // A name of blanks is kept as it is, unlike the empty name of a group that does not exist.
  EXPECT_STREQ(entries + 3 * 33 + 2, "   ");
  EXPECT_STREQ(entries + 450 * 33 + 2, "<&\">");

  Use({});
  // Preparing again must clear the names left from the first store, hence the walk over all 450
  // entries.
  host::PrepareGroupNames(-1, 0);
  entries = host::GetGroupNames();
  for (int group = 1; group <= 450; ++group) ASSERT_EQ(entries[group * 33 + 2], '\0') << group;
}

TEST_F(StoreScans, CategoryOrderAndCustomersByNumber) {
  Use({{"customers.txt", "[customer]\nnumber = 70000\nsymbol = KLI-070\nsurname = Nowak\n"}});
  // The zeroed records differ only in the code parts written below: a is 5 and b is 5.3, so the
  // parent sorts before its child.
  unsigned char a[235] = {}, b[235] = {};
  std::int16_t five = 5, three = 3;
  std::memcpy(a + 121, &five, 2);
  std::memcpy(b + 121, &five, 2);
  std::memcpy(b + 123, &three, 2);
  EXPECT_LT(host::CompareCategories(a, b), 0);
  EXPECT_GT(host::CompareCategories(b, a), 0);
  EXPECT_EQ(host::CompareCategories(a, a), 0);

  unsigned char customer[1536] = {};
  ASSERT_EQ(host::ReadCustomerByNumber(customer, -1, 70000, 1), 1);
  EXPECT_EQ(TextAt(customer, 2), "KLI-070");
  EXPECT_EQ(TextAt(customer, 194), "Nowak");
  // Marks the buffer to show that a failed look-up does not write to it.
  customer[2] = 'x';
  // 4464 is 70000 - 65536, the number that would match if only the low 16 bits were compared.
  EXPECT_EQ(host::ReadCustomerByNumber(customer, -1, 4464, 1), 0) << "all 32 bits of the number count";
  EXPECT_EQ(customer[2], 'x');
}

TEST_F(StoreScans, DictionaryTexts) {
  Use({{"dictionaries.txt", "[dictionary 151]\n2 = przelew 14 dni\n"}});
  std::int16_t key = 2, unknown = 9;
  EXPECT_STREQ(host::GetDictionaryText(nullptr, 0, &key, 151), "przelew 14 dni");
  char buffer[16];
  std::memset(buffer, 'x', sizeof buffer);
  // A size of 8 leaves room for seven characters and the NUL, so the text is cut to "przelew".
  // With a null buffer or a size of 0 the returned text is whole.
  EXPECT_EQ(host::GetDictionaryText(buffer, 8, &key, 151), buffer);
  EXPECT_STREQ(buffer, "przelew");
  EXPECT_STREQ(host::GetDictionaryText(buffer, 0, &key, 151), "przelew 14 dni");
  EXPECT_STREQ(host::GetDictionaryText(buffer, 16, &unknown, 151), "");
  // A dictionary that the store does not have gives an empty string, not null, just as an unknown
  // key does.
  EXPECT_STREQ(host::GetDictionaryText(nullptr, 0, &key, 83), "");
}

}  // namespace

// The look-ups' index answers as a map of first positions does, through its
// growth, for keys that share their ends, hold NUL bytes or are empty, and
// for keys too long to sit whole in a slot that share their beginnings;
// whether keys are filed by the whole key or by their first bytes alone.
TEST(KeyIndex, FindsTheFirstPositionOfEveryKeyAndNothingElse) {
  for (std::size_t home_bytes : {devhost::store::KeyIndex::kWholeKey, std::size_t{2}, std::size_t{40}}) {
    devhost::store::KeyIndex index;
    std::map<std::string, std::size_t> first;
    index.Reset(4, home_bytes);
    for (std::size_t i = 0; i < 5000; ++i) {
      std::string key = "k" + std::to_string(i % 3000);
      if (i % 7 == 0) key += std::string("\0x", 2);
      if (i % 5 == 0) key = "a beginning longer than a slot " + key;
      if (i == 4999) key.clear();
      index.Add(key, i);
      first.try_emplace(key, i);
    }
    for (const auto& [key, position] : first) {
      ASSERT_EQ(index.Find(key), static_cast<std::int64_t>(position)) << key << " " << home_bytes;
    }
    for (const std::string& absent :
         {std::string("k3000"), std::string("k7\0", 3), std::string("x"), std::string("k"),
          std::string("a beginning longer than a slot k1"), std::string("a beginning longer than a slot ")}) {
      EXPECT_EQ(index.Find(absent), -1) << absent << " " << home_bytes;
    }
    index.Reset(0);
    EXPECT_EQ(index.Find("k1"), -1);
  }
}
