/*
 * Walks the sales table along index 801 and hands each row whose pending byte is set to
 * ChangeOrderStatus with status 3. The fields are read through the table's one record buffer, so a
 * row's values must be taken before the scan moves on.
 */
#include "workflows/pending_statuses.h"

#include <cstdint>

#include "catalog/record/host_table.h"
#include "catalog/record/record_fields.h"
#include "catalog/record/table_scan.h"
#include "frame/host_api.h"
#include "workflows/order_status.h"
#include "workflows/sales_records.h"

namespace shoplink::workflows {
namespace {

constexpr std::int32_t kPendingStatusIndex = 801;
constexpr int kPendingStatus = 3;

}  // namespace

void PushPendingOrderStatuses() {
  host::TableDescriptor* sales = catalog::PrepareHostTable(kSalesTableNumber);
  if (sales == nullptr) return;
  unsigned char* header = host::RecordBufferOf(sales);
  // The host may put a descriptor into the variable; it starts as none.
  std::int32_t table = 0;
  catalog::TableScan scan;
  // Has to run before OpenPrepared, which relies on the key buffer and on the table value this
  // call may set.
  host::InitIndexKey(kPendingStatusIndex, &table, scan.key_buffer(), 0);
  if (!scan.OpenPrepared(kPendingStatusIndex,
                         reinterpret_cast<host::TableDescriptor*>(static_cast<std::intptr_t>(table)))) {
    return;
  }
  while (scan.Next()) {
    if (header[offsetof(SalesTableLayout, status_pending)] == 0) continue;
    // Reading by field width keeps a text without its NUL from running into the next field.
    auto id = catalog::TextAt<sizeof(SalesTableLayout::order_id)>(header, offsetof(SalesTableLayout, order_id));
    auto remarks = catalog::TextAt<sizeof(SalesTableLayout::remarks)>(header, offsetof(SalesTableLayout, remarks));
    ChangeOrderStatus(kPendingStatus, id.c_str(), remarks.c_str(),
                      catalog::ReadAt<std::int32_t>(header, offsetof(SalesTableLayout, customer_number)));
  }
}

}  // namespace shoplink::workflows
