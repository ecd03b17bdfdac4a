// The export action: "data.xml" written section by section, then sent.
#include "catalog/actions/export_action.h"

#include <optional>

#include "catalog/actions/actions.h"
#include "catalog/actions/data_document_send.h"
#include "catalog/actions/export_action_texts.h"
#include "catalog/actions/export_tables.h"
#include "catalog/actions/price_list_export.h"
#include "catalog/elements/elements.h"
#include "frame/host_api.h"
#include "frame/installation_profile.h"
#include "frame/status_box.h"
#include "platform/platform.h"
#include "text/growing_list.h"
#include "text/utf_text_writer.h"
#include "transport/transport.h"

namespace shoplink::catalog {
namespace {

namespace texts = action_texts;

constexpr std::uint32_t kBoxPauseMs = 200;
constexpr host::i32 kOkStyle = 1;
constexpr int kFirstSet = 1;
constexpr int kSecondSet = 2;
// The products-only document always goes to the second account.
constexpr int kProductsFileSet = 2;

constexpr const char* kProductsOpening = "<produkty>\n";
constexpr const char* kProductsClosing = "</produkty>\n";

// Releases the collected list on every way out of the scope. Copying is deleted because two owners
// would release the same list twice.
struct CollectedListOwner {
  CollectedProductList list;
  CollectedListOwner() = default;
  CollectedListOwner(const CollectedListOwner&) = delete;
  CollectedListOwner& operator=(const CollectedListOwner&) = delete;
  ~CollectedListOwner() { text::ReleaseList(&list); }
};

// The tag is passed as the argument of a fixed "%s" format, so a percent sign in it would be
// written as it stands and not read as a conversion.
void Write(host::HostFile* document, const char* tag) { text::_fprintfUTF<"%s">(document, tag); }

void FileOpenFailed() { host::MessageBox(texts::kFileErrorTitle.c_str(), texts::kFileOpenFailed.c_str(), kOkStyle); }

// The file's order is the same either way: opening tag, body, closing tag. `tags_outside_box` only
// moves the two tags before the status box opens and after it closes. A section not written for
// this profile leaves no tags, box or pause.
void WriteSection(const DocumentSection& section, host::HostFile* document, int profile) {
  if (!IsWritten(section, profile)) return;
  if (section.tags_outside_box) Write(document, section.opening);
  {
    StatusBox box(texts::kNotice.c_str(), section.status);
    if (section.pause) platform::Pause(kBoxPauseMs);
    if (!section.tags_outside_box) Write(document, section.opening);
    section.write(document);
    if (!section.tags_outside_box) Write(document, section.closing);
  }
  if (section.tags_outside_box) Write(document, section.closing);
}

// Works in one of two ways. With a collected list, all warehouses are gathered first and written
// once at the end; otherwise each run writes its products straight into the document. Both ways
// add to the same image list and described-product set, so these carry over from one warehouse to
// the next.
void WriteProducts(const ProductPlan& plan, host::HostFile* document, RunLists* lists,
                   const config::ShopSettings& settings) {
  if (plan.source == ProductSource::kCollectedList) {
    CollectedListOwner collected;
    for (const WarehouseRun& run : plan.runs) {
      // A negative result marks the document but does not stop the loop: the remaining warehouses
      // are still collected and the list is still written. The mark is what later keeps the file
      // from being sent.
      if (CollectWarehouse(&collected.list, run.warehouse, &lists->images, &lists->described, &settings) < 0) {
        text::MarkPieceLost(document);
      }
    }
    WriteCollectedList(collected.list, document);
    return;
  }
  // The products' additional fields, read once for every warehouse.
  OwnerExtraFields extra_fields;
  // Profiles outside the list never call Read, and their runs get `extra_fields` as constructed.
  // When a read fails, no product is written, yet the caller still adds the closing tag and the
  // later sections.
  if (Contains(kProfilesWithProductFields, frame::InstallationProfile()) && !extra_fields.Read(kProductFieldOwner)) {
    text::MarkPieceLost(document);
    return;
  }
  for (const WarehouseRun& run : plan.runs) {
    WyeksportujMagazyn(run.warehouse, document, &lists->images, &lists->described, settings, run.admit_without_stock,
                       &extra_fields);
  }
}

// Writes the whole document; false when it could not be created or lost a
// piece on the way (the user is told either way, and nothing is sent).
bool WriteDocument(int server_set, const config::ShopSettings& settings, RunLists* lists, int profile) {
  // Held in an optional so that the box can be closed before the end of the function.
  std::optional<StatusBox> opening(std::in_place, texts::kNotice.c_str(), texts::kOpeningDataFile.c_str());
  platform::Pause(kBoxPauseMs);
  text::OutputDocument document(texts::kDataFile);
  // The box is closed before the message, so no box outlives the action.
  opening.reset();
  if (!document) {
    FileOpenFailed();
    return false;
  }
  text::DataDocumentFrame::WriteHeader(document.get());
  for (const DocumentSection& section : SectionsBeforeProducts()) WriteSection(section, document.get(), profile);
  {
    // Stays open over the sections after the products and the file's end.
    StatusBox products(texts::kNotice.c_str(), texts::kExportingProducts.c_str());
    platform::Pause(kBoxPauseMs);
    Write(document.get(), kProductsOpening);
    WriteProducts(ProductPlanFor(profile, server_set), document.get(), lists, settings);
    Write(document.get(), kProductsClosing);
    for (const DocumentSection& section : SectionsAfterProducts()) WriteSection(section, document.get(), profile);
    text::DataDocumentFrame::WriteFooter(document.get());
    // Closed before the check below and before the upload, which takes the file by its name.
    document.Close();
  }
  return text::ConfirmWrittenWhole(document);
}

}  // namespace

// Both documents use the name "data.xml", so the first must be written and sent before the second
// overwrites it. No step reports failure back: a failed first document stops neither the second
// nor the price lists, and the host gets 0 regardless.
std::int32_t SHOPLINK_HOSTCALL ExportToWeb() {
  config::ShopSettings settings;
  config::LoadShopSettings(&settings);
  WriteDataDocument(kFirstSet, settings);
  if (WritesSecondDocument(frame::InstallationProfile())) WriteDataDocument(kSecondSet, settings);
  if (SendsPriceLists(frame::InstallationProfile())) WyeksportujCennik(settings);
  return 0;
}

void WriteDataDocument(int server_set, const config::ShopSettings& settings) {
  RunLists lists;
  const int profile = frame::InstallationProfile();
  if (WritesProductsFileOnly(profile)) {
    ExportProductsFile(settings);
    return;
  }
  if (ExportUnavailable(profile)) {
    host::ShowMessage(texts::kExportUnavailable.c_str());
    return;
  }
  // On failure the run's lists are released by `lists` going out of scope.
  if (!WriteDocument(server_set, settings, &lists, profile)) return;
  SendDataDocument(server_set, &lists.images, settings);
  // Sends the file already on disk again, without rewriting it, so set 2 receives the product
  // section planned for `server_set`. It runs whatever became of the first send, which returns no
  // result.
  if (SendsToSecondSetToo(profile)) SendDataDocument(kSecondSet, &lists.images, settings);
}

void ExportProductsFile(const config::ShopSettings& settings) {
  transport::HostFileNameObject file(texts::kProductsFile, transport::kWorkingFileMode);
  std::optional<StatusBox> opening(std::in_place, texts::kNotice.c_str(), texts::kOpeningProductsFile.c_str());
  platform::Pause(kBoxPauseMs);
  text::OutputDocument document(file.path());
  opening.reset();
  if (!document) {
    FileOpenFailed();
    return;
  }
  text::DataDocumentFrame::WriteHeader(document.get());
  {
    StatusBox products(texts::kNotice.c_str(), texts::kExportingProducts.c_str());
    platform::Pause(kBoxPauseMs);
    Write(document.get(), kProductsOpening);
    WyeksportujMagazynUproszczony(document.get(), settings);
    Write(document.get(), kProductsClosing);
    text::DataDocumentFrame::WriteFooter(document.get());
    document.Close();
  }
  if (!text::ConfirmWrittenWhole(document)) return;

  std::optional<StatusBox> connecting(std::in_place, texts::kInformation.c_str(), texts::kOpeningFtp.c_str());
  platform::Pause(kBoxPauseMs);
  // Declared at function level so that it outlives the upload and the disconnect at the end.
  transport::HostFtpUpload upload;
  if (!upload.Connect(settings, kProductsFileSet)) return;
  connecting.reset();
  std::optional<StatusBox> sending(std::in_place, texts::kInformation.c_str(), texts::kSendingProductsFile.c_str());
  platform::Pause(kBoxPauseMs);
  // One object serves as both local and remote name, so the file keeps its name on the server.
  const bool sent = transport::PutFile(file, file);
  sending.reset();
  // No return here: the connection is open by now and must be closed after a failed upload too.
  if (!sent) host::ShowMessage(texts::kFtpFailed.c_str());
  transport::DisconnectHostFtp();
}

}  // namespace shoplink::catalog
