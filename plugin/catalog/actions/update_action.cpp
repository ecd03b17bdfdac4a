// The update action: "upd.xml" written warehouse by warehouse, then sent.
#include "catalog/actions/update_action.h"

#include "catalog/actions/actions.h"
#include "catalog/actions/export_action_texts.h"
#include "catalog/actions/update_tables.h"
#include "catalog/elements/elements.h"
#include "catalog/sections/sections.h"
#include "frame/host_api.h"
#include "frame/installation_profile.h"
#include "frame/status_box.h"
#include "text/growing_list.h"
#include "text/utf_text_writer.h"

namespace shoplink::catalog {
namespace {

namespace texts = action_texts;

constexpr host::i32 kOkStyle = 1;
constexpr int kFirstSet = 1;
constexpr int kSecondSet = 2;

void Write(host::HostFile* document, const char* tag) { text::_fprintfUTF<"%s">(document, tag); }

// The collected list of one document, released on every path.
struct CollectedListOwner {
  // CollectWarehouse fills all three, but only `list` is written out. The other two exist because
  // the collector needs somewhere to record images and described products.
  CollectedProductList list;
  text::ImageUploadList images;
  text::DescribedProductSet described;
  CollectedListOwner() = default;
  // Copying is barred because the destructor of each copy would release the same lists again.
  CollectedListOwner(const CollectedListOwner&) = delete;
  CollectedListOwner& operator=(const CollectedListOwner&) = delete;
  ~CollectedListOwner() {
    text::ReleaseList(&list);
    text::ReleaseList(&images);
    text::ReleaseList(&described);
  }
};

void WriteProducts(const UpdatePlan& plan, host::HostFile* document, const config::ShopSettings& settings) {
  if (plan.source == ProductSource::kCollectedList) {
    // No image is sent with the update: what the collector finds is dropped.
    CollectedListOwner collected;
    for (const WarehouseRun& run : plan.runs) {
      // A negative result means the warehouse could not be collected at all. The mark makes
      // ConfirmWrittenWhole refuse the document later, so the shop never gets an update that lacks
      // a whole warehouse. The loop still goes on to the remaining runs.
      if (CollectWarehouse(&collected.list, run.warehouse, &collected.images, &collected.described, &settings) < 0) {
        text::MarkPieceLost(document);
      }
    }
    // Written only after the last run, because a later warehouse can still add stock to an entry
    // made by an earlier one.
    WriteCollectedUpdateList(collected.list, document);
    return;
  }
  // Only this branch reads `admit_without_stock` and `unit_records`; a collected list chooses its
  // products by profile in CollectWarehouse.
  for (const WarehouseRun& run : plan.runs) WriteUpdateRecords(run.warehouse, document, run.admit_without_stock);
  if (plan.unit_records) WriteUnitRecords(document);
}

}  // namespace

std::int32_t SHOPLINK_HOSTCALL UpdateOnWeb() {
  const int profile = frame::InstallationProfile();
  if (UpdateInactive(profile)) {
    host::ShowMessage(texts::kUpdateInactive.c_str());
    return 0;
  }
  config::ShopSettings settings;
  config::LoadShopSettings(&settings);
  WriteUpdateDocument(kFirstSet, settings);
  // Both documents use the same file name, so the second may be written only once the first call
  // has finished sending.
  if (WritesSecondUpdate(profile)) WriteUpdateDocument(kSecondSet, settings);
  return 0;
}

void WriteUpdateDocument(int server_set, config::ShopSettings settings) {
  const int profile = frame::InstallationProfile();
  {
    text::OutputDocument document(texts::kUpdateFile);
    if (!document) {
      host::MessageBox(texts::kFileErrorTitle.c_str(), texts::kFileOpenFailed.c_str(), kOkStyle);
      return;
    }
    text::DataDocumentFrame::WriteHeader(document.get());
    Write(document.get(), "<produkty>\n");
    WriteProducts(UpdatePlanFor(profile, server_set), document.get(), settings);
    Write(document.get(), "</produkty>\n");
    if (UpdateHasPromotions(profile)) {
      StatusBox promotions(texts::kNotice.c_str(), texts::kExportingPromotions.c_str());
      Write(document.get(), "<CennikiPromocyjne>\n");
      WritePromotions(document.get());
      Write(document.get(), "</CennikiPromocyjne>\n");
    }
    text::DataDocumentFrame::WriteFooter(document.get());
    // Closed before the check, so that a failure while closing counts as a lost piece too, and
    // before the send reads the file by name.
    document.Close();
    // A document that lost a piece is not sent (the user is told).
    if (!text::ConfirmWrittenWhole(document)) return;
  }
  SendUpdateDocument(texts::kUpdateFile, server_set, settings);
  // Runs whatever became of the first send, since SendUpdateDocument reports no outcome.
  if (SendsUpdateToSecondSetToo(profile)) SendUpdateDocument(texts::kUpdateFile, kSecondSet, settings);
}

}  // namespace shoplink::catalog
