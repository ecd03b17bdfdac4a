// The host tables whose record sizes differ from those the plug-in was built
// for, and the check that finds them.
//
// The list keeps each table once, in the order found, for the life of the
// process: the attach diagnosis reports it. The table hooks add to it too.
#pragma once

#include <cstdint>

namespace shoplink::frame {

struct RecordSizeEntry {
  std::uint32_t expected;
  // The size the host gives, read as signed 16-bit; 0 when the host has no
  // such table.
  std::int32_t found;
  const char* printed_name;
  int table;
  const RecordSizeEntry* next;
};

// The first entry, or null while the list is empty.
const RecordSizeEntry* RecordSizeList();

// Appends an entry unless the table is already listed.
void ListRecordSizeMismatch(int table, std::uint32_t expected, std::int32_t found, const char* printed_name);

// Compares the fifteen tables once per process and returns the number of
// listed tables; later calls return the number kept from the first.
int CheckRecordSizes();

}  // namespace shoplink::frame
