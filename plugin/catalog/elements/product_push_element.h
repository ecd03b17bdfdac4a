// The push form of the product element: the one "produkt" of "product.xml",
// sent when a new product is pushed from the host's product editor. It is
// the catalogue's element without "termin", "nazwa_skrocona", "pkwiu",
// "promocja", "slug_kategorii", "w_paczce" and the additional fields, with
// "idmag" always the real warehouse.
//
// Texts the host keeps as typed (symbol, unit, key, the conversion unit's
// dictionary text, the VAT text, the photo names) follow the catalogue
// element's rule: written byte for byte where they need nothing, " < & in
// them written as entities, control bytes XML cannot carry dropped.
#pragma once

#include <cstdint>

#include "catalog/record/record.h"
#include "frame/host_types.h"

namespace shoplink::catalog {

// Writes the element of the product in `record` (warehouse `warehouse`) and
// its ProductData into the open document, one piece per _fprintfUTF call,
// the optional attributes by installation profile. Cleans the record's
// index and producer in place, so `record` is the caller's copy of the row.
// `current_product` is table 49's current record buffer, from which profile
// 44's tandem is read; without it the tandem is written as zeros.
void WriteProductPushElement(host::HostFile* document, std::int16_t warehouse, const ProductRecord& record,
                             const ProductData& data, const unsigned char* current_product);

}  // namespace shoplink::catalog
