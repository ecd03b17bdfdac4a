// WyeksportujMagazyn and WyeksportujMagazynUproszczony: products streamed
// from a warehouse scan straight into the document.
#include "catalog/elements/warehouse_export.h"

#include "catalog/elements/extra_fields.h"
#include "catalog/elements/product_element.h"
#include "catalog/elements/product_selection.h"
#include "catalog/elements/run_lists.h"
#include "catalog/elements/safe_attribute.h"
#include "catalog/record/export_texts.h"
#include "catalog/record/record.h"
#include "frame/host_api.h"
#include "frame/installation_profile.h"
#include "text/utf_text_writer.h"

namespace shoplink::catalog {
namespace {

constexpr std::int16_t kSimplifiedWarehouse = 0;

}  // namespace

int WyeksportujMagazyn(std::int16_t warehouse, host::HostFile* document, text::ImageUploadList* images,
                       text::DescribedProductSet* described, const config::ShopSettings& settings,
                       bool admit_without_stock, const OwnerExtraFields* extra_fields) {
  unsigned char* current = PrepareProductTable();
  DescriptionBuffer description;
  // Checked before the table pointer, so that a lack of memory is reported and marked in any case.
  // The mark is what tells this 0 from that of an empty warehouse; a missing product table returns
  // 0 without one.
  if (description.get() == nullptr) {
    host::ShowMessage(messages::kExportOutOfMemory.c_str());
    text::MarkPieceLost(document);
    return 0;
  }
  if (current == nullptr) return 0;

  const ProductSelection selection = ProductSelection::ForExport(frame::InstallationProfile(), admit_without_stock);
  int written = 0;
  // One for the scan, as the description buffer: CollectProductData sets
  // every field of it for each product.
  ProductData data{};
  // Every product's description goes through this one buffer, so an element has to be written
  // before the next product is collected.
  data.description_text = description.get();
  OwnerExtraFields own_fields;
  // Read here only when the caller brought no fields and the profile writes them; for other
  // profiles the pointer stays null and is passed on as such.
  if (extra_fields == nullptr && Contains(kProfilesWithProductFields, frame::InstallationProfile())) {
    // Given up before the first element, so that no product is written without its additional
    // fields.
    if (!own_fields.Read(kProductFieldOwner)) {
      text::MarkPieceLost(document);
      return 0;
    }
    // Points at a local declared outside this block, which therefore lasts through the whole scan.
    extra_fields = &own_fields;
  }
  TableScan scan;
  if (!scan.OpenWarehouse(warehouse)) return 0;
  while (scan.Next()) {
    const ProductRecord record(current);
    record.TerminateTexts();
    // Ahead of the collector, so that a product passed over adds nothing to the image list or the
    // described set.
    if (selection.PassedOver(record)) continue;
    CollectTerminatedProductData(record, warehouse, images, described, settings, &data);
    WriteProductElement(document, warehouse, record, data, extra_fields);
    ++written;
  }
  return written;
}

int WyeksportujMagazynUproszczony(host::HostFile* document, const config::ShopSettings& settings) {
  unsigned char* current = PrepareProductTable();
  // Declared before the buffer so that the buffer is freed first.
  RunLists lists;
  DescriptionBuffer description;
  if (description.get() == nullptr) {
    host::ShowMessage(messages::kSimplifiedOutOfMemory.c_str());
    text::MarkPieceLost(document);
    return 0;
  }
  if (current == nullptr) return 0;

  int written = 0;
  ProductData data{};  // one for the scan, as above
  data.description_text = description.get();
  TableScan scan;
  if (!scan.OpenWarehouse(kSimplifiedWarehouse)) return 0;
  while (scan.Next()) {
    const ProductRecord record(current);
    record.TerminateTexts();
    // Only these two rules hold here, whatever the profile: products without stock are written
    // too.
    if (record.number() == 0 || (record.flags() & kFlagWeb) != 0) continue;
    CollectTerminatedProductData(record, kSimplifiedWarehouse, &lists.images, &lists.described, settings, &data);

    const Attribute<sizeof(ProductTableLayout::symbol)> symbol(record.symbol());
    // Cleans the index inside the record, so it comes after the collector, which still sees the
    // index as stored.
    const Attribute<sizeof(ProductTableLayout::index_code)> index(kBlankMarkupFirst, record.index_code());
    const Attribute<kDictionaryTextLength> vat(
        host::GetDictionaryText(nullptr, 0, record.vat_rate_key(), kVatDictionary));
    const Attribute<sizeof(ProductTableLayout::unit)> unit(record.unit());

    // Product 42 with a stock of 2500 thousandths gets id="0000042" and dostepny="2.50". The tag
    // stays open for the unit, which the next call adds before closing it.
    text::_fprintfUTF<"<produkt id=\"%02d%05hu\" symbol=\"%s\" indeks=\"%s\" vat=\"%s\" dostepny=\"%.2f\" ">(
        document, kSimplifiedWarehouse, record.number(), symbol.view(), index.view(), vat.view(),
        record.stock() / 1000.0);
    text::_fprintfUTF<" jm=\"%s\">\n">(document, unit.view());
    text::_fprintfUTF<"</produkt>\n">(document);
    ++written;
  }
  return written;
}

}  // namespace shoplink::catalog
