// The host's indexes over the store's tables: which records a scan yields
// and in which order (docs/store.md lists them all).
//
// Index keys. InitIndexKey and InitDictionaryIndexKey write 8 bytes into the
// caller's key buffer, which must hold at least kIndexKeySize bytes:
//   byte 0     'K', the mark of a prepared key
//   byte 1     0 no key value, 1 a value (InitIndexKey with a key pointer),
//              2 a data file (InitDictionaryIndexKey)
//   byte 2     the data file's extension: 1 ".MGR", 2 ".UNR", 3 ".KAR",
//              0 any other
//   byte 3     0
//   bytes 4-7  the key value, or the data file's number (32-bit)
// The data file of InitDictionaryIndexKey (n, key, "MMM", ".MGR", 103) is the
// one of warehouse n: index 4 with that key scans warehouse n.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "devhost/core/store/store.h"

namespace devhost::store {

inline constexpr std::size_t kIndexKeySize = 8;

enum class KeyKind : std::uint8_t { kNone = 0, kValue = 1, kDataFile = 2 };
enum class DataFile : std::uint8_t { kOther = 0, kWarehouse = 1, kUnits = 2, kCard = 3 };

struct IndexKey {
  KeyKind kind = KeyKind::kNone;
  DataFile file = DataFile::kOther;
  std::int32_t value = 0;
};

void WriteIndexKey(const IndexKey& key, void* buffer);
// False when the buffer holds no prepared key.
bool ReadIndexKey(const void* buffer, IndexKey* key);
DataFile DataFileOf(const char* extension);

// The table an index belongs to, or 0 for an index the host does not know.
int IndexTable(int index);

// The positions of the records of the index's table that a scan with `key`
// yields, in the index's order. False when the scan does not start: an
// unknown index, a table without a store file, a warehouse without data.
bool SelectRecords(const Store& store, int index, const IndexKey& key, std::vector<std::size_t>* positions);

// The host's own order of two category records (CompareCategories): by the
// five code parts, then by id, then by name; negative, 0 or positive.
int CompareCategoryRecords(const unsigned char* a, const unsigned char* b);

}  // namespace devhost::store
