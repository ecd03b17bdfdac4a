// Scans and record look-ups over the store (store/indexes.h gives the
// indexes and their orders).
//
// InitIndexKey (index, key pointer or 0, key buffer, 0): prepares a key of
//   8 bytes in the key buffer; with a key pointer the key value is the 32-bit
//   integer it points to. Returns 1.
// InitDictionaryIndexKey (n, key buffer, prefix, extension, dictionary):
//   prepares a key naming data file n of that extension (".MGR": warehouse
//   n). Returns 1.
// OpenCursor (cursor, descriptor or null, index, key buffer, 0, 0): starts a
//   scan and returns 1, or returns 0 when it does not start (an unknown
//   index, a descriptor of another table, a table without its store file, a
//   warehouse without data). A null descriptor lets the index choose its
//   table. The scan takes the records that match when it starts; the cursor
//   points to the host's state on the heap, also when the scan did not start
//   (so that CursorClose and DestroyCursor may always follow).
// CursorNext (cursor): copies the next record into the table's record buffer
//   (the descriptor given to OpenCursor, else the table's own) and returns 1;
//   0 at the end, after CursorClose, and for a cursor the host did not make.
// CursorClose (cursor): ends the scan. DestroyCursor (cursor): frees the
//   host's state. Both return 1, or 0 for a cursor the host does not know
//   (never made, or destroyed already), which they leave alone.
// GetRecordNumberRef / GetRecordSubNumberRef: the host's cells for a record
//   number (32-bit) and sub-number (16-bit). LoadRecord (-1, 0): loads the
//   product whose number and warehouse are in the cells into the product
//   table's record buffer; 1 when found, else 0.
// GetExtraField (0, number, sub-number, owner table, name, record, 0): copies
//   the owner's first additional field of that name (compared byte for byte)
//   into `record` (2048 bytes, the size of table 227's records) and returns
//   its position in the table (0 or more); -1 when there is none.
// PrepareGroupNames (-1, 0): builds the group name array and returns the
//   number of groups. GetGroupNames (): the array: 33-byte entries indexed by
//   group number (at least 451, so that 1 to 450 are always there): the
//   number (16-bit) at 0, the name (at most 30 characters) at 2; an entry
//   without a group is all zeros.
// CompareCategories (a, b): the host's order of category records: by the
//   five code parts, then the id, then the name.
// ReadCustomerByNumber (record, -1, number, 1): copies the customer whose
//   number (offset 1532) is `number` into `record` (1536 bytes); 1 when
//   found, else 0 with the record untouched.
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devhost/core/operations.h"
#include "devhost/core/scans.h"
#include "devhost/core/store/indexes.h"
#include "devhost/core/store/store.h"
#include "devhost/core/tables.h"

namespace devhost {

class CursorState {
 public:
  std::shared_ptr<store::Store> store;
  int table = 0;
  const store::Table* records = nullptr;  // the store's table, once started
  TableDescriptor* descriptor = nullptr;
  std::vector<std::size_t> positions;
  std::size_t next = 0;
  bool started = false;
  bool closed = false;
};

namespace {

std::set<CursorState*>& LiveCursors() {
  static std::set<CursorState*> cursors;
  return cursors;
}

// The cursor last found live: a scan asks for it once a record.
CursorState* g_last_live = nullptr;

[[gnu::noinline]] CursorState* LookUpState(CursorState* state) {
  if (LiveCursors().count(state) == 0) return nullptr;
  g_last_live = state;
  return state;
}

inline CursorState* StateOf(Cursor* cursor) {
  if (!cursor) return nullptr;
  CursorState* state = nullptr;
  std::memcpy(&state, cursor, sizeof state);
  if (state != nullptr && state == g_last_live) return state;
  return LookUpState(state);
}

// The store's tables the host did not know yet get their descriptors too.
const bool kStoreTablesDefined = [] {
  for (const store::TableLayout& layout : store::TableLayouts()) {
    bool known = false;
    for (const TableDefinition& definition : TableDefinitions()) known = known || definition.number == layout.number;
    if (!known) DefineTable(layout.number, layout.record_size, layout.file);
  }
  return true;
}();

i32 g_record_number = 0;
i16 g_record_sub_number = 0;

// Copies a stored record into a descriptor's buffer: as much as the buffer
// holds, the rest of the buffer zero.
void CopyToBuffer(TableDescriptor* descriptor, const store::StoredRecord& record) {
  if (!descriptor || !descriptor->record || descriptor->record_size <= 0) return;
  std::size_t size = static_cast<std::size_t>(descriptor->record_size);
  if (record.size() > size) {
    record.Read(0, descriptor->record, size);
    return;
  }
  record.CopyTo(descriptor->record);
  if (size > record.size()) std::memset(descriptor->record + record.size(), 0, size - record.size());
}

// The keys of the look-ups by number: the bytes of the values compared.
template <typename T>
void Append(std::string* key, T value) {
  key->append(reinterpret_cast<const char*>(&value), sizeof value);
}

std::string ProductKeyOf(std::uint16_t number, i16 warehouse) {
  std::string key;
  Append(&key, number);
  Append(&key, warehouse);
  return key;
}

std::string ProductLookupKey(const store::StoredRecord& record) {
  return ProductKeyOf(record.Get<std::uint16_t>(store::offsets::kProductNumber), record.sub_number);
}

// An additional field's name is compared up to its NUL, at most as wide as
// its place in the record.
constexpr std::size_t kExtraNameWidth = store::offsets::kExtraOwnerTable - store::offsets::kExtraName;

// The owner's part of an additional field's key: an owner's fields are
// asked for one after another, and filed side by side.
constexpr std::size_t kExtraOwnerKeyBytes = sizeof(i32) + 2 * sizeof(i16);

// An additional field's key, written to `key` (room for the longest);
// returns its length. On the stack: it is made for every look-up.
constexpr std::size_t kExtraKeyRoom = kExtraOwnerKeyBytes + kExtraNameWidth;
std::size_t ExtraFieldKeyOf(i32 owner_number, i16 owner_sub, i16 owner_table, const char* name, char* key) {
  std::memcpy(key, &owner_number, sizeof owner_number);
  std::memcpy(key + sizeof owner_number, &owner_sub, sizeof owner_sub);
  std::memcpy(key + sizeof owner_number + sizeof owner_sub, &owner_table, sizeof owner_table);
  const std::size_t name_length = strnlen(name, kExtraNameWidth);
  std::memcpy(key + kExtraOwnerKeyBytes, name, name_length);
  return kExtraOwnerKeyBytes + name_length;
}

// The fields of the key lie at the record's start: read in one go.
constexpr std::size_t kExtraKeyFieldsEnd = store::offsets::kExtraOwnerTable + sizeof(i16);

template <typename T>
T At(const unsigned char* bytes, std::size_t offset) {
  T value;
  std::memcpy(&value, bytes + offset, sizeof value);
  return value;
}

std::string ExtraFieldLookupKey(const store::StoredRecord& record) {
  unsigned char fields[kExtraKeyFieldsEnd + 1] = {};
  record.Read(0, fields, std::min(kExtraKeyFieldsEnd, record.size()));
  // The name ends at its NUL or its width (strnlen in ExtraFieldKeyOf).
  const char* name = reinterpret_cast<const char*>(fields + store::offsets::kExtraName);
  char key[kExtraKeyRoom];
  const std::size_t length = ExtraFieldKeyOf(At<i32>(fields, store::offsets::kExtraOwnerNumber),
                                             At<i16>(fields, store::offsets::kExtraOwnerSub),
                                             At<i16>(fields, store::offsets::kExtraOwnerTable), name, key);
  return std::string(key, length);
}

std::string CustomerLookupKey(const store::StoredRecord& record) {
  std::string key(sizeof(i32), '\0');
  record.Read(store::offsets::kCustomerNumber, key.data(), key.size());
  return key;
}

std::vector<char>& GroupArray() {
  static std::vector<char> entries;
  return entries;
}

constexpr std::size_t kGroupEntrySize = 33;
constexpr std::size_t kGroupEntriesAtLeast = 451;

int BuildGroupArray() {
  const std::vector<store::Group>& groups = store::ActiveStore()->groups();
  std::size_t count = kGroupEntriesAtLeast;
  for (const store::Group& group : groups) count = std::max(count, static_cast<std::size_t>(group.number) + 1);
  std::vector<char>& entries = GroupArray();
  entries.assign(count * kGroupEntrySize, 0);
  for (const store::Group& group : groups) {
    char* entry = entries.data() + group.number * kGroupEntrySize;
    i16 number = static_cast<i16>(group.number);
    std::memcpy(entry, &number, sizeof number);
    std::memcpy(entry + 2, group.name.data(), std::min(group.name.size(), kGroupEntrySize - 3));
  }
  return static_cast<int>(groups.size());
}

}  // namespace

std::size_t LiveCursorCount() { return LiveCursors().size(); }

std::size_t OpenScanCount() {
  std::size_t open = 0;
  for (const CursorState* state : LiveCursors()) open += state->closed ? 0 : 1;
  return open;
}

int RecordNumberCell() { return g_record_number; }
int RecordSubNumberCell() { return g_record_sub_number; }

void SetRecordCells(int number, int sub_number) {
  g_record_number = number;
  g_record_sub_number = static_cast<i16>(sub_number);
}

}  // namespace devhost

using devhost::CursorState;

DEVHOST_OP i32 torlen_InitIndexKey(i32, const void* key, void* key_buffer, i32) {
  if (!key_buffer) return 0;
  devhost::store::IndexKey prepared;
  if (key) {
    prepared.kind = devhost::store::KeyKind::kValue;
    std::memcpy(&prepared.value, key, sizeof prepared.value);
  }
  devhost::store::WriteIndexKey(prepared, key_buffer);
  return 1;
}

DEVHOST_OP i32 torlen_InitDictionaryIndexKey(i32 number, void* key_buffer, const char*, const char* extension, i32) {
  if (!key_buffer) return 0;
  devhost::store::IndexKey prepared;
  prepared.kind = devhost::store::KeyKind::kDataFile;
  prepared.file = devhost::store::DataFileOf(extension);
  prepared.value = number;
  devhost::store::WriteIndexKey(prepared, key_buffer);
  return 1;
}

DEVHOST_OP i32 torlen_OpenCursor(devhost::Cursor* cursor, devhost::TableDescriptor* descriptor, i32 index,
                                 void* key_buffer, i32, i32) {
  if (!cursor) return 0;
  auto* state = new CursorState;
  devhost::LiveCursors().insert(state);
  std::memcpy(cursor, &state, sizeof state);
  state->store = devhost::store::ActiveStore();
  state->table = devhost::store::IndexTable(index);
  if (state->table == 0) return 0;
  devhost::TableDescriptor* own = torlen_GetTable(state->table);
  if (descriptor && descriptor != own && descriptor->number != state->table) return 0;
  state->descriptor = descriptor ? descriptor : own;
  devhost::store::IndexKey key;
  if (key_buffer && !devhost::store::ReadIndexKey(key_buffer, &key)) return 0;
  state->started = devhost::store::SelectRecords(*state->store, index, key, &state->positions);
  if (state->started) state->records = std::as_const(*state->store).table(state->table);
  return state->started ? 1 : 0;
}

DEVHOST_OP i32 torlen_CursorNext(devhost::Cursor* cursor) noexcept {
  CursorState* state = devhost::StateOf(cursor);
  if (!state || !state->started || state->closed || state->next >= state->positions.size()) return 0;
  const devhost::store::Table* table = state->records;
  const std::size_t* positions = state->positions.data();
  const std::size_t count = state->positions.size();
  const std::size_t at = state->next++;
  devhost::CopyToBuffer(state->descriptor, table->records[positions[at]]);
  // The records a scan yields next are brought into the cache while the
  // plug-in works on this one: the words two records ahead, and the header
  // (which says where the words lie) two records before that. In a large
  // store neither is in the cache by chance (a scan of one warehouse skips
  // the records between), and one record ahead proved too little.
  constexpr std::size_t kWordsAhead = 2;
  constexpr std::size_t kHeaderAhead = 4;
  if (at + kWordsAhead < count) table->records[positions[at + kWordsAhead]].Prefetch();
  if (at + kHeaderAhead < count) __builtin_prefetch(&table->records[positions[at + kHeaderAhead]]);
  return 1;
}

DEVHOST_OP i32 torlen_CursorClose(devhost::Cursor* cursor) noexcept {
  CursorState* state = devhost::StateOf(cursor);
  if (!state) return 0;
  state->closed = true;
  return 1;
}

DEVHOST_OP i32 torlen_DestroyCursor(devhost::Cursor* cursor) {
  CursorState* state = devhost::StateOf(cursor);
  if (!state) return 0;
  devhost::LiveCursors().erase(state);
  if (devhost::g_last_live == state) devhost::g_last_live = nullptr;
  delete state;
  CursorState* none = nullptr;
  std::memcpy(cursor, &none, sizeof none);
  return 1;
}

DEVHOST_OP i32* torlen_GetRecordNumberRef() { return &devhost::g_record_number; }

DEVHOST_OP i16* torlen_GetRecordSubNumberRef() { return &devhost::g_record_sub_number; }

DEVHOST_OP i32 torlen_LoadRecord(i32, i32) {
  std::shared_ptr<const devhost::store::Store> store = devhost::store::ActiveStore();
  if (devhost::g_record_number <= 0 || devhost::g_record_number > 0xFFFF) return 0;
  const std::int64_t found = store->FindFirst(
      devhost::store::kProductTable, "number and warehouse", devhost::ProductLookupKey,
      devhost::ProductKeyOf(static_cast<std::uint16_t>(devhost::g_record_number), devhost::g_record_sub_number));
  if (found < 0) return 0;
  devhost::CopyToBuffer(torlen_GetTable(devhost::store::kProductTable),
                        store->table(devhost::store::kProductTable)->records[found]);
  return 1;
}

DEVHOST_OP i32 torlen_GetExtraField(i32, i32 number, i32 sub_number, i32 owner_table, const char* name, void* record,
                                    i32) {
  if (!name) return -1;
  const devhost::store::Store& store = *devhost::store::ActiveStore();
  char key[devhost::kExtraKeyRoom];
  const std::size_t length =
      devhost::ExtraFieldKeyOf(number, static_cast<i16>(sub_number), static_cast<i16>(owner_table), name, key);
  const std::int64_t found =
      store.FindFirst(devhost::store::kExtraFieldTable, "owner and name", devhost::ExtraFieldLookupKey,
                      std::string_view(key, length), devhost::kExtraOwnerKeyBytes);
  if (found < 0) return -1;
  if (record) {
    store.table(devhost::store::kExtraFieldTable)->records[found].CopyTo(static_cast<unsigned char*>(record));
  }
  return static_cast<i32>(found);
}

DEVHOST_OP i32 torlen_PrepareGroupNames(i32, i32) { return devhost::BuildGroupArray(); }

DEVHOST_OP const char* torlen_GetGroupNames() {
  if (devhost::GroupArray().empty()) devhost::BuildGroupArray();
  return devhost::GroupArray().data();
}

DEVHOST_OP i32 torlen_CompareCategories(const void* a, const void* b) {
  if (!a || !b) return a ? 1 : b ? -1 : 0;
  return devhost::store::CompareCategoryRecords(static_cast<const unsigned char*>(a),
                                                static_cast<const unsigned char*>(b));
}

DEVHOST_OP i32 torlen_ReadCustomerByNumber(void* record, i32, i32 number, i32) {
  if (!record || number == 0) return 0;
  std::shared_ptr<const devhost::store::Store> store = devhost::store::ActiveStore();
  const std::int64_t found = store->FindFirst(devhost::store::kCustomerTable, "number", devhost::CustomerLookupKey,
                                              std::string_view(reinterpret_cast<const char*>(&number), sizeof number));
  if (found < 0) return 0;
  const devhost::store::StoredRecord& customer = store->table(devhost::store::kCustomerTable)->records[found];
  customer.CopyTo(static_cast<unsigned char*>(record));
  return 1;
}
