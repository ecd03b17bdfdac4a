// The first piece of the update element, shared by the products of a
// warehouse and the sale units: the values it writes, gathered by the caller.
#pragma once

#include <cstdint>

#include "catalog/record/record.h"
#include "frame/host_types.h"

namespace shoplink::catalog {

// The group name buffer the host fills from dictionary 127.
inline constexpr std::size_t kGroupNameSize = 299;

struct UpdateStart {
  std::int16_t id_warehouse;  // of "id", with the product's number
  std::uint16_t number;
  const char* symbol;      // as stored; made safe when written
  std::int16_t warehouse;  // "idmag"
  const double* prices;    // five
  double stock;            // units
  const char* group_name;  // GroupName's, taken before the expiry date
};

// The product's group name (dictionary 127), cleaned of markup, in `name`.
void GroupName(const ProductRecord& product, char (&name)[kGroupNameSize]);

// Writes piece 1 with the product's index (cleaned in place), VAT text,
// group, unit, category, key, the group name and expiry date of `start`.
void WriteUpdateStart(host::HostFile* document, const UpdateStart& start, const ProductRecord& product,
                      const char* expiry);

// " cena1b=... cena5b=..." of five gross prices.
void WriteUpdateGrossPrices(host::HostFile* document, const double* gross_prices);

}  // namespace shoplink::catalog
