// ProductPushHook: a new product of the host's product editor pushed to the
// shop in "product.xml", the shop's identifier kept in the row's index code
// (the field the editor labels PLU).
#include <cstring>

#include "catalog/elements/elements.h"
#include "catalog/record/record.h"
#include "frame/host_api.h"
#include "frame/installation_profile.h"
#include "frame/profile_rules.h"
#include "frame/table_hooks.h"
#include "text/growing_list.h"
#include "text/utf_text_writer.h"
#include "workflows/push_texts.h"
#include "workflows/record_push.h"
#include "workflows/workflows.h"

namespace shoplink::workflows {
namespace {

namespace texts = push_texts;
using catalog::Contains;
using catalog::kProfiles;

// The editor's event for a new product.
constexpr host::HookArgument kNewProductEvent = 23;
constexpr auto kPushingProfiles = kProfiles<21, 26>;
// These installations keep their own code in the index: no warning about a
// filled one, and the shop's identifier is not written into it.
constexpr auto kIndexKeptProfiles = kProfiles<26>;

constexpr const char* kProductsOpening = "<produkty>\n";
constexpr const char* kProductsClosing = "</produkty>\n";

// The index code's room: 16 characters and the NUL.
constexpr std::size_t kIndexCodeWidth = sizeof(catalog::ProductTableLayout::index_code);

bool IndexCodeFilled(const unsigned char* row) { return row[offsetof(catalog::ProductTableLayout, index_code)] != 0; }

// The two lists the collector fills, fresh for the one product and released
// right after its element: its images are not uploaded.
struct FreshLists {
  text::ImageUploadList images;
  text::DescribedProductSet described;
  FreshLists() = default;
  FreshLists(const FreshLists&) = delete;
  FreshLists& operator=(const FreshLists&) = delete;
  ~FreshLists() {
    text::ReleaseList(&images);
    text::ReleaseList(&described);
  }
};

// Collects and writes the product from a copy of the row, so that the
// cleaning of its texts leaves the editor's row as the user typed it.
void WriteProduct(const unsigned char* row, host::TableDescriptor* table, const config::ShopSettings& settings,
                  host::HostFile* document) {
  alignas(8) unsigned char copy[catalog::kProductRecordSize];
  std::memcpy(copy, row, sizeof copy);
  const catalog::ProductRecord record(copy);
  const host::i16* sub_number = host::GetRecordSubNumberRef();
  const std::int16_t warehouse = sub_number != nullptr ? *sub_number : 0;
  char description[catalog::kDescriptionTextSize] = {};
  catalog::ProductData data{};
  data.description_text = description;
  {
    FreshLists lists;
    catalog::CollectProductData(record, warehouse, &lists.images, &lists.described, settings, &data);
    const unsigned char* current = table != nullptr ? host::RecordBufferOf(table) : nullptr;
    catalog::WriteProductPushElement(document, warehouse, record, data, current);
  }
}

// The shop's identifier as the row's index code, cut to its 16 characters.
void KeepShopIdentifier(unsigned char* row, const char* identifier) {
  char* index_code = reinterpret_cast<char*>(row + offsetof(catalog::ProductTableLayout, index_code));
  const std::size_t length = strnlen(identifier, kIndexCodeWidth - 1);
  std::memcpy(index_code, identifier, length);
  std::memset(index_code + length, 0, kIndexCodeWidth - length);
}

}  // namespace

std::int32_t SHOPLINK_HOSTCALL ProductPushHook(host::HookArgument a1, host::HookArgument a2, host::HookArgument a3,
                                               host::HookArgument a4, host::HookArgument a5, host::HookArgument a6,
                                               host::HookArgument a7, host::HookArgument a8, host::HookArgument a9,
                                               host::HookArgument a10, host::HookArgument a11) {
  PushCall call(catalog::kProductTableNumber, texts::kProductFile);
  const int profile = frame::InstallationProfile();
  if (a1 != kNewProductEvent || !Contains(kPushingProfiles, profile)) {
    return frame::PassOnTableHook(frame::HookedTable::kProduct, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11);
  }
  if (!AskedYes(texts::kSendProductQuestion.c_str())) return 0;
  // A missing row is a product without a number: nothing to warn about,
  // nothing to write.
  unsigned char* row = EditorRow(a4, a6);
  if (row != nullptr && !Contains(kIndexKeptProfiles, profile) && IndexCodeFilled(row) &&
      AskedYes(texts::kAlreadySentQuestion.c_str())) {
    return 0;
  }

  config::ShopSettings settings;
  config::LoadShopSettings(&settings);
  text::OutputDocument document(DocumentPath(call));
  if (!document) {
    ShowOpenFailed();
    return 0;
  }
  text::DataDocumentFrame::WriteHeader(document.get());
  text::_fprintfUTF<"%s">(document.get(), kProductsOpening);
  AnswerBuffer answer;
  const catalog::ProductRecord product(row);
  if (answer.get() == nullptr || row == nullptr || product.number() == 0 ||
      (product.flags() & catalog::kFlagWeb) != 0) {
    host::ShowMessage(texts::kProductNotExportable.c_str());
  } else {
    WriteProduct(row, call.table(), settings, document.get());
  }
  text::_fprintfUTF<"%s">(document.get(), kProductsClosing);
  text::DataDocumentFrame::WriteFooter(document.get());
  document.Close();
  SendPushAndShowVerdict(call, settings, document, texts::kProductScript, answer, [&](const char* payload) {
    if (row != nullptr && !Contains(kIndexKeptProfiles, profile)) KeepShopIdentifier(row, payload);
    host::MessageBox(texts::kNotice.c_str(), texts::kVerified.c_str(), kOkStyle);
  });
  return 0;
}

}  // namespace shoplink::workflows
