// What the shop learns about a product beyond the plain record fields: the
// name and description texts, the photos (and the images to upload), the
// prices, the mass and the flags. Collected once per product by
// CollectProductData and read by every product writer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "catalog/record/product_record.h"
#include "config/shop_settings.h"
#include "text/escape.h"
#include "text/growing_list.h"

namespace shoplink::catalog {

inline constexpr std::size_t kNameTextSize = 256;
inline constexpr std::size_t kPhotoSize = 256;
inline constexpr std::size_t kPhotoCount = 6;
inline constexpr std::size_t kDescriptionTextSize = 16384;

// The collector's output for one product. Texts are host text, always
// terminated within their capacity; a longer text stops at the capacity (an
// escaped text never inside an entity).
//
// After collection name_text and description_text are safe inside a
// double-quoted attribute for every installation except the description of
// profile 8 (the description file as it stands), which the writers escape.
// Neither holds a control byte that XML cannot carry.
//
// Choices of this collector:
// - The names of profiles 7, 12 and 13 are escaped once for the attribute
//   (EscapeAttribute) and keep their entities, so the shop shows an
//   ampersand or a quoted word as the owner typed it; they are not cleaned
//   again (the description of profile 12, a copy of that name, neither).
// - Where a description file is missing for the profiles that join its lines
//   (30, 35, 38, 41, 45, 46), the record's description is taken cleaned, as
//   every other profile's description is.
// - A photo path from an additional field may use slashes or backslashes;
//   the photo is the file's name and extension either way.
struct ProductData {
  char name_text[kNameTextSize];
  // kDescriptionTextSize bytes of the caller's (DescriptionBuffer), reused
  // for every product.
  char* description_text;
  double prices[5];                      // "cena" to "cena5"
  double gross_prices[5];                // "cena1b" to "cena5b"
  double purchase_prices[2];             // "cenazn", "cenazb"
  char photos[kPhotoCount][kPhotoSize];  // photo 1 is "foto"; 2 to 6 the additional photos
  double mass;
  std::int16_t inactive;
  std::int16_t rounding_block;
  std::int16_t whole_only;
  std::int16_t promotion;
  std::int16_t color;
  std::int32_t pack;  // thousandths
  // The length of name_text and of the description where the collector
  // knows each of their bytes to be the same in UTF-8 (the texts it takes
  // final from the cleaning pass), so that a writer copies them without a
  // look; text::kNoPlainLength otherwise.
  std::size_t name_plain_length = text::kNoPlainLength;
  std::size_t description_plain_length = text::kNoPlainLength;
};

// The description buffer of one export call, in host memory (MemAlloc, zero
// filled), freed on every path out of its scope. get() is null when the host
// had no memory.
class DescriptionBuffer {
 public:
  DescriptionBuffer();
  DescriptionBuffer(const DescriptionBuffer&) = delete;
  DescriptionBuffer& operator=(const DescriptionBuffer&) = delete;
  ~DescriptionBuffer();
  char* get() const { return text_; }

 private:
  char* text_;
};

// Fills `data` for the product in `record` of warehouse `warehouse`: flags,
// mass, prices, photos, name and description, each by the installation
// profile's rule. Adds the images it finds to `images` and, for the
// installations that read a description file once per symbol, the symbol to
// `described`; both lists are borrowed. Reads only the directories
// localImgDir, KatalogObrazkow and KatalogOpisow of `settings`. Changes text
// fields of the record in place (cleaning, and the producer's decimal comma
// for profile 30). `data->description_text` must point to a buffer of
// kDescriptionTextSize bytes; every other field is set anew (a text up to
// its NUL), so that one ProductData serves a whole scan. Any status box it
// opens is closed before it returns. Terminates the record's texts first
// (ProductRecord::TerminateTexts); the cleaning only ever shortens them.
void CollectProductData(const ProductRecord& record, std::int16_t warehouse, text::ImageUploadList* images,
                        text::DescribedProductSet* described, const config::ShopSettings& settings, ProductData* data);

// CollectProductData of a record whose texts the caller has terminated and
// not written since: the scans, which terminate each record before they
// select it.
void CollectTerminatedProductData(const ProductRecord& record, std::int16_t warehouse, text::ImageUploadList* images,
                                  text::DescribedProductSet* described, const config::ShopSettings& settings,
                                  ProductData* data);

// The twelve prices of `data` for the installation profile (the rest of
// `data` is not touched); outputs the profile's rule does not name are 0.
void SelectPrices(const ProductRecord& record, std::int16_t warehouse, ProductData* data);

// The mass for the installation profile (profile 30 also turns the commas of
// the record's producer into full stops).
double CollectMass(const ProductRecord& record);

// The six photos for the installation profile (see product_photos.cpp).
void CollectPhotos(const ProductRecord& record, std::int16_t warehouse, text::ImageUploadList* images,
                   const config::ShopSettings& settings, ProductData* data);

// The symbol's first part: its first piece between full stops (leading full
// stops skipped), or the whole symbol when it has none. "AB.12" gives "AB".
void SymbolFirstPart(const char* symbol, std::span<char> part);

// True when a file exists at `path` (host text, as the host's file
// operations take it).
bool FileExists(const char* path);

}  // namespace shoplink::catalog
