// An alternative sale unit of a product (host table 117): its own symbol, how
// many base units it holds, its own prices, and the product it belongs to.
#pragma once

#include <cstddef>
#include <cstdint>

#include "catalog/record/record_fields.h"

namespace shoplink::catalog {

inline constexpr std::int32_t kUnitTableNumber = 117;
// The scan over every unit record, and the dictionary its key names.
inline constexpr std::int32_t kUnitIndex = 154;
inline constexpr std::int32_t kUnitDictionary = 117;

#pragma pack(push, 1)
struct UnitConversionLayout {
  char unit_symbol[17];
  std::int32_t multiplier;  // thousandths; 0: no conversion
  char unused_21[21];
  double unit_net_price;    // ten-thousandths; used when above 0
  double unit_gross_price;  // ten-thousandths; used when above 0
  char unused_58[82];
  std::int16_t unit_product_warehouse;
  std::uint16_t unit_product_number;  // 0: an empty record
};
#pragma pack(pop)

static_assert(sizeof(UnitConversionLayout) == 144);
static_assert(offsetof(UnitConversionLayout, unit_symbol) == 0);
static_assert(offsetof(UnitConversionLayout, multiplier) == 17);
static_assert(offsetof(UnitConversionLayout, unit_net_price) == 42);
static_assert(offsetof(UnitConversionLayout, unit_gross_price) == 50);
static_assert(offsetof(UnitConversionLayout, unit_product_warehouse) == 140);
static_assert(offsetof(UnitConversionLayout, unit_product_number) == 142);

inline constexpr std::size_t kUnitRecordSize = sizeof(UnitConversionLayout);

// The values of a unit record, copied out of the host's buffer (the symbol
// terminated at its field's end), so that loading the product it refers to
// cannot change them.
struct UnitConversion {
  using L = UnitConversionLayout;
  FieldText<sizeof(L::unit_symbol) - 1> symbol;
  std::int32_t multiplier = 0;
  double net_price = 0;
  double gross_price = 0;
  std::int16_t product_warehouse = 0;
  std::uint16_t product_number = 0;

  static UnitConversion Read(const unsigned char* record) {
    UnitConversion unit;
    unit.symbol = TextAt<sizeof(L::unit_symbol) - 1>(record, offsetof(L, unit_symbol));
    unit.multiplier = ReadAt<std::int32_t>(record, offsetof(L, multiplier));
    unit.net_price = ReadAt<double>(record, offsetof(L, unit_net_price));
    unit.gross_price = ReadAt<double>(record, offsetof(L, unit_gross_price));
    unit.product_warehouse = ReadAt<std::int16_t>(record, offsetof(L, unit_product_warehouse));
    unit.product_number = ReadAt<std::uint16_t>(record, offsetof(L, unit_product_number));
    return unit;
  }
};

}  // namespace shoplink::catalog
