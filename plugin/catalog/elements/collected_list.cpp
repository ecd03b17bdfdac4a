// The collected list: the products of several warehouses, merged by symbol,
// written as a whole.
#include <cstring>

#include "catalog/elements/product_selection.h"
#include "catalog/elements/safe_attribute.h"
#include "catalog/elements/warehouse_export.h"
#include "catalog/record/export_texts.h"
#include "catalog/record/record.h"
#include "frame/host_api.h"
#include "frame/installation_profile.h"
#include "frame/profile_rules.h"
#include "text/escape.h"
#include "text/text_messages.h"
#include "text/utf_text_writer.h"

namespace shoplink::catalog {
namespace {

constexpr auto kNoGrossPrices = kProfiles<48, 69, 76, 91>;
// The description as the full element writes it: these profiles keep the
// description file as it stands, escaped only when written.
constexpr auto kEscapedDescription = kProfiles<8, 11>;

// Copies at most N - 1 characters and always ends the field with a zero, so a longer text is cut:
// a 40-character text in a 32-byte field keeps 31. Null is stored as an empty text.
template <std::size_t N>
void Copy(char (&field)[N], const char* text) {
  host::CopyText(field, text != nullptr ? text : "", static_cast<host::i32>(N - 1));
  field[N - 1] = '\0';
}

const char* SymbolOf(const CollectedEntry& entry) { return entry.symbol; }

// The entry of a (non-empty) symbol: the first entry made with it. Symbols
// are compared as the entries keep them.
CollectedEntry* FindBySymbol(const CollectedProductList& list, const char* symbol) {
  // The symbol is cut exactly as Fill cuts it before the lookup. Compared at full length, a symbol
  // longer than the field would never match its own entry and would be listed twice. An empty
  // symbol finds nothing, so products without one are never merged with each other.
  char kept[sizeof(CollectedEntry::symbol)];
  Copy(kept, symbol);
  if (kept[0] == '\0') return nullptr;
  const std::int32_t position = text::FindByKey(list, kept, SymbolOf);
  return position < 0 ? nullptr : &list.items[position];
}

// False when the list's texts could not grow (the host then ends the work).
bool Fill(CollectedProductList* list, CollectedEntry* entry, std::int16_t warehouse, const ProductRecord& record,
          const ProductData& data) {
  // The identifier is built from this warehouse and product number, and a later merge leaves it
  // alone, so a merged product keeps the identity of the warehouse collected first.
  text::FormatProductId(entry->identifier, warehouse, record.number());
  Copy(entry->symbol, record.symbol());
  Copy(entry->index, record.index_code());
  entry->warehouse = warehouse;
  // Long texts go to the list's shared text store and the entry keeps only a reference, which the
  // writers resolve with KeptText. They have to be copied here, because `data` and its description
  // buffer are reused for the next product.
  if (!text::KeepText(&list->texts, data.name_text, kNameTextSize - 1, &entry->name) ||
      !text::KeepText(&list->texts, data.photos[0], kPhotoSize - 1, &entry->photo) ||
      !text::KeepText(&list->texts, data.description_text, kDescriptionTextSize - 1, &entry->description)) {
    return false;
  }
  entry->group = record.group();
  entry->category = record.category();
  std::memcpy(entry->prices, data.prices, sizeof entry->prices);
  std::memcpy(entry->gross_prices, data.gross_prices, sizeof entry->gross_prices);
  Copy(entry->vat, host::GetDictionaryText(nullptr, 0, record.vat_rate_key(), kVatDictionary));
  // The record counts stock in thousandths: 12500 becomes 12.5 and is written as "12.50".
  entry->stock = record.stock() / 1000.0;
  text::FormatDate(entry->change_date, record.change_date());
  Copy(entry->unit, record.unit());
  Copy(entry->key, record.key());
  entry->mass = data.mass;
  // Unlike the stock, this stays in the record's unit; both writers divide it by 1000 when
  // printing.
  entry->min_stock = record.min_stock();
  return true;
}

// The texts of an entry made safe for their attributes, each in a buffer of
// its own.
struct SafeEntryTexts {
  // Built anew for each entry and kept until its element is printed, because the views passed to
  // the print call point into these buffers.
  SafeEntryTexts(const CollectedProductList& list, const CollectedEntry& entry)
      : symbol(entry.symbol),
        index(entry.index),
        vat(entry.vat),
        photo(text::KeptText(list.texts, entry.photo)),
        unit(entry.unit),
        key(entry.key) {}

  Attribute<sizeof(CollectedEntry::symbol)> symbol;
  Attribute<sizeof(CollectedEntry::index)> index;
  Attribute<sizeof(CollectedEntry::vat)> vat;
  Attribute<kPhotoSize> photo;
  Attribute<sizeof(CollectedEntry::unit)> unit;
  Attribute<sizeof(CollectedEntry::key)> key;
};

// Both writers leave the opening tag unfinished, so this must follow each of them: it adds the
// gross prices where the profile has them, then ends the tag and the element.
void WriteGrossPricesAndEnd(const CollectedEntry& entry, host::HostFile* document, int profile) {
  if (!Contains(kNoGrossPrices, profile)) {
    const double* g = entry.gross_prices;
    text::_fprintfUTF<"cena1b=\"%.2f\" cena2b=\"%.2f\" cena3b=\"%.2f\" cena4b=\"%.2f\" cena5b=\"%.2f\" ">(
        document, g[0], g[1], g[2], g[3], g[4]);
  }
  text::_fprintfUTF<"></produkt>\n">(document);
}

}  // namespace

// Returns the number of products taken, merged ones included, so it can exceed the number of new
// entries: a product whose symbol is already listed counts 1 but adds none. Calls for several
// warehouses share one `list`, and their order decides whose prices and texts a merged product
// keeps.
int CollectWarehouse(CollectedProductList* list, std::int16_t warehouse, text::ImageUploadList* images,
                     text::DescribedProductSet* described, const config::ShopSettings* settings) {
  unsigned char* current = PrepareProductTable();
  DescriptionBuffer description;
  if (description.get() == nullptr) {
    host::ShowMessage(text::messages::kListOutOfMemory.c_str());
    return kCollectionFailed;
  }
  // A host without the product table counts as an empty warehouse, not as a failure, so the caller
  // does not mark its document.
  if (current == nullptr) return 0;

  const ProductSelection selection = ProductSelection::ForCollection(frame::InstallationProfile());
  int taken = 0;
  // One for the scan, as the description buffer: CollectProductData sets
  // every field of it for each product.
  ProductData data{};
  data.description_text = description.get();
  TableScan scan;
  if (!scan.OpenWarehouse(warehouse)) return 0;
  while (scan.Next()) {
    // `current` is the one buffer the scan refills at each step, so nothing read through `record`
    // may be kept past this pass without copying.
    const ProductRecord record(current);
    record.TerminateTexts();
    if (selection.PassedOver(record)) continue;
    // Runs before the symbol lookup, so images and described products are recorded even for a
    // product that is then merged and adds only its stock.
    CollectTerminatedProductData(record, warehouse, images, described, *settings, &data);
    if (CollectedEntry* same = FindBySymbol(*list, record.symbol()); same != nullptr) {
      // Only the stock is summed: 2000 in the first warehouse and 3500 in the second give 5.5.
      // Prices, texts and the change date stay those of the first.
      same->stock += record.stock() / 1000.0;
    } else {
      if (!text::MakeRoom(list)) return taken;
      // Taken only after MakeRoom, since growing the list may move its items.
      CollectedEntry* entry = &list->items[list->count];
      std::memset(entry, 0, sizeof *entry);
      if (!Fill(list, entry, warehouse, record, data)) return taken;
      // The entry is indexed under the position it is about to take, so this must come before the
      // count is raised. Empty symbols stay out of the index, matching FindBySymbol.
      if (entry->symbol[0] != '\0' && !text::IndexElement(list, list->count, SymbolOf)) return taken;
      // Raised last, so an entry that could not be filled or indexed stays outside the list and is
      // never written.
      ++list->count;
    }
    ++taken;
  }
  return taken;
}

void WriteCollectedList(const CollectedProductList& list, host::HostFile* document) {
  const int profile = frame::InstallationProfile();
  for (std::int32_t i = 0; i < list.count; ++i) {
    const CollectedEntry& entry = list.items[i];
    const SafeEntryTexts safe(list, entry);
    const double* p = entry.prices;
    const char* description = text::KeptText(list.texts, entry.description);
    // Profiles 8 and 11 keep the raw description in the list, so it is escaped here; for the
    // others it goes out as it was collected.
    if (Contains(kEscapedDescription, profile)) description = text::EscapeText(description);
    text::_fprintfUTF<
        "<produkt id=\"%s\" symbol=\"%s\" indeks=\"%s\" idmag=\"%d\" nazwa=\"%s\" grupa=\"%d\" "
        "kategoria=\"%d\" cena=\"%.2f\" cena2=\"%.2f\" cena3=\"%.2f\" cena4=\"%.2f\" cena5=\"%.2f\" "
        "vat=\"%s\" dostepny=\"%.2f\" foto=\"%s\" dataZmian=\"%s\" opis=\"%s\" jm=\"%s\" klucz=\"%s\" "
        "stan_min=\"%.2f\" ">(document, entry.identifier, safe.symbol.view(), safe.index.view(), entry.warehouse,
                              text::KeptText(list.texts, entry.name), entry.group, entry.category, p[0], p[1], p[2],
                              p[3], p[4], safe.vat.view(), entry.stock, safe.photo.view(), entry.change_date,
                              description, safe.unit.view(), safe.key.view(), entry.min_stock / 1000);
    WriteGrossPricesAndEnd(entry, document, profile);
  }
}

// Writes the same attributes as WriteCollectedList except the name and the description, so a
// change to the shared ones has to be made in both format strings.
void WriteCollectedUpdateList(const CollectedProductList& list, host::HostFile* document) {
  const int profile = frame::InstallationProfile();
  for (std::int32_t i = 0; i < list.count; ++i) {
    const CollectedEntry& entry = list.items[i];
    const SafeEntryTexts safe(list, entry);
    const double* p = entry.prices;
    text::_fprintfUTF<
        "<produkt id=\"%s\" symbol=\"%s\" indeks=\"%s\" idmag=\"%d\" grupa=\"%d\" kategoria=\"%d\" "
        "cena=\"%.2f\" cena2=\"%.2f\" cena3=\"%.2f\" cena4=\"%.2f\" cena5=\"%.2f\" vat=\"%s\" "
        "dostepny=\"%.2f\" foto=\"%s\" dataZmian=\"%s\" jm=\"%s\" klucz=\"%s\" stan_min=\"%.2f\" ">(
        document, entry.identifier, safe.symbol.view(), safe.index.view(), entry.warehouse, entry.group, entry.category,
        p[0], p[1], p[2], p[3], p[4], safe.vat.view(), entry.stock, safe.photo.view(), entry.change_date,
        safe.unit.view(), safe.key.view(), entry.min_stock / 1000);
    WriteGrossPricesAndEnd(entry, document, profile);
  }
}

}  // namespace shoplink::catalog
