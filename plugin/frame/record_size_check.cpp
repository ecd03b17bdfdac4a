/*
 * Collects record size mismatches in a linked list whose entries live in a fixed static array, so
 * nothing is allocated and entry pointers stay valid. CheckRecordSizes feeds the list from its
 * table of expected sizes, and other callers can add to it directly. The count is taken from the
 * list itself and then kept.
 */
#include "frame/record_size_check.h"

#include <array>
#include <iterator>
#include <optional>

#include "frame/host_api.h"

namespace shoplink::frame {
namespace {

struct ComparedTable {
  int table;
  const char* printed_name;
  std::uint32_t expected_size;
};

// The tables compared, in the order compared.
constexpr ComparedTable kComparedTables[] = {
    {35, "k4", 1536},          {49, "k9", 1024},     {261, "rozmiarowka", 2021}, {275, "Zamienniki", 108},
    {51, "k11", 435},          {44, "Tspr", 1469},   {45, "Tspr_dok", 515},      {46, "Tspr_kor", 949},
    {47, "Tspr_kor_dok", 256}, {99, "P_zwrot", 675}, {41, "p_zwrot_dok", 397},   {52, "Tzak", 901},
    {53, "Tzak_dok", 626},     {48, "w3", 216},      {59, "d_dek", 2750},
};

// Every table is listed at most once, so the list never holds more entries
// than there are tables the plug-in knows.
std::array<RecordSizeEntry, std::size(kComparedTables)> storage;
std::size_t used = 0;
RecordSizeEntry* head = nullptr;
RecordSizeEntry* tail = nullptr;

std::optional<int> kept_count;

}  // namespace

const RecordSizeEntry* RecordSizeList() { return head; }

// The first report for a table wins: a later one with other sizes changes nothing.
void ListRecordSizeMismatch(int table, std::uint32_t expected, std::int32_t found, const char* printed_name) {
  for (const RecordSizeEntry* entry = head; entry != nullptr; entry = entry->next) {
    if (entry->table == table) return;
  }
  if (used == storage.size()) return;
  RecordSizeEntry* entry = &storage[used++];
  *entry = {expected, found, printed_name, table, nullptr};
  // An empty list has no tail, so the first entry becomes the head as well.
  if (tail != nullptr)
    tail->next = entry;
  else
    head = entry;
  tail = entry;
}

int CheckRecordSizes() {
  if (kept_count) return *kept_count;
  for (const ComparedTable& compared : kComparedTables) {
    host::TableDescriptor* descriptor = host::GetTable(compared.table);
    // A missing table counts as size 0, which differs from every expected size here and is
    // therefore listed.
    std::int32_t found = descriptor != nullptr ? host::RecordSizeOf(descriptor) : 0;
    if (found != static_cast<std::int32_t>(compared.expected_size)) {
      ListRecordSizeMismatch(compared.table, compared.expected_size, found, compared.printed_name);
    }
  }
  int count = 0;
  // Counts the whole list, so mismatches added before the first check are included; those added
  // afterwards do not change the kept number.
  for (const RecordSizeEntry* entry = head; entry != nullptr; entry = entry->next) ++count;
  kept_count = count;
  return count;
}

}  // namespace shoplink::frame
