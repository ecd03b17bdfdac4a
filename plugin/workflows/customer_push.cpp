// CustomerPushHook: a customer of the host's customer editor pushed to the
// shop in "kontrahent.xml", with every customer's individual prices.
#include <cstring>

#include "catalog/sections/sections.h"
#include "frame/host_api.h"
#include "frame/installation_profile.h"
#include "frame/table_hooks.h"
#include "text/utf_text_writer.h"
#include "workflows/push_texts.h"
#include "workflows/record_push.h"
#include "workflows/workflows.h"

namespace shoplink::workflows {
namespace {

namespace texts = push_texts;

// The customer editor's event that pushes the customer, and the one
// installation that has it.
constexpr host::HookArgument kPushCustomerEvent = 231;
constexpr int kPushingProfile = 44;

constexpr const char* kCustomersOpening = "<kontrahenci>\n";
constexpr const char* kCustomersClosing = "</kontrahenci>\n";

// Writes the customer from a copy of the row, so that the cleaning of its
// texts leaves the editor's row as the user typed it.
void WriteCustomerCopy(const unsigned char* row, host::HostFile* document) {
  alignas(8) unsigned char copy[catalog::CustomerRecord::kSize];
  std::memcpy(copy, row, sizeof copy);
  catalog::WriteCustomer(copy, document);
}

}  // namespace

std::int32_t SHOPLINK_HOSTCALL CustomerPushHook(host::HookArgument a1, host::HookArgument a2, host::HookArgument a3,
                                                host::HookArgument a4, host::HookArgument a5, host::HookArgument a6,
                                                host::HookArgument a7, host::HookArgument a8, host::HookArgument a9,
                                                host::HookArgument a10, host::HookArgument a11) {
  PushCall call(catalog::kCustomerTable, texts::kCustomerFile);
  if (a1 != kPushCustomerEvent || frame::InstallationProfile() != kPushingProfile) {
    return frame::PassOnTableHook(frame::HookedTable::kCustomer, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11);
  }
  if (!AskedYes(texts::kSendCustomerQuestion.c_str())) return 0;

  config::ShopSettings settings;
  config::LoadShopSettings(&settings);
  text::OutputDocument document(DocumentPath(call));
  if (!document) {
    ShowOpenFailed();
    return 0;
  }
  text::DataDocumentFrame::WriteHeader(document.get());
  text::_fprintfUTF<"%s">(document.get(), kCustomersOpening);
  AnswerBuffer answer;
  // A missing row is a customer without a number.
  const unsigned char* row = EditorRow(a4, a6);
  if (answer.get() != nullptr && row != nullptr &&
      catalog::ReadAt<std::int32_t>(row, offsetof(catalog::CustomerLayout, number)) != 0) {
    WriteCustomerCopy(row, document.get());
  } else {
    host::ShowMessage(texts::kCustomerNotExportable.c_str());
  }
  text::_fprintfUTF<"%s">(document.get(), kCustomersClosing);
  catalog::WriteIndividualPrices(document.get());
  text::DataDocumentFrame::WriteFooter(document.get());
  document.Close();
  SendPushAndShowVerdict(call, settings, document, texts::kCustomerScript, answer,
                         [](const char* payload) { host::MessageBox(texts::kNotice.c_str(), payload, kOkStyle); });
  return 0;
}

}  // namespace shoplink::workflows
