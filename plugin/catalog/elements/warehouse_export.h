// The product section of a catalogue document, warehouse by warehouse: the
// full elements of one warehouse (WyeksportujMagazyn), the collected list
// that merges the products of several warehouses by symbol, and the
// simplified elements of the products-only document.
//
// Each scan of a warehouse reads the host's product table (49) into its
// current record buffer and is ended (CursorClose, DestroyCursor) on every
// path. A host whose product records are not the 1024 bytes the plug-in
// reads gives no products (the attach refuses such a host anyway).
#pragma once

#include <cstdint>

#include "catalog/elements/extra_fields.h"
#include "catalog/record/record.h"
#include "config/shop_settings.h"
#include "frame/host_types.h"
#include "text/format.h"
#include "text/growing_list.h"

namespace shoplink::catalog {

// One entry of the collected list: the first product met with its symbol,
// with the stocks of the later ones added. The identifier, the VAT text and
// the unit are as wide as the values they take, so that nothing is cut. The
// name, the photo and the description are kept in the list's texts
// (text::KeptText), each as long as it is, so that an entry takes what its
// product writes rather than the longest description possible.
struct CollectedEntry {
  char identifier[text::kProductIdSize];
  char symbol[sizeof(ProductTableLayout::symbol)];
  // Beside the symbol: a later product of the symbol finds it and adds to
  // it in one line of memory.
  double stock;                                        // units, summed over the merged products
  char index[sizeof(ProductTableLayout::index_code)];  // as stored, not cleaned
  std::int16_t warehouse;
  std::uint32_t name;  // offsets in the list's texts
  std::int16_t group;
  std::int16_t category;
  double prices[5];
  double gross_prices[5];
  char vat[32];
  std::uint32_t photo;
  char change_date[11];
  std::uint32_t description;
  char unit[sizeof(ProductTableLayout::unit)];
  char key[sizeof(ProductTableLayout::key)];
  double mass;       // kept, not written
  double min_stock;  // thousandths
};

// Grows by 1000 entries at a time; its owner releases it with ReleaseList.
// Entries with a symbol are indexed by it, so that finding the entry of a
// symbol does not compare with every entry.
using CollectedProductList = text::GrowingList<CollectedEntry>;

// Writes the full element of every product of `warehouse` that passes the
// selection rules (see warehouse_export.cpp) into the open document;
// `admit_without_stock` lets products with stock 0 or below through too.
// The image list and the described set are borrowed. Returns the number of
// elements written: 0 when the warehouse has no data, and 0 with a message
// when the description buffer cannot be had (the document is then marked as
// having lost a piece, text::MarkPieceLost). The additional fields of the
// profiles that write them come from `extra_fields` (those of the whole
// document, read once) or, when it is null, are read for this warehouse.
int WyeksportujMagazyn(std::int16_t warehouse, host::HostFile* document, text::ImageUploadList* images,
                       text::DescribedProductSet* described, const config::ShopSettings& settings,
                       bool admit_without_stock, const OwnerExtraFields* extra_fields = nullptr);

// Adds the selected products of `warehouse` to `list`: a product whose
// (non-empty) symbol is listed already adds its stock to that entry; any
// other gets an entry of its own. Returns the number of products taken
// (added or merged). When the list cannot grow the host is told to end the
// work and the products taken so far are returned. kCollectionFailed (with a
// message) when the description buffer cannot be had: the warehouse is
// missing from the list, and a document written from it lost a piece.
inline constexpr int kCollectionFailed = -1;
int CollectWarehouse(CollectedProductList* list, std::int16_t warehouse, text::ImageUploadList* images,
                     text::DescribedProductSet* described, const config::ShopSettings* settings);

// Writes every entry, in list order, in the collected form of the catalogue
// (WriteCollectedList) or of the update document (WriteCollectedUpdateList:
// without "nazwa" and "opis").
void WriteCollectedList(const CollectedProductList& list, host::HostFile* document);
void WriteCollectedUpdateList(const CollectedProductList& list, host::HostFile* document);

// The simplified elements of the products of warehouse 0 without bit 0x40
// (identifier, symbol, index, VAT, stock and unit). Images found on the way
// are not uploaded. Returns the number of elements written; 0 with a
// message when the description buffer cannot be had (the document marked as
// having lost a piece).
int WyeksportujMagazynUproszczony(host::HostFile* document, const config::ShopSettings& settings);

}  // namespace shoplink::catalog
