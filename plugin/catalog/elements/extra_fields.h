// The additional fields of a table's records as "dod_pole" elements.
#pragma once

#include <cstdint>

#include "frame/host_types.h"
#include "text/growing_list.h"

namespace shoplink::catalog {

// An additional field as it is written: its owner, its place in the scan,
// its type, and its label and formatted value kept in the list's texts.
struct ExtraFieldEntry {
  std::int16_t owner_sub;
  std::int16_t data_type;
  std::int32_t owner_number;
  std::int32_t order;
  std::uint32_t label;
  std::uint32_t value;
};

// The additional fields of the records of one owner table (433 products,
// 431 customers), read in one scan of the owner table's index: writing a
// record's fields then looks them up instead of scanning every field again.
// Memory follows the fields' texts as they are written (a label of at most
// 40 bytes, a value formatted into 1,000).
class OwnerExtraFields {
 public:
  OwnerExtraFields() = default;
  OwnerExtraFields(const OwnerExtraFields&) = delete;
  OwnerExtraFields& operator=(const OwnerExtraFields&) = delete;
  ~OwnerExtraFields() { text::ReleaseList(&fields_); }

  // Reads the fields of `owner_table`; none when the host has no field
  // table or the scan does not start. False when the host had no memory
  // (the user told, FatalError called).
  bool Read(std::int32_t owner_table);

  // Writes one "dod_pole" element for each field of the owner record
  // (`owner_number`, `owner_sub`), in the order of the owner table's index;
  // nothing when it has none.
  void Write(host::HostFile* document, std::int32_t owner_number, std::int16_t owner_sub) const;

 private:
  text::GrowingList<ExtraFieldEntry> fields_;
};

}  // namespace shoplink::catalog
