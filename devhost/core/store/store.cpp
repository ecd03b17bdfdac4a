/*
 * Loads a folder of text files into tables of packed records and answers look-ups over them.
 * Store::Load and Store::FromTexts both make the tables, feed each file's blocks through LoadFile
 * and finish with Complete, which numbers products and prepares the dictionary texts; one bad file
 * makes the whole load return null. Later look-ups rebuild their caches when a table's version or
 * record count differs from the one they were built for, and the writable table() is what raises
 * the version. PutRecord and SaveTable carry changes back to memory and disk, and ActiveStore
 * holds the store the process shares.
 */
#include "devhost/core/store/store.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <unordered_map>

#include "devhost/core/codepage.h"
#include "devhost/core/store/packing.h"
#include "devhost/core/store/record_heap.h"
#include "devhost/core/store/text_format.h"
#include "devhost/core/whole_file.h"

namespace devhost::store {
namespace fs = std::filesystem;

namespace {

constexpr const char* kWarehousesFile = "warehouses.txt";
constexpr const char* kGroupsFile = "groups.txt";
constexpr const char* kDictionariesFile = "dictionaries.txt";
constexpr int kCategoryDictionary = 103;
constexpr int kGroupDictionary = 127;

// The suffix counts from first_index: element 2 of a field "price" with first_index 1 is
// "price.3".
std::string FieldKey(const FieldLayout& field, int element) {
  if (field.count == 1) return field.name;
  return std::string(field.name) + "." + std::to_string(field.first_index + element);
}

// The field and element a key names, or false.
bool FindField(const TableLayout& layout, const std::string& key, std::size_t* field_index, int* element) {
  for (std::size_t i = 0; i < layout.fields.size(); ++i) {
    const FieldLayout& field = layout.fields[i];
    if (field.count == 1) {
      if (key == field.name) {
        *field_index = i;
        *element = 0;
        return true;
      }
      continue;
    }
    std::size_t length = std::strlen(field.name);
    // The length is tested first, so that key[length] lies inside the key and at least one
    // character follows the dot.
    if (key.size() <= length + 1 || key.compare(0, length, field.name) != 0 || key[length] != '.') continue;
    std::string digits = key.substr(length + 1);
    // At most three digits, so std::stoi cannot overflow. Leading zeros pass: "price.01" names the
    // same element as "price.1". A bad suffix ends the search at once instead of trying later
    // fields.
    if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 3) return false;
    int index = std::stoi(digits) - field.first_index;
    if (index < 0 || index >= field.count) return false;
    *field_index = i;
    *element = index;
    return true;
  }
  return false;
}

// Falls back to the line alone when the label field is absent, empty or not defined for the table,
// so a message can still point at the record.
std::string RecordLabel(const TableLayout& layout, const Block& block) {
  if (layout.label_field) {
    for (const Entry& entry : block.entries) {
      if (entry.key == layout.label_field && !entry.value.empty()) {
        return "record \"" + entry.value + "\" (line " + std::to_string(block.line) + ")";
      }
    }
  }
  return "record at line " + std::to_string(block.line);
}

std::string Where(const TableLayout& layout, const Block& block, const std::string& file, int line) {
  return file + ":" + std::to_string(line) + ": " + layout.name + " (table " + std::to_string(layout.number) + "), " +
         RecordLabel(layout, block);
}

bool ParseNumber(const std::string& text, long long minimum, long long maximum, long long* value) {
  // Twelve characters at most always fit a long long; the caller's range is tested afterwards.
  if (text.empty() || text.size() > 12) return false;
  std::size_t used = 0;
  try {
    *value = std::stoll(text, &used, 10);
  } catch (...) {
    return false;
  }
  // `used` refuses trailing text: "12x" stops after 2 of 3 characters. A number out of range has
  // been written to *value by then, so callers must not use it after false.
  return used == text.size() && *value >= minimum && *value <= maximum;
}

// A dictionary key (2 bytes of a number, or up to 4 bytes of a text key
// without NULs) as one number: the same bytes give the same number, and
// different bytes different numbers.
std::uint32_t PackedDictionaryKey(const char* bytes, std::size_t size) {
  std::uint32_t packed = 0;
  // The first byte goes lowest: "AB" gives 0x4241. The cast to unsigned char keeps a byte above
  // 127 from spreading its sign over the others. `size` must not exceed 4, the bytes the result
  // can hold.
  for (std::size_t i = 0; i < size; ++i) packed |= std::uint32_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  return packed;
}

// The packed key of a text key as the host hands it: up to its first NUL,
// at most 4 bytes.
std::uint32_t PackedTextKey(const char* bytes) {
  std::uint32_t packed = 0;
  // Nothing past the NUL is read, since the host's buffer may end there. The unused high bytes
  // stay 0, so a text gives the same number here as in PackedDictionaryKey.
  for (std::size_t i = 0; i < 4 && bytes[i] != '\0'; ++i) {
    packed |= std::uint32_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  }
  return packed;
}

// Copied bytewise because offsets in a packed record need not be aligned for T. Callers name T
// outright, as its size decides how many bytes are overwritten.
template <typename T>
void WriteAt(unsigned char* bytes, std::size_t offset, T value) {
  std::memcpy(bytes + offset, &value, sizeof value);
}

// Names and other short texts of the small files, checked like fields.
bool HostName(const std::string& value, std::size_t limit, const std::string& where, std::string* host,
              std::string* error) {
  std::string problem;
  if (!ToHostText(value, host, &problem)) {
    *error = where + ": " + problem;
    return false;
  }
  // The limit counts bytes in the host code page, not the UTF-8 bytes of the file, so it can only
  // be tested after the conversion.
  if (host->size() > limit) {
    *error = where + ": " + std::to_string(host->size()) + " characters do not fit: at most " + std::to_string(limit);
    return false;
  }
  return true;
}

// Every key a table's files may give, with its field and element: built once
// per table, so that packing a record looks each key up once.
struct KeyTable {
  struct Slot {
    std::uint32_t field;
    int element;
  };
  std::unordered_map<std::string, Slot> keys;
};

// Keyed by the layout's address, so a layout must stay where it is for the life of the process.
// The returned reference stays valid while other tables are added, as std::unordered_map does not
// move its elements.
const KeyTable& KeysOf(const TableLayout& layout) {
  static std::unordered_map<const TableLayout*, KeyTable> tables;
  auto [found, made] = tables.try_emplace(&layout);
  if (made) {
    for (std::size_t i = 0; i < layout.fields.size(); ++i) {
      for (int element = 0; element < layout.fields[i].count; ++element) {
        found->second.keys.emplace(FieldKey(layout.fields[i], element),
                                   KeyTable::Slot{static_cast<std::uint32_t>(i), element});
      }
    }
  }
  return found->second;
}

}  // namespace

// Resolves the block's keys to fields, puts them in layout order, packs the values and then fills
// in defaults. `bytes` must have room for layout.record_size bytes. After false, *error holds the
// reason and `bytes` may be partly filled. The static lists below carry over between calls, so
// calls must come one at a time.
bool PackRecord(const TableLayout& layout, const Block& block, const std::string& file, unsigned char* bytes,
                std::int16_t* sub_number, std::string* error) {
  // Callers reuse one buffer for many records; without this, a field not given here would keep the
  // value of the record before.
  std::memset(bytes, 0, layout.record_size);
  *sub_number = 0;
  const KeyTable& keys = KeysOf(layout);
  struct Given {
    std::size_t field;
    int element;
    const Entry* entry;
  };
  // Kept from record to record: packing is never nested.
  static std::vector<Given> values;
  values.clear();
  const std::string_view sub_number_key = layout.sub_number_key ? layout.sub_number_key : std::string_view();
  // The keys of the last record whose keys were all good, and what they
  // gave: the records of a file mostly repeat them, and then need neither
  // the search for a key given twice nor the look-ups nor the sort.
  struct Resolved {
    std::size_t field;
    int element;
    std::size_t entry;
  };
  // These four belong together: known_values and known_sub_entry are indexes into a block whose
  // keys equal known_keys, for the layout in known_layout. Null there means that nothing usable is
  // remembered.
  static const TableLayout* known_layout = nullptr;
  static std::vector<std::string> known_keys;
  static std::vector<Resolved> known_values;
  static std::ptrdiff_t known_sub_entry = -1;
  auto read_sub_number = [&](const Entry& entry) {
    long long sub = 0;
    if (!ParseNumber(entry.value, 0, 32767, &sub)) {
      *error = Where(layout, block, file, entry.line) + ": field \"" + entry.key + "\": \"" + entry.value +
               "\" is not a number from 0 to 32767";
      return false;
    }
    *sub_number = static_cast<std::int16_t>(sub);
    return true;
  };
  // The keys must match in number, spelling and order, as the remembered entry indexes are
  // positions in the block. A record with one field more or two fields swapped takes the long way
  // and is remembered instead.
  bool known = known_layout == &layout && known_keys.size() == block.entries.size();
  for (std::size_t i = 0; known && i < known_keys.size(); ++i) known = known_keys[i] == block.entries[i].key;
  if (known) {
    // Only keys are remembered, not values, so the sub-number is read and range-checked anew for
    // each record.
    if (known_sub_entry >= 0 && !read_sub_number(block.entries[known_sub_entry])) return false;
    for (const Resolved& value : known_values) {
      values.push_back({value.field, value.element, &block.entries[value.entry]});
    }
  } else {
    // Forgotten before the work starts and set again only at its end, so that an early return on a
    // bad key cannot leave a half-made set that the next record would trust.
    known_layout = nullptr;
    known_sub_entry = -1;
    for (std::size_t i = 0; i < block.entries.size(); ++i) {
      const Entry& entry = block.entries[i];
      for (std::size_t j = 0; j < i; ++j) {
        if (block.entries[j].key.size() == entry.key.size() && block.entries[j].key == entry.key) {
          *error = Where(layout, block, file, entry.line) + ": field \"" + entry.key + "\" is given twice";
          return false;
        }
      }
      // The sub-number has no field in the layout, so it must be taken out before the look-up,
      // which would refuse it as unknown.
      if (!sub_number_key.empty() && entry.key == sub_number_key) {
        if (!read_sub_number(entry)) return false;
        continue;
      }
      std::size_t field_index = 0;
      int element = 0;
      // The table holds the plain spellings that FieldKey makes; FindField is the slower way for
      // others, such as "price.01".
      if (auto slot = keys.keys.find(entry.key); slot != keys.keys.end()) {
        field_index = slot->second.field;
        element = slot->second.element;
      } else if (!FindField(layout, entry.key, &field_index, &element)) {
        *error = Where(layout, block, file, entry.line) + ": no field \"" + entry.key + "\" in this table";
        return false;
      }
      values.push_back({field_index, element, &entry});
    }
    // In layout order, so that an additional field's type is known before its
    // value; of two keys naming one element ("price.1", "price.01") the later
    // holds.
    // A record has a few dozen fields at most: an insertion sort, stable.
    auto before = [](const Given& a, const Given& b) {
      return a.field != b.field ? a.field < b.field : a.element < b.element;
    };
    for (std::size_t i = 1; i < values.size(); ++i) {
      // Only a strictly smaller pair moves forward, so entries for the same element keep their
      // order in the file. The skip in the packing loop relies on that.
      for (std::size_t j = i; j > 0 && before(values[j], values[j - 1]); --j) std::swap(values[j], values[j - 1]);
    }
    known_keys.clear();
    for (const Entry& entry : block.entries) known_keys.push_back(entry.key);
    known_values.clear();
    for (const Given& value : values) {
      // Kept as an index, not a pointer: the entries belong to this block, and the next record
      // brings its own.
      known_values.push_back(
          {value.field, value.element, static_cast<std::size_t>(value.entry - block.entries.data())});
    }
    for (std::size_t i = 0; i < block.entries.size(); ++i) {
      if (!sub_number_key.empty() && block.entries[i].key == sub_number_key) {
        known_sub_entry = static_cast<std::ptrdiff_t>(i);
      }
    }
    known_layout = &layout;
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Given& value = values[i];
    // Equal elements are neighbours after the sort, and all but the last are passed over. With
    // "price.1 = 5" followed by "price.01 = 7", 7 is packed and 5 is not even parsed.
    if (i + 1 < values.size() && values[i + 1].field == value.field && values[i + 1].element == value.element) {
      continue;
    }
    const FieldLayout& field = layout.fields[value.field];
    std::string problem;
    if (!PackField(field, value.element, value.entry->value, bytes, &problem)) {
      *error = Where(layout, block, file, value.entry->line) + ": field \"" + value.entry->key + "\": " + problem;
      return false;
    }
  }
  // Asks whether the key was written, not what it holds: a customer with "kind = 0" keeps 0, and
  // only one without the key gets the default.
  auto given = [&](const char* key) {
    return std::any_of(block.entries.begin(), block.entries.end(),
                       [key](const Entry& entry) { return entry.key == key; });
  };
  // With no kind bit set, neither customer index would list the record, so a customer is a buyer
  // unless the file says otherwise.
  if (layout.number == kCustomerTable && !given("kind")) {
    WriteAt<std::int16_t>(bytes, offsets::kCustomerKind, kCustomerBuyer);
  }
  if (layout.number == kExtraFieldTable && !given("owner_table")) {
    WriteAt<std::int16_t>(bytes, offsets::kExtraOwnerTable, kProductFieldOwner);
  }
  return true;
}

// A missing folder is no error and gives a store with empty tables; missing files are skipped
// likewise. Null comes back only when a file that exists is refused, with the reason in *error.
std::unique_ptr<Store> Store::Load(const std::string& directory, std::string* error) {
  auto store = std::unique_ptr<Store>(new Store);
  store->directory_ = directory;
  store->MakeTables();
  std::error_code code;
  std::optional<RecordHeapRoom> room;  // until the store is complete
  if (fs::is_directory(directory, code)) {
    std::vector<std::string> names = {kWarehousesFile, kGroupsFile, kDictionariesFile};
    for (const TableLayout& layout : TableLayouts()) names.push_back(layout.file);
    // Packed, a record takes less than its text.
    std::uintmax_t text_bytes = 0;
    for (const std::string& name : names) {
      // For a file that is not there `code` is set, and it adds nothing to the total.
      std::uintmax_t size = fs::file_size(fs::path(directory) / name, code);
      if (!code) text_bytes += size;
    }
    // Has to exist before the first record is allocated, and is declared outside this block so
    // that it lasts past Complete.
    room.emplace(static_cast<std::size_t>(text_bytes));
    for (const std::string& name : names) {
      fs::path path = fs::path(directory) / name;
      if (!fs::exists(path, code)) continue;
      const std::string file = (fs::path(directory) / name).generic_string();
      // Captures the loop's variables by reference, which is sound because LoadFile runs the
      // source before it returns. `path` opens the file; `file`, with forward slashes, is for
      // messages.
      BlockSource blocks = [&](const std::function<bool(Block&)>& take, std::string* failure) {
        return ParseFileBlocks(path.string(), file, take, failure);
      };
      if (!store->LoadFile(name, blocks, error)) return nullptr;
    }
  }
  store->Complete();
  return store;
}

// Has to run before files are loaded, as LoadFile searches tables_. Look-ups keep pointers to its
// elements, so tables_ must not grow later.
void Store::MakeTables() {
  for (const TableLayout& layout : TableLayouts()) {
    Table table;
    table.layout = &layout;
    // The first layout of a number takes the slot. A number outside the slot array gets none and
    // is found by TableSlot's search instead.
    if (layout.number >= 0 && layout.number < kTableSlots && table_slots_[layout.number] < 0) {
      table_slots_[layout.number] = static_cast<std::int16_t>(tables_.size());
    }
    tables_.push_back(std::move(table));
  }
}

// The position in tables_, or -1 for a table the store does not keep. Small numbers take one array
// read, the others a walk over the tables.
int Store::TableSlot(int number) const {
  if (number >= 0 && number < kTableSlots) return table_slots_[number];
  for (std::size_t i = 0; i < tables_.size(); ++i) {
    if (tables_[i].layout->number == number) return static_cast<int>(i);
  }
  return -1;
}

// Takes the same steps as Load but reads nothing from disk: `directory` only names files in
// messages and is where later saves go. An empty list gives an empty store, which ActiveStore
// falls back on.
std::unique_ptr<Store> Store::FromTexts(const std::vector<std::pair<std::string, std::string>>& files,
                                        const std::string& directory, std::string* error) {
  auto store = std::unique_ptr<Store>(new Store);
  store->directory_ = directory;
  store->MakeTables();
  for (const auto& [name, content] : files) {
    const std::string file = (fs::path(directory) / name).generic_string();
    // A named reference: clang 14 (the fuzz build) cannot capture a
    // structured binding.
    const std::string& text = content;
    BlockSource blocks = [&](const std::function<bool(Block&)>& take, std::string* failure) {
      return ParseBlocks(text, file, take, failure);
    };
    if (!store->LoadFile(name, blocks, error)) return nullptr;
  }
  store->Complete();
  return store;
}

// Picks the loader by the exact file name, without a folder. A name that matches neither the three
// small files nor a table's file is an error, which FromTexts can run into with a misspelt name.
bool Store::LoadFile(const std::string& name, const BlockSource& blocks, std::string* error) {
  std::string file = (fs::path(directory_) / name).generic_string();
  if (name == kWarehousesFile) return LoadWarehouses(file, blocks, error);
  if (name == kGroupsFile) return LoadGroups(file, blocks, error);
  if (name == kDictionariesFile) return LoadDictionaries(file, blocks, error);
  for (Table& table : tables_) {
    if (name == table.layout->file) return LoadTable(table, file, blocks, error);
  }
  *error = file + ": not a store file (see docs/store.md)";
  return false;
}

bool Store::LoadTable(Table& table, const std::string& file, const BlockSource& blocks, std::string* error) {
  // Set before reading, so that a file without a single record still counts as a table that is
  // there.
  table.present = true;
  const TableLayout& layout = *table.layout;
  std::vector<unsigned char> bytes(layout.record_size);
  return blocks(
      [&](const Block& block) {
        // Table records take no argument: "[product 5]" is refused just as a wrong section is.
        if (block.section != layout.section || !block.argument.empty()) {
          *error = file + ":" + std::to_string(block.line) + ": " + layout.name + " are [" + layout.section +
                   "] records, not [" + block.section + (block.argument.empty() ? "" : " " + block.argument) + "]";
          return false;
        }
        std::int16_t sub_number = 0;
        if (!PackRecord(layout, block, file, bytes.data(), &sub_number, error)) return false;
        // A warehouse's products together, in a lane of their own.
        StoredRecord record = layout.number == kProductTable ? StoredRecord(bytes.data(), bytes.size(), &arena_,
                                                                            static_cast<std::uint16_t>(sub_number))
                                                             : StoredRecord(bytes.data(), bytes.size());
        // Lies beside the packed bytes, not in them, so it has to be set apart from the record's
        // contents.
        record.sub_number = sub_number;
        record.line = block.line;
        if (layout.number == kProductTable) {
          // A product without a number gets the next free one of its
          // warehouse (Complete).
          const bool numbered = std::any_of(block.entries.begin(), block.entries.end(), [](const Entry& entry) {
            // The key counts, not its value: "number = 0" is a number given, and Complete leaves
            // it alone.
            return std::string_view(entry.key) == std::string_view("number");
          });
          // The size before push_back is the position this record is about to take.
          if (!numbered) unnumbered_.push_back(table.records.size());
          std::uint16_t number;
          std::memcpy(&number, bytes.data() + offsets::kProductNumber, sizeof number);
          // One order per product, in the order of the records. An unnumbered product enters with
          // 0 from the cleared buffer, until Complete replaces it.
          product_orders_.orders.push_back(ProductOrder(sub_number, number));
        }
        table.records.push_back(std::move(record));
        return true;
      },
      error);
}

bool Store::LoadWarehouses(const std::string& file, const BlockSource& blocks, std::string* error) {
  return blocks(
      [&](const Block& block) {
        std::string where = file + ":" + std::to_string(block.line) + ": warehouse";
        if (block.section != "warehouse") {
          *error = where + "s are [warehouse] records";
          return false;
        }
        // -1 stands for "not given yet", since 0 is a valid warehouse number.
        Warehouse warehouse{-1, ""};
        for (const Entry& entry : block.entries) {
          long long number = 0;
          // A number that does not parse falls through to the last branch, so "number = abc" is
          // reported with its text and not as a missing number.
          if (entry.key == "number" && ParseNumber(entry.value, 0, 32767, &number)) {
            warehouse.number = static_cast<int>(number);
          } else if (entry.key == "name") {
            // The value's own line, as for every field of a table.
            std::string at = file + ":" + std::to_string(entry.line) + ": warehouse, field \"name\"";
            if (!HostName(entry.value, kWarehouseNameLimit, at, &warehouse.name, error)) {
              return false;
            }
          } else {
            *error = file + ":" + std::to_string(entry.line) + ": warehouse: \"" + entry.key + " = " + entry.value +
                     "\" is neither a number from 0 to 32767 nor a name";
            return false;
          }
        }
        if (warehouse.number < 0) {
          *error = where + " without a number";
          return false;
        }
        warehouses_.push_back(warehouse);
        return true;
      },
      error);
}

bool Store::LoadGroups(const std::string& file, const BlockSource& blocks, std::string* error) {
  return blocks(
      [&](const Block& block) {
        std::string where = file + ":" + std::to_string(block.line) + ": product groups, group";
        if (block.section != "group") {
          *error = where + ": groups are [group] records";
          return false;
        }
        Group group{-1, ""};
        for (const Entry& entry : block.entries) {
          long long number = 0;
          // Starts from 1, unlike a warehouse number: "number = 0" ends in the error branch below.
          if (entry.key == "number" && ParseNumber(entry.value, 1, 32767, &number)) {
            group.number = static_cast<int>(number);
          } else if (entry.key == "name") {
            std::string at = file + ":" + std::to_string(entry.line) + ": product groups, group " +
                             std::to_string(group.number) + ", field \"name\"";
            if (!HostName(entry.value, kGroupNameLimit, at, &group.name, error)) {
              return false;
            }
          } else {
            *error = file + ":" + std::to_string(entry.line) + ": group: \"" + entry.key + " = " + entry.value +
                     "\" is neither a number from 1 to 32767 nor a name";
            return false;
          }
        }
        if (group.number < 0) {
          *error = where + " without a number";
          return false;
        }
        groups_.push_back(group);
        return true;
      },
      error);
}

bool Store::LoadDictionaries(const std::string& file, const BlockSource& blocks, std::string* error) {
  return blocks(
      [&](const Block& block) {
        std::string where = file + ":" + std::to_string(block.line);
        // Splits "103 Categories" at its first blank. Without a blank, `blank` is npos: the whole
        // argument is then the number, and the name stays empty.
        std::size_t blank = block.argument.find(' ');
        long long number = 0;
        if (block.section != "dictionary" || !ParseNumber(block.argument.substr(0, blank), 1, 32767, &number)) {
          *error = where + ": dictionaries are [dictionary NUMBER name] records";
          return false;
        }
        Dictionary dictionary;
        dictionary.number = static_cast<int>(number);
        dictionary.text_keys = number == kDictionaryTextKeys;
        if (blank != std::string::npos) dictionary.name = block.argument.substr(blank + 1);
        for (const Entry& entry : block.entries) {
          std::string label = file + ":" + std::to_string(entry.line) + ": dictionary " + std::to_string(number) +
                              ", entry \"" + entry.key + "\"";
          std::string key;
          if (dictionary.text_keys) {
            std::string problem;
            // Measured after the conversion, because the host compares bytes of its own code page:
            // a letter that takes two bytes in UTF-8 may take one there.
            if (!ToHostText(entry.key, &key, &problem) || key.size() > 4) {
              *error = label + ": the keys of this dictionary are texts of up to 4 characters";
              return false;
            }
          } else {
            long long value = 0;
            if (!ParseNumber(entry.key, -32768, 32767, &value)) {
              *error = label + ": the keys of this dictionary are numbers from -32768 to 32767";
              return false;
            }
            std::int16_t short_key = static_cast<std::int16_t>(value);
            // The key is kept as the two bytes of the number in memory, the form in which
            // DictionaryText gets it from the host, so both can be packed and compared alike.
            key.assign(reinterpret_cast<const char*>(&short_key), sizeof short_key);
          }
          std::string host;
          if (!HostName(entry.value, kDictionaryTextLimit, label, &host, error)) return false;
          dictionary.entries.emplace_back(std::move(key), std::move(host));
        }
        dictionaries_.push_back(std::move(dictionary));
        return true;
      },
      error);
}

// The order of the steps matters. Product numbers come first because ByWarehouse sorts by them,
// then the entries taken from categories and groups, and last the sorted texts, which point into
// the finished dictionaries.
void Store::Complete() {
  // Products without a number: the next free number of their warehouse.
  Table* products = table(kProductTable);
  std::map<int, unsigned> highest;
  // Only then read every product's number (a store mostly numbers them all).
  if (!unnumbered_.empty()) {
    for (const StoredRecord& record : products->records) {
      unsigned number = record.Get<std::uint16_t>(offsets::kProductNumber);
      highest[record.sub_number] = std::max(highest[record.sub_number], number);
    }
  }
  std::vector<unsigned char> product(products->layout->record_size);
  for (std::size_t position : unnumbered_) {
    StoredRecord& record = products->records[position];
    // One above the highest, so gaps are not filled: a warehouse with products 3 and 7 and two
    // without a number gives those 8 and 9, in store order. A warehouse with no numbers starts at
    // 1.
    unsigned next = ++highest[record.sub_number];
    // Records are held packed, so a change means unpacking the whole record, setting the field and
    // packing it again.
    record.CopyTo(product.data());
    WriteAt<std::uint16_t>(product.data(), offsets::kProductNumber, static_cast<std::uint16_t>(next));
    record.Assign(product.data(), product.size());
    // Keeps the order taken at loading in step with the new number; ByWarehouse would otherwise
    // sort this product as number 0.
    product_orders_.orders[position] = ProductOrder(record.sub_number, static_cast<std::uint16_t>(next));
  }
  // The orders taken while packing are the products' as they now stand.
  product_orders_.made = product_orders_.orders.size() == products->records.size();
  // Read after the writable table() above has raised it. Only const access to products follows
  // here, so ProductOrders finds the list current and does not rebuild it.
  product_orders_.version = products->version;
  product_orders_.records = products->records.size();
  // Made now, with the store's loading, not by the first scan.
  ByWarehouse();
  // Category names and group names are also dictionaries 103 and 127,
  // unless the dictionaries file gives an entry of its own.
  auto derived = [this](int number) -> Dictionary& {
    for (Dictionary& dictionary : dictionaries_) {
      if (dictionary.number == number) return dictionary;
    }
    Dictionary dictionary;
    dictionary.number = number;
    dictionaries_.push_back(std::move(dictionary));
    return dictionaries_.back();
  };
  // The 16-bit keys a dictionary holds already, one flag per key value, so
  // that an entry is added only where the dictionary has none.
  auto keys_of = [](const Dictionary& dictionary) {
    std::vector<bool> held(1 << 16);
    for (const auto& entry : dictionary.entries) {
      // A key of another length cannot equal a 16-bit key, and a shorter one would be read past
      // its end.
      if (entry.first.size() != sizeof(std::int16_t)) continue;
      std::uint16_t key;
      std::memcpy(&key, entry.first.data(), sizeof key);
      held[key] = true;
    }
    return held;
  };
  auto add = [](Dictionary& dictionary, std::vector<bool>& held, std::int16_t key, const std::string& text) {
    const auto slot = static_cast<std::uint16_t>(key);
    // Entries from the dictionaries file are flagged beforehand and win; among categories or
    // groups with the same number, the first one wins.
    if (held[slot]) return;
    held[slot] = true;
    // A longer name is cut to the limit here, while the same text in the dictionaries file would
    // be refused.
    dictionary.entries.emplace_back(std::string(reinterpret_cast<const char*>(&key), sizeof key),
                                    text.substr(0, kDictionaryTextLimit));
  };
  Dictionary& categories = derived(kCategoryDictionary);
  std::vector<bool> category_keys = keys_of(categories);
  for (const StoredRecord& record : table(kCategoryTable)->records) {
    std::int16_t id = record.Get<std::int16_t>(offsets::kCategoryId);
    // 121 is the whole room of the name, as the code parts begin at offset 121. A category with id
    // 0 gets no entry.
    if (id != 0) add(categories, category_keys, id, record.Text(offsets::kCategoryName, 121));
  }
  // May add to dictionaries_ and so move its elements: `categories` must not be used from here on.
  Dictionary& group_names = derived(kGroupDictionary);
  std::vector<bool> group_keys = keys_of(group_names);
  for (const Group& group : groups_) {
    add(group_names, group_keys, static_cast<std::int16_t>(group.number), group.name);
  }
  // Of two dictionaries of one number the first counts, as in dictionary().
  for (const Dictionary& dictionary : dictionaries_) {
    auto known = std::find_if(dictionary_texts_.begin(), dictionary_texts_.end(),
                              [&](const DictionaryTexts& texts) { return texts.number == dictionary.number; });
    if (known != dictionary_texts_.end()) continue;
    DictionaryTexts texts;
    texts.number = dictionary.number;
    texts.text_keys = dictionary.text_keys;
    for (const auto& [key, text] : dictionary.entries) {
      // Keys that are never asked for: a text key ends at its first NUL and
      // has at most 4 bytes, a number has 2.
      if (texts.text_keys ? key.size() > 4 || key.find('\0') != std::string::npos : key.size() != 2) continue;
      // Points at the text inside the dictionary's own entries, so those must not be added to or
      // removed once this is built.
      texts.by_key.emplace_back(PackedDictionaryKey(key.data(), key.size()), &text);
    }
    // The first entry of a key counts.
    std::stable_sort(texts.by_key.begin(), texts.by_key.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Relies on the stable sort, which left entries of one key in file order: std::unique keeps
    // the first of each run.
    texts.by_key.erase(std::unique(texts.by_key.begin(), texts.by_key.end(),
                                   [](const auto& a, const auto& b) { return a.first == b.first; }),
                       texts.by_key.end());
    constexpr std::uint32_t kDirectKeys = 256;
    // Keys that lie close together get an array indexed by key: 10 to 14 take five places, with
    // null for a gap. Negative keys pack as large numbers (-1 is 65535), so a dictionary with keys
    // -1 and 1 spans 65534 and is searched by halving instead.
    if (!texts.text_keys && !texts.by_key.empty() &&
        texts.by_key.back().first - texts.by_key.front().first < kDirectKeys) {
      texts.lowest = texts.by_key.front().first;
      texts.direct.assign(texts.by_key.back().first - texts.lowest + 1, nullptr);
      for (const auto& [key, text] : texts.by_key) texts.direct[key - texts.lowest] = text;
    }
    dictionary_texts_.push_back(std::move(texts));
  }
}

Table* Store::table(int number) {
  const int slot = TableSlot(number);
  if (slot < 0) return nullptr;
  Table& table = tables_[static_cast<std::size_t>(slot)];
  // Raised on every successful call, written to or not, because the caller may change records
  // through the pointer. Ask for the table again before a later change: writing through a pointer
  // kept across a look-up leaves that look-up's cache looking current.
  ++table.version;
  return &table;
}

// Leaves the version alone, so reading through it does not make the caches rebuild.
const Table* Store::table(int number) const {
  const int slot = TableSlot(number);
  return slot < 0 ? nullptr : &tables_[static_cast<std::size_t>(slot)];
}

// The index for a table and look-up name is built on first use from the `key_of` and `home_bytes`
// of the call that builds it. Each name must therefore come with the same two every time, or the
// answers would depend on which call came first. Returns -1 for an unknown table or key.
std::int64_t Store::FindFirst(int number, LookupName lookup_name, RecordKey key_of, std::string_view key,
                              std::size_t home_bytes) const {
  const char* const name = lookup_name.text;
  // The host mostly asks the same look-up again.
  if (last_lookup_ >= lookups_.size() || lookups_[last_lookup_].given != name ||
      lookups_[last_lookup_].table != number) {
    const Table* found = table(number);
    if (!found) return -1;
    auto named = std::find_if(lookups_.begin(), lookups_.end(), [&](const Lookup& lookup) {
      return lookup.table == number && (lookup.given == name || lookup.name == name);
    });
    if (named == lookups_.end()) {
      Lookup made;
      made.table = number;
      made.name = name;
      made.given = name;
      // Remembered so that a repeated look-up skips the search for the table; it holds because
      // tables_ does not grow after MakeTables.
      made.of = found;
      lookups_.push_back(std::move(made));
      named = lookups_.end() - 1;
    }
    last_lookup_ = static_cast<std::size_t>(named - lookups_.begin());
  }
  Lookup& lookup = lookups_[last_lookup_];
  const Table* found = lookup.of;
  // The count is compared as well, since records can be appended through a table pointer without a
  // new version. For an empty table the index stays empty and this branch runs each time, at
  // little cost.
  if (lookup.version != found->version || lookup.records != found->records.size() || lookup.first.empty()) {
    lookup.first.Reset(found->records.size(), home_bytes);
    // Added from the first record on, and KeyIndex keeps the first position of a key: that is what
    // makes the answer the first match.
    for (std::size_t i = 0; i < found->records.size(); ++i) lookup.first.Add(key_of(found->records[i]), i);
    lookup.version = found->version;
    lookup.records = found->records.size();
  }
  return lookup.first.Find(key);
}

// One number per product, by position, whose upper 16 bits tell the warehouse. After Complete the
// list is current, and it is made anew only once the table has changed. The reference is to the
// cached list, so a rebuild changes what an earlier caller holds.
const std::vector<std::uint32_t>& Store::ProductOrders() const {
  const Table* products = table(kProductTable);
  if (!products) return product_orders_.orders;
  if (!product_orders_.made || product_orders_.version != products->version ||
      product_orders_.records != products->records.size()) {
    product_orders_.orders.clear();
    product_orders_.orders.reserve(products->records.size());
    for (const StoredRecord& record : products->records) {
      product_orders_.orders.push_back(
          ProductOrder(record.sub_number, record.Get<std::uint16_t>(offsets::kProductNumber)));
    }
    product_orders_.made = true;
    product_orders_.version = products->version;
    product_orders_.records = products->records.size();
  }
  return product_orders_.orders;
}

// Groups the positions of the products by warehouse, each group in the order of its numbers.
// `starts` holds pairs of warehouse key and first index into `positions`, and a group ends where
// the next one starts.
const Store::ProductsByWarehouse& Store::ByWarehouse() const {
  const std::vector<std::uint32_t>& orders = ProductOrders();
  const Table* products = table(kProductTable);
  const std::uint64_t version = products ? products->version : 0;
  ProductsByWarehouse& made = by_warehouse_;
  if (made.made && made.version == version && made.records == orders.size()) return made;
  // Counted by warehouse, then placed in the store's order: a store has a
  // few warehouses, and its products may take turns between them.
  std::vector<std::uint32_t> counts(std::size_t{1} << 16, 0);
  for (const std::uint32_t order : orders) ++counts[order >> 16];
  made.starts.clear();
  std::uint32_t start = 0;
  // Walks the keys upwards, so `starts` comes out sorted, which the binary search in
  // WarehouseProducts needs.
  for (std::uint32_t key = 0; key < counts.size(); ++key) {
    if (counts[key] == 0) continue;
    made.starts.emplace_back(key, start);
    const std::uint32_t count = counts[key];
    // From here on the count serves as the next free place of its group. Three products with keys
    // 1, 2, 1 give the starts 0 and 2 and the positions 0, 2, 1.
    counts[key] = start;
    start += count;
  }
  made.positions.assign(orders.size(), 0);
  for (std::size_t i = 0; i < orders.size(); ++i) {
    made.positions[counts[orders[i] >> 16]++] = static_cast<std::uint32_t>(i);
  }
  // Stores are mostly written in index 4's order already.
  for (std::size_t w = 0; w < made.starts.size(); ++w) {
    auto first = made.positions.begin() + made.starts[w].second;
    auto end = w + 1 < made.starts.size() ? made.positions.begin() + made.starts[w + 1].second : made.positions.end();
    auto in_order = [&orders](std::uint32_t a, std::uint32_t b) { return orders[a] < orders[b]; };
    // Stable, so that products with the same number in one warehouse stay in store order.
    if (!std::is_sorted(first, end, in_order)) std::stable_sort(first, end, in_order);
  }
  made.made = true;
  made.version = version;
  made.records = orders.size();
  return made;
}

// A half-open range of positions into the product table, or two nulls when the warehouse has no
// products. The pointers lead into the cached list and hold until it is rebuilt after a change to
// the products.
std::pair<const std::uint32_t*, const std::uint32_t*> Store::WarehouseProducts(std::int16_t warehouse) const {
  const ProductsByWarehouse& made = ByWarehouse();
  const std::uint32_t key = ProductOrder(warehouse, 0) >> 16;
  // Paired with 0, the key sorts no later than its own entry, whatever start that has, so the
  // search lands on the entry if there is one.
  auto at = std::lower_bound(made.starts.begin(), made.starts.end(), std::make_pair(key, std::uint32_t{0}));
  if (at == made.starts.end() || at->first != key) return {nullptr, nullptr};
  const std::uint32_t* positions = made.positions.data();
  const std::uint32_t end =
      at + 1 < made.starts.end() ? (at + 1)->second : static_cast<std::uint32_t>(made.positions.size());
  return {positions + at->second, positions + end};
}

// A warehouse counts when it is listed or when at least one product lies in it, so a store without
// a warehouses file still has those of its products.
bool Store::HasWarehouse(int number) const {
  for (const Warehouse& warehouse : warehouses_) {
    if (warehouse.number == number) return true;
  }
  // Tested before the cast, which would turn 65537 into warehouse 1.
  if (number < -32768 || number > 32767) return false;
  const auto [first, end] = WarehouseProducts(static_cast<std::int16_t>(number));
  return first != end;
}

const Dictionary* Store::dictionary(int number) const {
  for (const Dictionary& dictionary : dictionaries_) {
    if (dictionary.number == number) return &dictionary;
  }
  return nullptr;
}

const std::string* Store::DictionaryText(int number, const void* key) const {
  if (!key) return nullptr;
  for (const DictionaryTexts& texts : dictionary_texts_) {
    if (texts.number != number) continue;
    const char* bytes = static_cast<const char*>(key);
    // A numeric key is read as exactly 2 bytes, a text key up to its NUL or 4 bytes; `key` must
    // have that much to read. Both are taken as bytes, so it need not be aligned.
    const std::uint32_t wanted = texts.text_keys ? PackedTextKey(bytes) : PackedDictionaryKey(bytes, 2);
    if (!texts.direct.empty()) {
      // Unsigned on purpose: with a lowest key of 10, a wanted 7 wraps to 4294967293 and fails the
      // one bounds test, which thus covers both ends.
      const std::uint32_t index = wanted - texts.lowest;
      return index < texts.direct.size() ? texts.direct[index] : nullptr;
    }
    if (texts.by_key.empty()) return nullptr;
    // The last entry not above the key, found without a branch on the
    // entries: the keys asked for change from product to product.
    const auto* at = texts.by_key.data();
    // Each round keeps the part that can hold the key. Among 2, 5 and 9, a wanted 5 first moves to
    // 5, then finds 9 too large and stays, which leaves one entry.
    for (std::size_t count = texts.by_key.size(); count > 1;) {
      const std::size_t half = count / 2;
      at = at[half].first <= wanted ? at + half : at;
      count -= half;
    }
    // The comparison is needed because the search ends on some entry even for an absent key, and
    // on the first one for a key below them all.
    return at->first == wanted ? at->second : nullptr;
  }
  return nullptr;
}

// Builds the file from the records alone, in layout order: notes, spacing and field order of the
// file that was loaded are not carried over.
std::string FormatTable(const Table& table) {
  const TableLayout& layout = *table.layout;
  std::string text = "# " + std::string(layout.name) + " (table " + std::to_string(layout.number) +
                     "), saved by the development host\n";
  std::vector<unsigned char> bytes(layout.record_size);
  for (const StoredRecord& record : table.records) {
    record.CopyTo(bytes.data());
    text += "\n[" + std::string(layout.section) + "]\n";
    if (layout.sub_number_key) text += FormatEntry(layout.sub_number_key, std::to_string(record.sub_number));
    for (const FieldLayout& field : layout.fields) {
      for (int element = 0; element < field.count; ++element) {
        std::string value = UnpackField(field, element, bytes.data());
        // UnpackField gives empty text for 0, and a product saved without its number would be
        // given a new one by Complete at the next load.
        if (value.empty() && layout.number == kProductTable && std::strcmp(field.name, "number") == 0) value = "0";
        if (!value.empty()) text += FormatEntry(FieldKey(field, element), value);
      }
    }
  }
  return text;
}

bool Store::SaveTable(int number, std::string* error) const {
  const Table* found = table(number);
  if (!found) {
    *error = "the store keeps no table " + std::to_string(number);
    return false;
  }
  std::error_code code;
  // Needed for a store made from texts or from a folder that was missing; a folder that exists
  // already is no error.
  fs::create_directories(directory_, code);
  // Replaced whole, so that a failed write never leaves half a table.
  return WriteWholeFile(fs::path(directory_) / found->layout->file, FormatTable(*found), error);
}

// Changes the record in memory only; SaveRecord also writes the file. `bytes` must hold the
// table's full record size. Going through the writable table() raises the version, so that
// look-ups made before the change are rebuilt.
bool Store::PutRecord(int number, std::size_t position, const unsigned char* bytes, std::int16_t sub_number,
                      std::string* error) {
  Table* found = table(number);
  // A position equal to the count appends: with 3 records, 0 to 2 replace one, 3 adds one and 4 is
  // refused.
  if (!found || position > found->records.size()) {
    *error = "no record " + std::to_string(position) + " in table " + std::to_string(number);
    return false;
  }
  if (position == found->records.size()) found->records.emplace_back();
  StoredRecord& record = found->records[position];
  record.Assign(bytes, found->layout->record_size);
  record.sub_number = sub_number;
  found->present = true;
  return true;
}

// When the write fails, the record in memory has changed all the same, and false tells only that
// the file has not followed.
bool Store::SaveRecord(int number, std::size_t position, const unsigned char* bytes, std::int16_t sub_number,
                       std::string* error) {
  return PutRecord(number, position, bytes, sub_number, error) && SaveTable(number, error);
}

std::string Store::CardFilePath(int warehouse, int product, const std::string& prefix,
                                const std::string& extension) const {
  char name[64];
  // Warehouse 1 and product 42 with the prefix "MMM" and ".MGR" give "MMM0100042.MGR". The mask
  // turns a number that came through a signed 16-bit value back into 0 to 65535: -1 becomes 65535.
  std::snprintf(name, sizeof name, "%02d%05u", warehouse, static_cast<unsigned>(product) & 0xFFFFu);
  return (fs::path(directory_) / kCardDirectoryName / (prefix + name + extension)).generic_string();
}

namespace {
// Constant-initialised, so that it is there before any constructor runs and
// asks for no check on each call.
std::shared_ptr<Store> g_active_store;
}  // namespace

// Loads the store at the first call and returns a reference to the shared slot itself. A caller
// that must keep this store across a SetActiveStore has to copy the pointer.
const std::shared_ptr<Store>& ActiveStore() {
  std::shared_ptr<Store>& slot = g_active_store;
  if (!slot) {
    std::string error;
    std::shared_ptr<Store> loaded = Store::Load(kStoreDirectoryName, &error);
    if (!loaded) {
      std::fprintf(stderr, "devhost: %s\n", error.c_str());
      // An empty store takes the place of one that failed to load, so callers do not get null, and
      // the message is printed once instead of at each call.
      loaded = Store::FromTexts({}, kStoreDirectoryName, &error);
    }
    slot = std::move(loaded);
  }
  return slot;
}

// Setting null makes the next ActiveStore call load from the default folder again.
void SetActiveStore(std::shared_ptr<Store> store) { g_active_store = std::move(store); }

// The new store is loaded in full before the switch, so after a failure the current one stays
// active.
bool LoadActiveStore(const std::string& directory, std::string* error) {
  std::shared_ptr<Store> loaded = Store::Load(directory, error);
  if (!loaded) return false;
  SetActiveStore(std::move(loaded));
  return true;
}

}  // namespace devhost::store
