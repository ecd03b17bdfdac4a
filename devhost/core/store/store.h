// The store: the host's tables of one installation, kept in human-editable
// files in its "store" folder and packed into the host's records when they
// are loaded (format: docs/store.md).
//
// The active store is what the host's operations read. It is loaded from
// "<working directory>/store" on first use (the working directory is the
// installation folder); a session loads it explicitly so that a broken file
// is reported before the plug-in runs. Tests load their own.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "devhost/core/store/key_index.h"
#include "devhost/core/store/layouts.h"
#include "devhost/core/store/record_arena.h"
#include "devhost/core/store/stored_record.h"

namespace devhost::store {

struct Block;

inline constexpr const char* kStoreDirectoryName = "store";
inline constexpr const char* kCardDirectoryName = "cards";

struct Table {
  const TableLayout* layout = nullptr;
  // False when the store has no file for the table: its scans do not start.
  bool present = false;
  std::vector<StoredRecord> records;
  // Counts the times the table was handed out for change (Store::table
  // without const), so that the look-up indexes know when to be made anew.
  std::uint64_t version = 0;
};

// A product's place in index 4 as one number: by warehouse (as a signed
// number), then by number.
inline std::uint32_t ProductOrder(std::int16_t warehouse, std::uint16_t number) {
  return (static_cast<std::uint32_t>(static_cast<std::uint16_t>(warehouse)) ^ 0x8000u) << 16 | number;
}

// The key a look-up index files a record under.
using RecordKey = std::string (*)(const StoredRecord& record);

// A dictionary: texts by key. Keys are 16-bit numbers, except in dictionary
// 123 (conversion units), whose keys are texts of up to 4 characters.
struct Dictionary {
  int number = 0;
  std::string name;  // UTF-8, for people
  bool text_keys = false;
  // Key bytes (2 for a number, little-endian; the text for a text key) and
  // the host text.
  std::vector<std::pair<std::string, std::string>> entries;
};

struct Group {
  int number = 0;
  std::string name;  // host text
};

struct Warehouse {
  int number = 0;
  std::string name;  // host text
};

// Longest dictionary text, group name and warehouse name, in characters.
inline constexpr std::size_t kDictionaryTextLimit = 120;
inline constexpr std::size_t kGroupNameLimit = 30;
inline constexpr std::size_t kWarehouseNameLimit = 40;
inline constexpr int kDictionaryTextKeys = 123;

// The name of a look-up of Store::FindFirst: a text known when compiling
// (consteval), so that its address names it for the whole run.
struct LookupName {
  consteval LookupName(const char* constant) : text(constant) {}
  const char* text;
};

class Store {
 public:
  // Loads the store files of `directory`; a missing folder or file is an
  // empty table. False with a message naming the file, line, table, record
  // and field at the first problem.
  static std::unique_ptr<Store> Load(const std::string& directory, std::string* error);

  // The same from file texts given by name ("products.txt", ...), for tests;
  // card files are still read from `directory`.
  static std::unique_ptr<Store> FromTexts(const std::vector<std::pair<std::string, std::string>>& files,
                                          const std::string& directory, std::string* error);

  Store() = default;
  // Its look-ups point into its own tables and dictionaries.
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  const std::string& directory() const { return directory_; }

  // Null for a table the store does not keep. The table handed out for
  // change counts as changed; readers use the const form.
  Table* table(int number);
  const Table* table(int number) const;

  // The position of the first record of table `number` whose key (key_of)
  // is `key`, or -1 (also for a table the store does not keep). The index
  // behind it is made on the first look-up under `name` and made anew once
  // the table has changed. Keys that share their first `home_bytes` bytes
  // are filed side by side (see KeyIndex::Reset). A look-up is found by its
  // name's address before its text is compared, so the name is a constant.
  std::int64_t FindFirst(int number, LookupName name, RecordKey key_of, std::string_view key,
                         std::size_t home_bytes = KeyIndex::kWholeKey) const;

  // The ProductOrder of each product, by position in the product table.
  // Taken while the products are packed, so that a scan need not read the
  // records; made anew once the table has changed.
  const std::vector<std::uint32_t>& ProductOrders() const;

  // The positions of the products of one warehouse in index 4's order (by
  // number, the store's order among equal ones), as [first, end) of a list
  // the store keeps: made with the products' orders when the store is
  // loaded, so that a scan of one warehouse makes its positions without a
  // pass over every product; made anew once the table has changed.
  std::pair<const std::uint32_t*, const std::uint32_t*> WarehouseProducts(std::int16_t warehouse) const;

  const std::vector<Warehouse>& warehouses() const { return warehouses_; }
  // A warehouse has data when it is listed in warehouses.txt or holds a
  // product.
  bool HasWarehouse(int number) const;

  const Dictionary* dictionary(int number) const;
  // The host text for the key, or null when the dictionary or key is unknown.
  // The text is the store's own, unchanged while the store lives.
  const std::string* DictionaryText(int number, const void* key) const;

  const std::vector<Group>& groups() const { return groups_; }

  // Writes the table's file again from its records, in record order (see
  // docs/store.md: comments of the old file are not kept). False with a
  // reason when the file cannot be written.
  bool SaveTable(int number, std::string* error) const;

  // Replaces the record at `position` of a table with the host's bytes, or
  // appends it when `position` is the record count, in memory only; false
  // (with the reason) when there is no such record.
  bool PutRecord(int number, std::size_t position, const unsigned char* bytes, std::int16_t sub_number,
                 std::string* error);

  // PutRecord, then SaveTable: what the host does when its own processing
  // saves a record.
  bool SaveRecord(int number, std::size_t position, const unsigned char* bytes, std::int16_t sub_number,
                  std::string* error);

  // The path of a product's stock card file (which may not exist).
  std::string CardFilePath(int warehouse, int product, const std::string& prefix, const std::string& extension) const;

 private:
  // Hands every block of one file to the taker (from a file text or from
  // the file itself, a part at a time).
  using BlockSource = std::function<bool(const std::function<bool(Block&)>& take, std::string* error)>;
  bool LoadFile(const std::string& name, const BlockSource& blocks, std::string* error);
  bool LoadTable(Table& table, const std::string& file, const BlockSource& blocks, std::string* error);
  bool LoadDictionaries(const std::string& file, const BlockSource& blocks, std::string* error);
  bool LoadGroups(const std::string& file, const BlockSource& blocks, std::string* error);
  bool LoadWarehouses(const std::string& file, const BlockSource& blocks, std::string* error);
  void MakeTables();
  void Complete();

  std::string directory_;
  // Where the products' words are held: before the tables, so that it
  // outlives their records.
  RecordArena arena_;
  std::vector<Table> tables_;
  // The place in tables_ of each table number below kTableSlots, or -1: a
  // look-up asks for its table every time.
  static constexpr int kTableSlots = 512;
  std::vector<std::int16_t> table_slots_ = std::vector<std::int16_t>(kTableSlots, -1);
  int TableSlot(int number) const;
  std::vector<Warehouse> warehouses_;
  std::vector<Dictionary> dictionaries_;
  std::vector<Group> groups_;
  std::vector<std::size_t> unnumbered_;  // products to number when loaded
  // Each dictionary's texts (the first entry of a key), sorted by the key
  // packed into a number (a 16-bit key, or up to 4 bytes of a text key),
  // made once the dictionaries are complete. A dictionary has a few dozen
  // entries; the host asks for a text twice a product.
  struct DictionaryTexts {
    int number = 0;
    bool text_keys = false;
    std::vector<std::pair<std::uint32_t, const std::string*>> by_key;
    // Numbered keys that lie close together are also looked up directly:
    // the text of key `lowest + i` at i (null where there is none).
    std::uint32_t lowest = 0;
    std::vector<const std::string*> direct;
  };
  std::vector<DictionaryTexts> dictionary_texts_;

  struct Lookup {
    int table = 0;
    std::string name;
    const char* given = nullptr;  // the address of the name it was made with
    const Table* of = nullptr;    // its table
    std::uint64_t version = 0;
    std::size_t records = 0;
    KeyIndex first;
  };
  // A few, found by table and name; the last one found first.
  mutable std::vector<Lookup> lookups_;
  mutable std::size_t last_lookup_ = 0;

  // ProductOrders(), as of the product table's version.
  struct ProductOrderList {
    bool made = false;
    std::uint64_t version = 0;
    std::size_t records = 0;
    std::vector<std::uint32_t> orders;
  };
  mutable ProductOrderList product_orders_;

  // The products' positions grouped by warehouse, as of the product
  // table's version (WarehouseProducts).
  struct ProductsByWarehouse {
    bool made = false;
    std::uint64_t version = 0;
    std::size_t records = 0;
    std::vector<std::uint32_t> positions;
    // Each warehouse that holds a product, by the top half of its
    // ProductOrder, with where its positions start; sorted.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> starts;
  };
  const ProductsByWarehouse& ByWarehouse() const;
  mutable ProductsByWarehouse by_warehouse_;
};

// The file text of a table's records (what SaveTable writes).
std::string FormatTable(const Table& table);

// Packs one record from "key = value" entries into `bytes` (the layout's
// record size, all of it written) and its sub-number; used by the loader and
// by the stock card reader. `file` names the file in messages.
bool PackRecord(const TableLayout& layout, const Block& block, const std::string& file, unsigned char* bytes,
                std::int16_t* sub_number, std::string* error);

// The active store, loaded from "store" of the working directory on first
// use. A load failure there is printed once to stderr and leaves an empty
// store. The pointer is the host's own slot: a caller that keeps the store
// across SetActiveStore keeps a copy.
const std::shared_ptr<Store>& ActiveStore();
void SetActiveStore(std::shared_ptr<Store> store);

// Loads `directory` as the active store; false with the message.
bool LoadActiveStore(const std::string& directory, std::string* error);

}  // namespace devhost::store
