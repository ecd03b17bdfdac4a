// The sales documents in the store (tables 44 and 45), their scan over index
// 801, and a table hook raised with the host's argument layout.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "devhost/core/store/store.h"
#include "devhost/core/table_events.h"
#include "devhost/core/tables.h"
#include "frame/host_api.h"
#include "workflows/hook_arguments.h"
#include "workflows/sales_records.h"

namespace {

namespace host = shoplink::host;
namespace wf = shoplink::workflows;
using devhost::store::Store;

// Copies the value out instead of casting the pointer, because the records are packed and offsets
// such as 175 and 1457 are not aligned for a 32-bit read. The caller keeps offset plus the size of
// T within the record.
template <typename T>
T At(const unsigned char* bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes + offset, sizeof value);
  return value;
}

// The record's bytes, as the host's buffer would hold them.
std::vector<unsigned char> Whole(const devhost::store::StoredRecord& record) {
  std::vector<unsigned char> bytes(record.size());
  record.CopyTo(bytes.data());
  return bytes;
}

// The worked example of docs/store.md, and two more documents out of order.
constexpr const char* kDocuments = R"(
[document]
number = 2
document = ZK 2/2024
order_id = 1025
customer_number = 1005
remarks = Proszę o szybką wysyłkę & fakturę
status_pending = 1
ready_flag = 1
[document]
number = 7
order_id = 1030
[document]
number = 1
document = FV 1/2024
)";

constexpr const char* kItems = R"(
[item]
document = 2
warehouse = 1
product_number = 43
symbol = KAW-003
quantity = 1
)";

std::shared_ptr<Store> Load() {
  std::string error;
  auto store = Store::FromTexts({{"sales_documents.txt", kDocuments}, {"sales_items.txt", kItems}}, "store", &error);
  // An ASSERT cannot stand in a function that returns a value, so a failed load is reported here
  // and the caller has to test the pointer itself.
  EXPECT_TRUE(store) << error;
  return store;
}

TEST(SalesStore, TheWorkedExamplePacksAtThePlugInsOffsets) {
  auto store = Load();
  ASSERT_TRUE(store);
  // Records keep the order of the store text: records[0] is document 2, the first block, and not
  // document 1.
  const std::vector<unsigned char> header_bytes = Whole(store->table(44)->records[0]);
  const unsigned char* header = header_bytes.data();
  ASSERT_EQ(header_bytes.size(), wf::kSalesRecordSize);
  EXPECT_STREQ(reinterpret_cast<const char*>(header + offsetof(wf::SalesTableLayout, order_id)), "1025");
  // The letter ę takes a single byte, 0x91, in host text, so eight bytes reach as far as the o.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(header + offsetof(wf::SalesTableLayout, remarks)), 8),
            "Prosz\x91 o");
  EXPECT_EQ(header[offsetof(wf::SalesTableLayout, status_pending)], 1);
  EXPECT_EQ(At<std::int16_t>(header, offsetof(wf::SalesTableLayout, ready_flag)), 1);
  EXPECT_EQ(At<std::int32_t>(header, offsetof(wf::SalesTableLayout, customer_number)), 1005);
  EXPECT_EQ(At<std::int32_t>(header, 1457), 2);

  const std::vector<unsigned char> item_bytes = Whole(store->table(45)->records[0]);
  const unsigned char* item = item_bytes.data();
  ASSERT_EQ(item_bytes.size(), wf::kSalesDocRecordSize);
  EXPECT_STREQ(reinterpret_cast<const char*>(item + offsetof(wf::SalesDocTableLayout, symbol)), "KAW-003");
  EXPECT_EQ(At<std::int16_t>(item, offsetof(wf::SalesDocTableLayout, warehouse)), 1);
  EXPECT_EQ(At<std::uint16_t>(item, offsetof(wf::SalesDocTableLayout, product_number)), 43);
  // The quantity of 1 is stored in thousandths. The 2 checked next is the number of the document
  // the item belongs to.
  EXPECT_EQ(At<std::int32_t>(item, 175), 1000);
  EXPECT_EQ(At<std::int32_t>(item, 471), 2);
}

TEST(SalesStore, Index801YieldsEveryDocumentInNumberOrderIntoTheTablesBuffer) {
  devhost::store::SetActiveStore(Load());
  host::TableDescriptor* sales = host::GetTable(44);
  ASSERT_NE(sales, nullptr);
  host::SetTableMode(sales, 255);
  std::int32_t variable = 0;
  unsigned char key[16] = {};
  host::HostCursor cursor{};
  host::InitIndexKey(801, &variable, key, 0);
  ASSERT_NE(host::OpenCursor(&cursor, nullptr, 801, key, 0, 0), 0);
  std::vector<std::string> seen;
  while (host::CursorNext(&cursor) == 1) {
    // Each step leaves its row in the table's own buffer, which the next step reuses, so the
    // order_id at offset 2 is copied into a string at once.
    seen.push_back(reinterpret_cast<const char*>(host::RecordBufferOf(sales) + 2));
  }
  host::CursorClose(&cursor);
  host::DestroyCursor(&cursor);
  // Documents 1, 2 and 7, although the text lists them as 2, 7, 1. Document 1 has no order_id and
  // gives the empty entry.
  EXPECT_EQ(seen, (std::vector<std::string>{"", "1025", "1030"}));
}

// A hook standing in for the plug-in's: reads the arguments as the plug-in
// does and passes the call on to the host's own hook.
std::vector<std::string> seen_rows;
std::int32_t seen_count = -1;
// Where ReadingHook passes its call on; it has to point to a hook before a call is raised.
devhost::TableHook previous = nullptr;

// Hands the eleven arguments on unchanged and adds 10 to the answer, so a result of 10 proves that
// this hook ran and that the one behind it returned 0. a6 tells the two layouts apart: when it is
// set, a4 and a6 lead to the current list row; otherwise a4 is an array of item records and a3
// gives their count.
std::int32_t SHOPLINK_HOSTCALL ReadingHook(devhost::HookArgument a1, devhost::HookArgument a2, devhost::HookArgument a3,
                                           devhost::HookArgument a4, devhost::HookArgument a5, devhost::HookArgument a6,
                                           devhost::HookArgument a7, devhost::HookArgument a8, devhost::HookArgument a9,
                                           devhost::HookArgument a10, devhost::HookArgument a11) {
  seen_count = wf::ItemCount(a3);
  // Not a plain zero-based index: the first row, current 0 in the test below, also arrives with a6
  // set.
  if (a6 != 0) {
    seen_rows.emplace_back(reinterpret_cast<const char*>(wf::CurrentListRow(a4, a6) + 2));
  } else {
    for (std::int32_t i = 0; i < seen_count; ++i) {
      seen_rows.emplace_back(reinterpret_cast<const char*>(wf::RecordArray(a4)[i] + 123));
    }
  }
  return previous(a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11) + 10;
}

TEST(TableHookCall, TheHookFindsTheCurrentRowAndTheItemsAndItsCallIsPassedOn) {
  devhost::HostHookCalls().clear();
  seen_rows.clear();
  unsigned char rows[3][1469] = {};
  std::memcpy(rows[0] + 2, "A", 2);
  std::memcpy(rows[1] + 2, "B", 2);
  std::memcpy(rows[2] + 2, "C", 2);

  devhost::TableDescriptor* sales = devhost::FindTable(44);
  devhost::TableDescriptor* items = devhost::FindTable(45);
  // Saved before the hook is replaced; the other way round, ReadingHook would pass the call to
  // itself without end.
  previous = sales->hook;
  sales->hook = &ReadingHook;
  items->hook = &ReadingHook;

  for (std::size_t current : {0u, 2u}) {
    devhost::TableHookCall call(44, 231, 801);
    call.SetListRows({rows[0], rows[1], rows[2]}, current);
    EXPECT_EQ(call.Raise(), 10);
  }
  EXPECT_EQ(seen_rows, (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(seen_count, 0);

  seen_rows.clear();
  // The next call is on table 45, so it has to be passed on to that table's own hook.
  previous = devhost::HostOwnHook(45);
  unsigned char item_records[2][515] = {};
  std::memcpy(item_records[0] + 123, "X", 2);
  std::memcpy(item_records[1] + 123, "Y", 2);
  devhost::TableHookCall item_call(45, 2002, 802);
  item_call.SetItems({item_records[0], item_records[1]});
  item_call.Raise();
  EXPECT_EQ(seen_count, 2);
  EXPECT_EQ(seen_rows, (std::vector<std::string>{"X", "Y"}));

  // Put back so that later calls on these tables do not go through ReadingHook.
  sales->hook = devhost::HostOwnHook(44);
  items->hook = devhost::HostOwnHook(45);

  // Two list calls and one item call since the clearing at the start.
  ASSERT_EQ(devhost::HostHookCalls().size(), 3u);
  const devhost::HookCall& passed = devhost::HostHookCalls().back();
  EXPECT_EQ(passed.table, 45);
  EXPECT_EQ(passed.arguments, item_call.arguments()) << "the same eleven arguments reached the host's hook";
  // The fifth argument is the descriptor of the table the hook was raised for.
  EXPECT_EQ(passed.arguments[4], reinterpret_cast<devhost::HookArgument>(items));
}

}  // namespace

namespace {

TEST(StoreRows, OnlyChangedAndAddedRowsAreSavedBack) {
  auto folder = std::filesystem::temp_directory_path() / ("sales_rows_" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  { std::ofstream(folder / "sales_documents.txt") << kDocuments; }
  std::string error;
  std::shared_ptr<Store> store = Store::Load(folder.string(), &error);
  ASSERT_TRUE(store) << error;
  devhost::StoreRows rows(store, 44);
  unsigned char* first = rows.Take(0);
  // Row 1 is taken but left alone, which shows that taking a row does not count as a change.
  rows.Take(1);
  EXPECT_FALSE(rows.Changed());
  // Ten bytes: nine letters and the terminating zero.
  std::memcpy(first + 2, "Anulowane", 10);
  unsigned char* added = rows.Add();
  std::memcpy(added + 2, "NEW", 4);
  ASSERT_TRUE(rows.Save(&error)) << error;

  // Loaded from the folder again, so the checks see what was saved to disk and not the rows in
  // memory. Three documents and the added one make 4, with the new one last.
  std::shared_ptr<Store> again = Store::Load(folder.string(), &error);
  ASSERT_TRUE(again) << error;
  ASSERT_EQ(again->table(44)->records.size(), 4u);
  EXPECT_EQ(again->table(44)->records[0].Text(2, 17), "Anulowane");
  EXPECT_EQ(again->table(44)->records[1].Text(2, 17), "1030");
  EXPECT_EQ(again->table(44)->records[3].Text(2, 17), "NEW");
  std::filesystem::remove_all(folder);
}

}  // namespace
