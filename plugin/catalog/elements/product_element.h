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

#include "catalog/elements/extra_fields.h"
#include "catalog/record/record.h"
#include "frame/host_types.h"
#include "frame/profile_rules.h"

namespace shoplink::catalog {

// The profiles whose product elements carry their additional fields.
inline constexpr auto kProfilesWithProductFields = kProfiles<47, 48, 68, 69>;

// Writes the full element of the product in `record` (warehouse
// `warehouse`) and its ProductData into the open document, one piece per
// _fprintfUTF call, the optional attributes and children by installation
// profile. Cleans the record's index, producer and short name in place.
// Call right after CollectProductData for the same record (which terminated
// its texts). The profiles of kProfilesWithProductFields write the
// product's additional fields from `extra_fields` (none when null).
void WriteProductElement(host::HostFile* document, std::int16_t warehouse, const ProductRecord& record,
                         const ProductData& data, const OwnerExtraFields* extra_fields = nullptr);

}  // namespace shoplink::catalog
