// WriteUnitRecords: each sale unit of table 117 as a product of its own, its
// stock and prices converted by the unit's multiplier.
#include "catalog/elements/product_selection.h"
#include "catalog/elements/safe_attribute.h"
#include "catalog/elements/update_element.h"
#include "catalog/elements/update_start_tag.h"
#include "catalog/record/record.h"
#include "frame/host_api.h"
#include "text/utf_text_writer.h"

namespace shoplink::catalog {
namespace {

// Units belong to the products of this warehouse only.
constexpr std::int16_t kUnitWarehouse = 0;

// Makes the host load the unit's product into the product table's record
// buffer; false when there is no such product.
bool LoadProduct(const UnitConversion& unit) {
  host::i32* number = host::GetRecordNumberRef();
  host::i16* sub_number = host::GetRecordSubNumberRef();
  if (number == nullptr || sub_number == nullptr) return false;
  *number = unit.product_number;
  *sub_number = 0;
  return host::LoadRecord(-1, 0) != 0;
}

void WriteUnit(host::HostFile* document, const UnitConversion& unit, const ProductRecord& product) {
  ProductData data{};
  SelectPrices(product, kUnitWarehouse, &data);
  char group_name[kGroupNameSize];
  GroupName(product, group_name);
  double stock = product.stock() / 1000.0;
  const double m = unit.multiplier / 1000.0;
  if (unit.multiplier != 0) {
    stock = stock / m;
    for (int i = 0; i < 5; ++i) {
      data.prices[i] *= m;
      data.gross_prices[i] *= m;
    }
  }
  // The unit's own prices replace the converted ones.
  if (unit.gross_price > 0) {
    for (double& price : data.gross_prices) price = unit.gross_price * 0.0001;
  }
  if (unit.net_price > 0) {
    for (double& price : data.prices) price = unit.net_price * 0.0001;
  }
  char expiry[kExpiryDateSize] = {};
  ComputeExpiryDate(product, kUnitWarehouse, expiry);
  const UpdateStart start{kUnitWarehouse, product.number(), unit.symbol.c_str(), kUnitWarehouse, data.prices,
                          stock,          group_name};
  WriteUpdateStart(document, start, product, expiry);
  WriteUpdateGrossPrices(document, data.gross_prices);
  text::_fprintfUTF<" mnoznik=\"%.2f\"">(document, m);
  const Attribute<sizeof(ProductTableLayout::symbol)> original(product.symbol());
  text::_fprintfUTF<" symbol_oryg=\"%s\"">(document, original.view());
  text::_fprintfUTF<" ></produkt>\n">(document);
}

}  // namespace

int WriteUnitRecords(host::HostFile* document) {
  unsigned char* product_buffer = PrepareProductTable();
  host::TableDescriptor* units = PrepareHostTable(kUnitTableNumber);
  if (product_buffer == nullptr || units == nullptr) return 0;
  if (host::RecordSizeOf(units) < static_cast<std::int16_t>(kUnitRecordSize)) return 0;
  const unsigned char* unit_buffer = host::RecordBufferOf(units);

  int written = 0;
  TableScan scan;
  host::InitDictionaryIndexKey(kUnitIndex, scan.key_buffer(), "MMM", ".UNR", kUnitDictionary);
  if (!scan.OpenPrepared(kUnitIndex, units)) return 0;
  while (scan.Next()) {
    const UnitConversion unit = UnitConversion::Read(unit_buffer);
    if (unit.product_number == 0 || unit.product_warehouse != kUnitWarehouse) continue;
    if (!LoadProduct(unit)) continue;
    const ProductRecord product(product_buffer);
    product.TerminateTexts();
    if ((product.flags() & kFlagWeb) != 0) continue;
    WriteUnit(document, unit, product);
    ++written;
  }
  return written;
}

}  // namespace shoplink::catalog
