// The demo store and the generated catalogues: they load, write back to the
// same records, and give the scans the plug-in runs what the demo promises.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "devhost/core/installation.h"
#include "devhost/core/store/demo_store.h"
#include "devhost/core/store/indexes.h"
#include "devhost/core/store/store.h"
#include "scratch_installation.h"

namespace {

using devhost::store::Store;

class StoreDemo : public shoplink::testing::ScratchInstallation {};

// ASSERT macros cannot be used in a function that returns a value, so a failed load is recorded
// here and a null pointer goes back. Callers have to ASSERT on the result before they use it.
std::unique_ptr<Store> LoadHere() {
  std::string error;
  std::unique_ptr<Store> store = Store::Load("store", &error);
  EXPECT_TRUE(store) << error;
  return store;
}

// Counts the records that an index gives for one warehouse's data file. The largest size_t stands
// for a refused selection, which keeps a warehouse without data apart from one that has data but
// no records, where the answer is 0.
std::size_t Yield(const Store& store, int index, int warehouse) {
  devhost::store::IndexKey key;
  key.kind = devhost::store::KeyKind::kDataFile;
  key.file = devhost::store::DataFile::kWarehouse;
  key.value = warehouse;
  std::vector<std::size_t> positions;
  if (!devhost::store::SelectRecords(store, index, key, &positions)) return static_cast<std::size_t>(-1);
  return positions.size();
}

TEST_F(StoreDemo, TheDemoStoreLoadsAndHoldsWhatItPromises) {
  std::string error;
  ASSERT_TRUE(devhost::CreateDemoInstallation(folder_.string(), &error)) << error;
  auto store = LoadHere();
  ASSERT_TRUE(store);
  EXPECT_EQ(Yield(*store, 4, 0), 11u);
  EXPECT_EQ(Yield(*store, 4, 1), 3u);
  EXPECT_EQ(Yield(*store, 4, 3), 2u);
  EXPECT_EQ(Yield(*store, 4, 5), 0u) << "a warehouse set up without products";
  EXPECT_EQ(Yield(*store, 4, 2), static_cast<std::size_t>(-1)) << "a warehouse without data";

  int without_stock = 0, hidden = 0;
  for (const auto& record : store->table(49)->records) {
    // A comparison adds 0 or 1, so both sums are counts of records. Stock is a fixed-point number,
    // but its sign can be tested without converting it.
    without_stock += record.Get<std::int32_t>(175) <= 0;
    hidden += (record.Get<std::uint32_t>(562) & 0x40) != 0;
  }
  EXPECT_GE(without_stock, 3);
  EXPECT_EQ(hidden, 1);

  // Photos named by additional fields are on disk, but for the one that
  // shows a missing file.
  for (const auto& record : store->table(227)->records) {
    // Records of types other than 3 and 4 are passed over, because their value at offset 103 is
    // not checked as a file path here.
    std::int16_t type = record.Get<std::int16_t>(6);
    if (type != 3 && type != 4) continue;
    // The record's size serves as a width that cannot be reached from offset 103; the text ends at
    // its NUL or at the record's end.
    std::string path = record.Text(103, record.size());
    // The comparison works both ways: the path brak-pliku.jpg must be absent, and any other path
    // met here must be on disk.
    EXPECT_EQ(Exists(path), path != "obrazki/brak-pliku.jpg") << path;
  }
  EXPECT_TRUE(Exists("obrazki/ZES_1.jpg"));
  EXPECT_TRUE(Exists("opisy/KAW-001.txt"));
  EXPECT_TRUE(Exists("store/cards/MMM0000001.KAR"));
  EXPECT_NE(ReadFile("local/sklepObr.ini").find("KatalogObrazkow=obrazki/"), std::string::npos);

  // The address whose street starts at column 25.
  for (const auto& record : store->table(35)->records) {
    if (record.Get<std::int32_t>(1532) != 1003) continue;
    std::string address = record.Text(120, record.size());
    // Column 25 is counted in host code page bytes, one for each character, and 0x92 is the letter
    // ł. An address shorter than 25 bytes would make substr throw.
    EXPECT_EQ(address.substr(25), "D\x92ugi Targ 5");
  }
  // Numeric keys are handed over by address as 16-bit integers, while dictionary 123 takes the
  // text of the unit itself.
  std::int16_t category = 11, group = 40, payment = 2;
  EXPECT_TRUE(store->DictionaryText(103, &category));
  EXPECT_TRUE(store->DictionaryText(127, &group));
  EXPECT_TRUE(store->DictionaryText(151, &payment));
  EXPECT_TRUE(store->DictionaryText(123, "kg"));
}

TEST_F(StoreDemo, EveryTableOfTheDemoWritesBackToTheSameRecords) {
  std::string error;
  ASSERT_TRUE(devhost::CreateDemoInstallation(folder_.string(), &error)) << error;
  auto store = LoadHere();
  ASSERT_TRUE(store);
  for (const devhost::store::TableLayout& layout : devhost::store::TableLayouts()) {
    const devhost::store::Table* table = store->table(layout.number);
    // The table is saved over the file it came from, so later rounds load a store whose earlier
    // tables have already been rewritten. The records in memory stay the reference for the
    // comparison.
    ASSERT_TRUE(store->SaveTable(layout.number, &error)) << error;
    auto again = LoadHere();
    ASSERT_TRUE(again) << layout.file;
    const devhost::store::Table* saved = again->table(layout.number);
    // The sizes must agree before the loop uses one index for both tables.
    ASSERT_EQ(saved->records.size(), table->records.size()) << layout.file;
    for (std::size_t i = 0; i < table->records.size(); ++i) {
      EXPECT_TRUE(saved->records[i].SameBytes(table->records[i])) << layout.file << " record " << i;
      // The sub-number is kept beside the record's bytes, so SameBytes does not cover it.
      EXPECT_EQ(saved->records[i].sub_number, table->records[i].sub_number) << layout.file << " record " << i;
    }
  }
}

TEST_F(StoreDemo, SavingARecordWritesItsTableBack) {
  std::string error;
  ASSERT_TRUE(devhost::CreateDemoInstallation(folder_.string(), &error)) << error;
  auto store = LoadHere();
  ASSERT_TRUE(store);
  std::vector<unsigned char> edited(1024);
  // The whole record is copied first so that the stock at offset 175 is the one field that
  // changes.
  store->table(49)->records[0].CopyTo(edited.data());
  std::int32_t stock = 99500;
  std::memcpy(edited.data() + 175, &stock, sizeof stock);
  ASSERT_TRUE(store->SaveRecord(49, 0, edited.data(), 0, &error)) << error;
  std::vector<unsigned char> added(1024, 0);
  // Five bytes are the four letters and their NUL.
  std::memcpy(added.data() + 123, "NOWY", 5);
  // A position equal to the number of records appends, and the fourth argument becomes the new
  // record's sub-number. The last check of this test goes one past that position and is refused.
  ASSERT_TRUE(store->SaveRecord(49, store->table(49)->records.size(), added.data(), 3, &error)) << error;

  auto again = LoadHere();
  ASSERT_TRUE(again);
  EXPECT_EQ(again->table(49)->records[0].Get<std::int32_t>(175), 99500);
  // The stock of 99500 thousandths is written in natural units, as 99.5.
  EXPECT_NE(ReadFile("store/products.txt").find("stock = 99.5\n"), std::string::npos);
  const auto& last = again->table(49)->records.back();
  EXPECT_EQ(last.Text(123, 17), "NOWY");
  EXPECT_EQ(last.sub_number, 3);
  EXPECT_FALSE(store->SaveRecord(49, store->table(49)->records.size() + 1, added.data(), 0, &error));
}

TEST_F(StoreDemo, AGeneratedCatalogueHasEveryProductOnceInItsWarehouse) {
  std::string error;
  devhost::store::CatalogueOptions options;
  options.products = 2500;
  options.warehouses = 3;
  ASSERT_TRUE(devhost::store::GenerateCatalogue(folder_.string(), options, &error)) << error;
  std::string first = ReadFile("store/products.txt");
  auto store = LoadHere();
  ASSERT_TRUE(store);
  EXPECT_EQ(store->table(49)->records.size(), 2500u);
  EXPECT_EQ(Yield(*store, 4, 0) + Yield(*store, 4, 1) + Yield(*store, 4, 2), 2500u);
  // 2500 products do not divide evenly by three: 834 go to warehouse 0 and the other two share
  // 1666.
  EXPECT_EQ(Yield(*store, 4, 0), 834u);
  std::set<std::string> symbols;
  for (const auto& record : store->table(49)->records) {
    symbols.insert(record.Text(123, 17));
  }
  // The set drops duplicates, so a size equal to the number of records means that no symbol
  // repeats.
  EXPECT_EQ(symbols.size(), 2500u);
  EXPECT_EQ(store->table(227)->records.size(), 250u);

  ASSERT_TRUE(devhost::store::GenerateCatalogue(folder_.string(), options, &error)) << error;
  EXPECT_EQ(ReadFile("store/products.txt"), first) << "the same options give the same files";
  options.warehouses = 1;
  // The product number is a 16-bit field that ends at 65535, so a single warehouse cannot number
  // 65536 products.
  options.products = 65536;
  EXPECT_FALSE(devhost::store::GenerateCatalogue(folder_.string(), options, &error));
}

#ifdef DEVHOST_PATH
// The shell redirection joins standard error to the output, so messages from either stream can be
// searched. The pipe is read to its end before pclose, which waits for the program. Its status is
// a wait status and not the plain exit code, so the tests compare it with 0 and nothing else.
std::string RunDevhost(const std::string& arguments, int* status) {
  std::string command = std::string(DEVHOST_PATH) + " " + arguments + " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  std::string output;
  char chunk[512];
  while (std::fgets(chunk, sizeof chunk, pipe)) output += chunk;
  *status = pclose(pipe);
  return output;
}

TEST_F(StoreDemo, TheCommandLineCreatesACatalogueAndReportsABrokenStore) {
  int status = 0;
  std::string output = RunDevhost("create-catalogue shop --products 40 --warehouses 2", &status);
  EXPECT_EQ(status, 0) << output;
  // The output string is reused to receive the loader's error, which the next line prints if the
  // load fails.
  auto store = Store::Load("shop/store", &output);
  ASSERT_TRUE(store) << output;
  EXPECT_EQ(store->table(49)->records.size(), 40u);
  EXPECT_TRUE(Exists("shop/EWIKLO.INI"));

  // Leaving out --products must give the usage text and a failing status.
  output = RunDevhost("create-catalogue shop --warehouses 2", &status);
  EXPECT_NE(status, 0);
  EXPECT_NE(output.find("usage: devhost create-catalogue DIR --products N"), std::string::npos) << output;

  WriteFile("shop/store/products.txt", "[product]\nsymbol = KAW-001\nname = " + std::string(130, 'x') + "\n");
  output = RunDevhost("--root shop bind", &status);
  EXPECT_NE(status, 0);
  EXPECT_NE(output.find("products.txt:3: products (table 49), record \"KAW-001\" (line 1): field \"name\": "
                        "130 characters do not fit: the field holds at most 120"),
            std::string::npos)
      << output;
}
#endif

}  // namespace
