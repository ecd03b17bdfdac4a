// The product element "produkt" of the catalogue document, with its
// additional photos ("dod_obrazek") and additional fields ("dod_pole").
//
// Texts the host keeps as typed (symbol, unit, key, statistical code,
// dictionary texts, photo names, additional-field labels and values) are
// written as stored where they need nothing, and made safe where they would
// break the document: " < & in an attribute become entities, a "]]>" inside
// a CDATA section is split across two sections, and control bytes that XML
// cannot carry are dropped.
#pragma once

#include <cstdint>

#include "catalog/record/record.h"
#include "frame/host_types.h"

namespace shoplink::catalog {

// Writes the full element of the product in `record` (warehouse
// `warehouse`) and its ProductData into the open document, one piece per
// _fprintfUTF call, the optional attributes and children by installation
// profile. Cleans the record's index, producer and short name in place.
// Call right after CollectProductData for the same record (which terminated
// its texts).
void WriteProductElement(host::HostFile* document, std::int16_t warehouse, const ProductRecord& record,
                         const ProductData& data);

// Writes one "dod_pole" element for each additional field of the owner
// record (`owner_number`, `owner_sub`) of the owner table (433 products, 431
// customers), in the order of the owner table's index; nothing when it has
// none. The value is formatted into a buffer of 1,000 bytes and stops there.
void WriteExtraFields(host::HostFile* document, std::int32_t owner_number, std::int16_t owner_sub,
                      std::int32_t owner_table);

}  // namespace shoplink::catalog
