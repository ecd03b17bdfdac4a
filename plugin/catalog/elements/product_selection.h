// Which products of a warehouse scan reach the shop, by installation
// profile (the rule tables are in product_selection.cpp).
#pragma once

#include "catalog/record/record.h"

namespace shoplink::catalog {

// The full export of a warehouse: every rule, in order.
bool PassedOverForExport(const ProductRecord& record, int profile, bool admit_without_stock);

// The update document: the export's rules without profile 70's stock rule,
// so that only `admit_without_stock` decides on products without stock.
bool PassedOverForUpdate(const ProductRecord& record, int profile, bool admit_without_stock);

// The collected list: the empty record, the producer rule of profile 13,
// the web flag, and the empty symbol for profiles 12 and 14.
bool PassedOverForCollection(const ProductRecord& record, int profile);

// The product table prepared for a scan (GetTable 49, SetTableMode 255):
// its current record buffer, or null when the host has no product table of
// the 1024-byte records the plug-in reads.
unsigned char* PrepareProductTable();

}  // namespace shoplink::catalog
