/*
 * Walks a host table with one cursor: the openers prepare key_ and hand it to OpenPrepared, then
 * Next advances until the host has no further record.
 */
#include "catalog/record/table_scan.h"

#include "frame/host_api.h"

namespace shoplink::catalog {
namespace {

constexpr std::int32_t kWarehouseIndex = 4;
constexpr std::int32_t kCategoryDictionary = 103;

}  // namespace

bool TableScan::OpenWarehouse(std::int16_t warehouse) {
  host::InitDictionaryIndexKey(warehouse, key_, "MMM", ".MGR", kCategoryDictionary);
  return OpenPrepared(kWarehouseIndex, nullptr);
}

bool TableScan::OpenIndex(std::int32_t index, host::TableDescriptor* descriptor) {
  host::InitIndexKey(index, nullptr, key_, 0);
  return OpenPrepared(index, descriptor);
}

bool TableScan::OpenPrepared(std::int32_t index, host::TableDescriptor* descriptor) {
  // Closes a former scan so the object can be reused; key_, already prepared for the new one, is
  // left untouched.
  End();
  // Set whatever OpenCursor answers, so that End also releases a cursor that failed to start.
  opened_ = true;
  started_ = host::OpenCursor(&cursor_, descriptor, index, key_, 0, 0) != 0;
  return started_;
}

bool TableScan::Next() { return started_ && host::CursorNext(&cursor_) == 1; }

void TableScan::End() {
  if (!opened_) return;
  host::CursorClose(&cursor_);
  host::DestroyCursor(&cursor_);
  opened_ = false;
  started_ = false;
}

}  // namespace shoplink::catalog
