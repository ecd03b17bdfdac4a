// The expiry date of a product in stock ("termin"), from its stock card.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "catalog/record/product_record.h"

namespace shoplink::catalog {

inline constexpr std::size_t kExpiryDateSize = 11;

// For installation profile 29 and a product with stock above 0: the earliest
// expiry date among the newest stock card entries that account for the
// stock, as "%04d-%02d-%02d"; otherwise, and when the card file is missing,
// cannot be opened or has no entries, the empty text. `buffer` holds at
// least kExpiryDateSize bytes. Whatever the card operations opened is closed
// again on every path. Returns buffer.data().
char* ComputeExpiryDate(const ProductRecord& record, std::int16_t warehouse, std::span<char> buffer);

}  // namespace shoplink::catalog
