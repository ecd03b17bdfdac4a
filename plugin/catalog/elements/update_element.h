// The update element: the lighter "produkt" of the stock and price update
// document "upd.xml", with prices, stock, group and a few attributes by
// installation profile, and no name, description or photo.
//
// Texts the host keeps as typed (the symbol, the unit, the key, the VAT text,
// the producer, the statistical code, a unit's own symbol) are written as
// stored where they need nothing, and made safe where they would break the
// document: " < & become entities, tab and line ends character references,
// and control bytes that XML cannot carry are dropped. The index and the
// group name are cleaned (markup characters become spaces) and then made
// safe the same way; the short name of installation profile 1 is escaped and
// has its control bytes dropped.
#pragma once

#include <cstdint>

#include "frame/host_types.h"

namespace shoplink::catalog {

// Writes the update element of every product of `warehouse` that passes the
// export's selection (the empty record, the web flag and the profile rules
// on producer, purchase price, group, category, symbol and name; not the
// stock rule of profile 70) into the open document; with
// `admit_without_stock` false, products with stock 0 or below are passed
// over. Each element is written as its product is read. Returns the number
// of elements written: 0 when the warehouse has no data, and 0 with the
// message "Opcja aktualizacji niedostepna!" for the installations without
// the update.
int WriteUpdateRecords(std::int16_t warehouse, host::HostFile* document, bool admit_without_stock);

// Writes one update element for each sale unit (host table 117) of a
// product of warehouse 0 that exists and lacks the web flag: the unit's own
// symbol, the product's stock divided and its prices multiplied by the
// unit's multiplier (the unit's own net or gross prices replace them when
// set), then "mnoznik" and the product's own symbol ("symbol_oryg").
// Returns the number of elements written; 0 when the unit table cannot be
// scanned. Leaves the last unit's product in the product table's record
// buffer.
int WriteUnitRecords(host::HostFile* document);

}  // namespace shoplink::catalog
