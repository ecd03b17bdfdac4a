// CollectProductData: flags, mass, prices, photos, then the name and
// description texts and their final cleaning.
#include "catalog/record/product_data.h"

#include <cstdlib>
#include <cstring>
#include <span>

#include "catalog/record/description_files.h"
#include "catalog/record/export_texts.h"
#include "catalog/record/profile_index.h"
#include "frame/host_api.h"
#include "frame/installation_profile.h"
#include "frame/profile_rules.h"
#include "text/escape.h"
#include "text/format.h"

namespace shoplink::catalog {
namespace {

// Where name_text comes from.
enum class NameRule : unsigned char {
  kCleanName,         // the cleaned record name
  kCleanDescription,  // the cleaned record description (the final cleaning falls back to the name)
  kAttributeSafe,     // the record name escaped for an attribute (see below)
  kRawDescription,    // the record description, not cleaned here
  kEmpty,             // nothing (the final cleaning makes it the cleaned name)
};

// Where description_text comes from.
enum class DescriptionRule : unsigned char {
  kCleanDescription,  // the cleaned record description (cleaned again finally)
  kSameAsName,        // a copy of name_text
  kDescriptionField,  // the additional field "opis" of type text, else the cleaned name
  kEmpty,
  kFirstLine,      // the first line of the description file, else the record description
  kWholeFileOnce,  // the whole description file once per symbol in an export, then "Pominiety"
  kWholeFile,      // the whole description file, else the record description
  kJoinedUtf8,     // the joined lines of a UTF-8 description file, else the record description
  kJoinedWindows,  // the same from a Windows-1250 file
};

struct TextRule {
  NameRule name;
  DescriptionRule description;
};

// The names of profiles 7, 12 and 13 are escaped once for the attribute and
// keep their entities: the shop shows "Kubek & spodek" or a quoted word as
// the owner typed it, where the cleaning of the other profiles would leave
// blanks. Their name is therefore not cleaned again at the end.
// clang-format off
constexpr ProfileRow<TextRule> kTextRows[] = {
    {kProfiles<1, 4, 6, 14, 15, 16, 17, 18, 19, 21, 24, 36, 37, 40, 42, 43, 44, 48, 55, 59, 62, 63, 67, 68, 69, 75,
               76, 77, 91, 93, 94, 99, 101, 102, 104, 110, 112, 113, 114, 115, 118, 138, 140, 154, 159, 173, 178,
               186, 189, 199, 212, 217, 219, 224, 225, 228, 229>,
                                      {NameRule::kCleanName, DescriptionRule::kSameAsName}},
    {kProfiles<2, 5>,                 {NameRule::kCleanName, DescriptionRule::kDescriptionField}},
    {kProfiles<3, 22, 47>,            {NameRule::kCleanDescription, DescriptionRule::kEmpty}},
    {kProfiles<7, 13>,                {NameRule::kAttributeSafe, DescriptionRule::kFirstLine}},
    {kProfiles<8>,                    {NameRule::kRawDescription, DescriptionRule::kWholeFileOnce}},
    {kProfiles<9, 10, 20>,            {NameRule::kEmpty, DescriptionRule::kEmpty}},
    {kProfiles<11>,                   {NameRule::kCleanName, DescriptionRule::kWholeFile}},
    {kProfiles<12>,                   {NameRule::kAttributeSafe, DescriptionRule::kSameAsName}},
    {kProfiles<30>,                   {NameRule::kCleanName, DescriptionRule::kJoinedUtf8}},
    {kProfiles<35, 38, 41, 45, 46>,   {NameRule::kCleanName, DescriptionRule::kJoinedWindows}},
    {kProfiles<60, 79, 95>,           {NameRule::kCleanDescription, DescriptionRule::kEmpty}},
};
constexpr TextRule kDefaultTextRule{NameRule::kCleanName, DescriptionRule::kCleanDescription};
constexpr RowIndex kTextRuleOf(kTextRows, kDefaultTextRule);

// Final cleaning, by the profiles each step leaves out.
constexpr ProfileSet kNoNameFallback = kProfiles<8, 30>;                                  // empty name: the cleaned name
constexpr ProfileSet kDescriptionUncleaned = kProfiles<8, 12, 30, 35, 38, 41, 45, 46>;  // description cleaned
constexpr ProfileSet kNameKeepsEntities = kProfiles<7, 12, 13>;                          // name cleaned
// clang-format on

// Profile 30 keeps the mass in the producer field.
constexpr int kMassInProducerProfile = 30;

// The control bytes XML cannot carry dropped from a collected text, in the
// same pass as its cleaning where it is cleaned.
void CleanFinally(char* text, bool blank_markup) {
  if (blank_markup) {
    text::BlankMarkupDroppingControls(text);
  } else {
    text::DropControlBytes(text);
  }
}

void CopyInto(std::span<char> buffer, const char* text) {
  host::CopyText(buffer.data(), text, static_cast<host::i32>(buffer.size() - 1));
}

// The record name escaped for an attribute, trimmed first.
void AttributeSafeName(const ProductRecord& record, std::span<char> name_text) {
  char name[sizeof(ProductTableLayout::name)];
  std::memcpy(name, record.name(), sizeof name);
  host::TrimText(name);
  name_text[0] = '\0';
  AppendEscaped(name_text, text::EscapeAttribute(name));
}

// How the final cleaning treats a profile's texts.
struct FinalCleaning {
  bool name_falls_back;      // an empty name becomes the cleaned record name
  bool name_blanked;         // the name's markup blanked, else only its control bytes dropped
  bool description_blanked;  // the same for the description
  // A name or description cleaned from a record text is cleaned finally in
  // the pass that takes it (text::BlankMarkupInto) where the final cleaning
  // blanks it. A name that the description copies is taken so only when the
  // copy is blanked too: the copy is then the cleaned name.
  bool name_in_one_pass;
};

FinalCleaning FinalCleaningOf(int profile, const TextRule& rule) {
  FinalCleaning cleaning{};
  cleaning.name_falls_back = !kNoNameFallback.Has(profile);
  cleaning.name_blanked = !kNameKeepsEntities.Has(profile);
  cleaning.description_blanked = !kDescriptionUncleaned.Has(profile);
  cleaning.name_in_one_pass =
      cleaning.name_blanked && (rule.description != DescriptionRule::kSameAsName || cleaning.description_blanked);
  return cleaning;
}

// The cleaned record text `source` as name_text. True when name_text is
// final already: taken in one pass, and not empty before its final cleaning
// (an empty one is left to the fallback to the name).
bool CleanName(char* source, const FinalCleaning& cleaning, ProductData* data) {
  if (!cleaning.name_in_one_pass) {
    CopyInto(data->name_text, text::BlankMarkup(source));
    return false;
  }
  text::BlankMarkupInto(source, data->name_text, &data->name_plain_length);
  return source[0] != '\0';
}

// Fills name_text by `rule`; true when it is final already (CleanName).
bool FillName(NameRule rule, const ProductRecord& record, const FinalCleaning& cleaning, ProductData* data) {
  switch (rule) {
    case NameRule::kCleanName:
      return CleanName(record.name(), cleaning, data);
    case NameRule::kCleanDescription:
      return CleanName(record.description(), cleaning, data);
    case NameRule::kAttributeSafe:
      AttributeSafeName(record, data->name_text);
      break;
    case NameRule::kRawDescription:
      CopyInto(data->name_text, record.description());
      break;
    case NameRule::kEmpty:
      break;
  }
  return false;
}

// The record description as the fallback of a description file: cleaned
// like every other description, since for these profiles nothing cleans it
// later and the raw text could carry markup into the attribute.
void FallBackToDescription(const ProductRecord& record, std::span<char> description) {
  CopyInto(description, text::BlankMarkup(record.description()));
}

// The cleaned record text `source` as the description; true when it is final
// already (see FinalCleaning).
bool CleanDescription(char* source, const FinalCleaning& cleaning, std::span<char> description,
                      std::size_t* plain_length) {
  if (!cleaning.description_blanked) {
    CopyInto(description, text::BlankMarkup(source));
    return false;
  }
  text::BlankMarkupInto(source, description, plain_length);
  return true;
}

// Fills the description by `rule`; true when it is final already.
bool FillDescription(DescriptionRule rule, const ProductRecord& record, std::int16_t warehouse,
                     text::DescribedProductSet* described, const config::ShopSettings& settings,
                     const FinalCleaning& cleaning, bool name_final, ProductData* data) {
  const std::span<char> description(data->description_text, kDescriptionTextSize);
  // The description file's path, made only for the rules that read one.
  char path[2 * config::kLocalPathSize];
  const auto file_of = [&](const char* stem) {
    DescriptionFilePath(settings.KatalogOpisow, stem, path);
    return path;
  };
  switch (rule) {
    case DescriptionRule::kCleanDescription:
      // Cleaned here and again finally, so markup at either end is trimmed.
      return CleanDescription(record.description(), cleaning, description, &data->description_plain_length);
    case DescriptionRule::kSameAsName:
      // A final name is what the final cleaning makes of the name it was
      // taken from, and so what it would make of this copy.
      CopyInto(description, data->name_text);
      return name_final && cleaning.description_blanked;
    case DescriptionRule::kDescriptionField: {
      alignas(8) unsigned char bytes[kExtraFieldRecordSize] = {};
      ExtraFieldRecord field(bytes);
      if (host::GetExtraField(0, record.number(), warehouse, kProductFieldOwner, messages::kDescriptionField.c_str(),
                              bytes, 0) >= 0 &&
          (field.TerminateTexts(), field.data_type() == text::kFieldText)) {
        CopyInto(description, field.value_text());
      } else {
        return CleanDescription(record.name(), cleaning, description, &data->description_plain_length);
      }
      break;
    }
    case DescriptionRule::kEmpty:
      break;
    case DescriptionRule::kFirstLine:
      if (!ReadFirstLine(file_of(record.symbol()), description)) CopyInto(description, record.description());
      break;
    case DescriptionRule::kWholeFileOnce: {
      // Every reader takes the description up to its NUL, which each path
      // below writes: the buffer is not cleared whole.
      if (!text::AddDescribedProduct(described, record.symbol())) {
        CopyInto(description, messages::kSkipped.c_str());
        break;
      }
      char stem[sizeof(ProductTableLayout::symbol)] = {};
      SymbolFirstPart(record.symbol(), stem);
      ReadWholeFile(file_of(stem), description);
      break;
    }
    case DescriptionRule::kWholeFile:
      if (!ReadWholeFile(file_of(record.symbol()), description) || description[0] == '\0') {
        CopyInto(description, record.description());
      }
      break;
    case DescriptionRule::kJoinedUtf8:
    case DescriptionRule::kJoinedWindows:
      ReadJoinedLines(file_of(record.symbol()),
                      rule == DescriptionRule::kJoinedUtf8 ? LineEncoding::kUtf8 : LineEncoding::kWindows1250,
                      description);
      if (description[0] == '\0') FallBackToDescription(record, description);
      break;
  }
  return false;
}

}  // namespace

DescriptionBuffer::DescriptionBuffer()
    : text_(static_cast<char*>(host::MemAlloc(1, static_cast<std::uint32_t>(kDescriptionTextSize)))) {}

DescriptionBuffer::~DescriptionBuffer() {
  if (text_ != nullptr) host::MemFree(text_);
}

double CollectMass(const ProductRecord& record) {
  if (frame::InstallationProfile() == kMassInProducerProfile) {
    for (char* p = record.producer(); *p != '\0'; ++p) {
      if (*p == ',') *p = '.';
    }
    return std::atof(record.producer());
  }
  const char* conv_unit = record.conv_unit();
  const bool weighed = std::memcmp(conv_unit, "kg", 2) == 0 || std::memcmp(conv_unit, "litr", 4) == 0;
  if (weighed && record.conv_factor() != 0) return record.conv_factor() / 10000.0;
  if (std::strcmp(record.unit(), "kg") == 0) return 1.0;
  return 0;
}

void CollectProductData(const ProductRecord& record, std::int16_t warehouse, text::ImageUploadList* images,
                        text::DescribedProductSet* described, const config::ShopSettings& settings, ProductData* data) {
  record.TerminateTexts();
  CollectTerminatedProductData(record, warehouse, images, described, settings, data);
}

void CollectTerminatedProductData(const ProductRecord& record, std::int16_t warehouse, text::ImageUploadList* images,
                                  text::DescribedProductSet* described, const config::ShopSettings& settings,
                                  ProductData* data) {
  const int profile = frame::InstallationProfile();

  // 1. Photos cleared (every reader takes a photo up to its NUL), flags,
  // colour and package.
  for (char* photo : data->photos) photo[0] = '\0';
  const std::uint32_t flags = record.flags();
  data->inactive = (flags & kFlagInactive) != 0 ? 1 : 0;
  data->rounding_block = (flags & kFlagRoundingBlock) != 0 ? 1 : 0;
  data->whole_only = (flags & kFlagWholeOnly) != 0 ? 1 : 0;
  data->promotion = (flags & kFlagPromotion) != 0 ? 1 : 0;
  data->color = record.color();
  data->pack = record.pack_quantity();

  // 2 to 4. Mass, prices, photos.
  data->mass = CollectMass(record);
  SelectPrices(record, warehouse, data);
  CollectPhotos(record, warehouse, images, settings, data);

  // 5. Name and description.
  const std::span<char> description(data->description_text, kDescriptionTextSize);
  data->name_text[0] = '\0';
  description[0] = '\0';
  data->name_plain_length = text::kNoPlainLength;
  data->description_plain_length = text::kNoPlainLength;
  const TextRule& rule = kTextRuleOf.For(profile);
  const FinalCleaning cleaning = FinalCleaningOf(profile, rule);
  const bool name_final = FillName(rule.name, record, cleaning, data);
  const bool description_final =
      FillDescription(rule.description, record, warehouse, described, settings, cleaning, name_final, data);

  // 6. Final cleaning, of the texts not taken final already.
  if (!name_final) {
    data->name_plain_length = text::kNoPlainLength;
    if (cleaning.name_falls_back && data->name_text[0] == '\0') {
      CopyInto(data->name_text, text::BlankMarkup(record.name()));
    }
    CleanFinally(data->name_text, cleaning.name_blanked);
  }
  if (!description_final) {
    data->description_plain_length = text::kNoPlainLength;
    CleanFinally(data->description_text, cleaning.description_blanked);
  }
}

}  // namespace shoplink::catalog
