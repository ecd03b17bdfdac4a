// A scan over a host table through a cursor the plug-in owns.
//
// The host's cursor lives in the scan object (192 bytes of the plug-in's);
// once OpenCursor has been called, the scan is ended with CursorClose and then
// DestroyCursor when the object goes out of scope, whether the scan started,
// ran to its end or was left early. Records are read into the table's current
// record buffer, which the host owns.
#pragma once

#include <cstdint>

#include "frame/host_types.h"

namespace shoplink::catalog {

class TableScan {
 public:
  TableScan() = default;
  TableScan(const TableScan&) = delete;
  TableScan& operator=(const TableScan&) = delete;
  ~TableScan() { End(); }

  // The products of one warehouse in the order of index 4: a key naming the
  // warehouse's data file (InitDictionaryIndexKey with "MMM", ".MGR" and
  // dictionary 103), no descriptor (the index selects the product table).
  // False when the scan did not start (the warehouse has no data file).
  bool OpenWarehouse(std::int16_t warehouse);

  // Every record of the index `index` (InitIndexKey without a key value),
  // read into `descriptor`'s record buffer, or into the table the index
  // selects when `descriptor` is null. False when the scan did not start.
  bool OpenIndex(std::int32_t index, host::TableDescriptor* descriptor = nullptr);

  // A key already prepared in key_buffer() by the caller.
  bool OpenPrepared(std::int32_t index, host::TableDescriptor* descriptor);

  // The key buffer for OpenPrepared: room for any key the host prepares.
  void* key_buffer() { return key_; }

  // True while the next record was read into the record buffer (CursorNext
  // answered 1); false at the end and for a scan that did not start.
  bool Next();

  // Ends the scan now (CursorClose, then DestroyCursor); later calls and the
  // destructor do nothing.
  void End();

 private:
  host::HostCursor cursor_{};
  alignas(8) unsigned char key_[64] = {};
  bool opened_ = false;
  bool started_ = false;
};

}  // namespace shoplink::catalog
