// The photos of a product: from its additional fields or from image files
// named after its symbol, by installation profile.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <span>
#include <system_error>

#include "catalog/record/export_texts.h"
#include "catalog/record/product_data.h"
#include "catalog/record/profile_index.h"
#include "frame/host_api.h"
#include "frame/installation_profile.h"
#include "frame/profile_rules.h"
#include "frame/status_box.h"
#include "text/format.h"

namespace shoplink::catalog {
namespace {

enum class PhotoRule : unsigned char {
  kNone,
  kFieldFoto,             // photo 1 from the additional field "foto"
  kFieldFotoAndFoto2,     // photo 1 from "foto", photo 2 from "foto 2"
  kFieldsFoto1To6,        // photos 1 to 6 from "foto1" to "foto6"
  kSymbolPartUnderscore,  // photos 1 to 4: "<first part>_1.jpg" … from KatalogObrazkow
  kSymbolPartDot,         // photos 1 to 4: "<first part>.1.jpg" … from KatalogObrazkow
  kSymbolUnchecked,       // photo 1: "<symbol>.jpg", not looked for, not uploaded
  kSymbolLocalImages,     // photo 1: "<symbol>.jpg" from localImgDir
  kSymbolImagesNotice,    // photo 1: "<symbol>.jpg" from KatalogObrazkow, under a status box
};

// clang-format off
constexpr ProfileRow<PhotoRule> kPhotoRows[] = {
    {kProfiles<1, 2, 4, 5, 7, 12, 15, 18, 19, 23, 34, 36, 37, 42>, PhotoRule::kFieldFoto},
    {kProfiles<124>,                PhotoRule::kFieldFotoAndFoto2},
    {kProfiles<68>,                 PhotoRule::kFieldsFoto1To6},
    {kProfiles<8>,                  PhotoRule::kSymbolPartUnderscore},
    {kProfiles<13>,                 PhotoRule::kSymbolPartDot},
    {kProfiles<3>,                  PhotoRule::kSymbolUnchecked},
    {kProfiles<22, 35, 195, 221>,   PhotoRule::kSymbolLocalImages},
    {kProfiles<11, 38, 41, 45, 46>, PhotoRule::kSymbolImagesNotice},
};
// Every other profile: no photo.
// clang-format on
constexpr RowIndex kPhotoRuleOf(kPhotoRows, PhotoRule::kNone);

// The four numbered photos: "%s_1.jpg" to "%s_4.jpg", or "%s.1.jpg" to
// "%s.4.jpg".
constexpr int kNumberedPhotos = 4;
constexpr std::int16_t kFileType = 3;   // "plik"
constexpr std::int16_t kImageType = 4;  // "grafika"

// A full path as the host takes it: the directory setting followed directly
// by the file name.
constexpr std::size_t kPathSize = 2 * config::kLocalPathSize;

// Photo `photo` from the additional field `field`: the file name and
// extension of the path it holds, whether or not the file exists; the path
// is uploaded when it does.
void PhotoFromField(const ProductRecord& record, std::int16_t warehouse, const char* field,
                    text::ImageUploadList* images, char (&photo)[kPhotoSize]) {
  alignas(8) unsigned char bytes[kExtraFieldRecordSize] = {};
  ExtraFieldRecord extra(bytes);
  if (host::GetExtraField(0, record.number(), warehouse, kProductFieldOwner, field, bytes, 0) < 0) return;
  extra.TerminateTexts();
  if (extra.data_type() != kFileType && extra.data_type() != kImageType) return;
  // Windows takes a slash as a separator too (the store's relative paths
  // use it): the photo is the file's name either way.
  char windows_path[kPhotoSize];
  const std::size_t length = strnlen(extra.value_text(), kPhotoSize - 1);
  std::memcpy(windows_path, extra.value_text(), length);
  windows_path[length] = '\0';
  std::replace(windows_path, windows_path + length, '/', '\\');
  char name[kPhotoSize];  // SplitPath fills both
  char extension[kPhotoSize];
  text::SplitPath(windows_path, name, extension, {}, {});
  text::FormatText<"%s.%s">(photo, name, extension);
  if (FileExists(extra.value_text())) text::AddImageUpload(images, extra.value_text(), photo);
}

// Photo `photo` named `file_name`, kept when it exists in `directory`.
void PhotoFromDirectory(const char* directory, const char* file_name, text::ImageUploadList* images, bool with_notice,
                        char (&photo)[kPhotoSize]) {
  char path[kPathSize] = {};
  text::FormatText<"%s%s">(path, directory, file_name);
  if (!FileExists(path)) return;
  text::FormatText<"%s">(photo, file_name);
  if (with_notice) {
    StatusBox notice(messages::kNoticeTitle.c_str(), messages::kAddingDescription.c_str());
    text::AddImageUpload(images, path, photo);
  } else {
    text::AddImageUpload(images, path, photo);
  }
}

}  // namespace

void SymbolFirstPart(const char* symbol, std::span<char> part) {
  const char* start = symbol;
  while (*start == '.') ++start;
  std::size_t length = std::strcspn(start, ".");
  if (length == 0) {
    start = symbol;
    length = std::strlen(symbol);
  }
  text::FormatText<"%.*s">(part, static_cast<int>(length), start);
}

bool FileExists(const char* path) {
  if (path == nullptr || *path == '\0') return false;
  std::error_code error;
  return std::filesystem::exists(std::filesystem::path(path), error);
}

void CollectPhotos(const ProductRecord& record, std::int16_t warehouse, text::ImageUploadList* images,
                   const config::ShopSettings& settings, ProductData* data) {
  auto& photos = data->photos;
  char name[kPhotoSize];  // the file name a rule looks for, formatted before use
  const PhotoRule rule = kPhotoRuleOf.For(frame::InstallationProfile());
  switch (rule) {
    case PhotoRule::kNone:
      break;
    case PhotoRule::kFieldFoto:
      PhotoFromField(record, warehouse, messages::kPhotoField.c_str(), images, photos[0]);
      break;
    case PhotoRule::kFieldFotoAndFoto2:
      PhotoFromField(record, warehouse, messages::kPhotoField.c_str(), images, photos[0]);
      PhotoFromField(record, warehouse, messages::kSecondPhotoField.c_str(), images, photos[1]);
      break;
    case PhotoRule::kFieldsFoto1To6:
      for (std::size_t i = 0; i < kPhotoCount; ++i) {
        PhotoFromField(record, warehouse, messages::kNumberedPhotoFields[i], images, photos[i]);
      }
      break;
    case PhotoRule::kSymbolPartUnderscore:
    case PhotoRule::kSymbolPartDot: {
      char part[sizeof(ProductTableLayout::symbol)] = {};
      SymbolFirstPart(record.symbol(), part);
      const char separator = rule == PhotoRule::kSymbolPartUnderscore ? '_' : '.';
      for (int i = 0; i < kNumberedPhotos; ++i) {
        text::FormatText<"%s%c%d.jpg">(name, part, separator, i + 1);
        PhotoFromDirectory(settings.KatalogObrazkow, name, images, false, photos[i]);
      }
      break;
    }
    case PhotoRule::kSymbolUnchecked:
      text::FormatText<"%s.jpg">(photos[0], record.symbol());
      break;
    case PhotoRule::kSymbolLocalImages:
      text::FormatText<"%s.jpg">(name, record.symbol());
      PhotoFromDirectory(settings.localImgDir, name, images, false, photos[0]);
      break;
    case PhotoRule::kSymbolImagesNotice:
      text::FormatText<"%s.jpg">(name, record.symbol());
      PhotoFromDirectory(settings.KatalogObrazkow, name, images, true, photos[0]);
      break;
  }
}

}  // namespace shoplink::catalog
