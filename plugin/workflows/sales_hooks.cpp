// The plug-in's hooks on the sales documents: the item table's (45), called
// while a document is edited, and the document list's (44). Each does its
// work on the host's buffers and then passes the call on to the hook it
// replaced, with the same eleven arguments, returning that hook's result.
#include <cstring>

#include "catalog/record/host_table.h"
#include "catalog/record/record_fields.h"
#include "frame/host_api.h"
#include "frame/installation_profile.h"
#include "frame/profile_rules.h"
#include "frame/table_hooks.h"
#include "text/format.h"
#include "workflows/hook_arguments.h"
#include "workflows/order_status.h"
#include "workflows/sales_records.h"
#include "workflows/status_rules.h"
#include "workflows/status_texts.h"
#include "workflows/workflows.h"

namespace shoplink::workflows {
namespace {

namespace texts = status_texts;
using catalog::Contains;
using catalog::kProfiles;
using catalog::ReadAt;
using catalog::TextAt;
using H = SalesTableLayout;
using I = SalesDocTableLayout;

// Events and document kinds the hooks act on.
constexpr std::int32_t kEventIssue = 2001;
constexpr std::int32_t kEventCheckItems = 2002;
constexpr std::int32_t kEventReady = 16;
constexpr std::int32_t kEventRemarks = 16640;
constexpr std::int32_t kEventCancel = 231;
constexpr std::int32_t kEventAccept = 17408;
constexpr std::int32_t kKindOrder = 801;
constexpr std::int32_t kKindIssued = 802;
constexpr std::int32_t kKindOther803 = 803;
constexpr std::int32_t kKindOther804 = 804;
constexpr std::int32_t kKindRemarks = 812;
constexpr std::int32_t kKindAlternate = 68;

constexpr std::int32_t kYesNoStyle = 6;
constexpr std::int32_t kOkStyle = 1;
constexpr std::int32_t kYes = 0x5009;

// Profile lists of the steps.
constexpr auto& kRemarksProfile = kProfiles<34>;
constexpr auto& kKind80xProfiles = kProfiles<165, 188>;
constexpr auto& kItemProfiles = kProfiles<31, 41>;
constexpr auto& kRecipientProfile = kProfiles<41>;
constexpr auto& kRemarksIdProfiles = kProfiles<124, 125, 139>;
constexpr auto& kPaidReadyProfiles = kProfiles<30, 35, 38, 41, 45, 46>;
constexpr auto& kManualEntriesProfile = kProfiles<1>;
constexpr auto& kCopyIdProfiles =
    kProfiles<30, 35, 38, 45, 46, 51, 52, 57, 58, 61, 70, 71, 73, 90, 92, 100, 103, 108, 109, 117, 119, 120, 160, 167>;
constexpr auto& kIdIntoRemarksProfiles = kProfiles<124, 125, 139, 163, 166, 175, 176>;

constexpr std::size_t kRemarksWidth = sizeof(H::remarks);
constexpr std::size_t kIdWidth = sizeof(H::order_id);
// CopyText's limits: the identifiers and the recipient without their NULs.
constexpr host::i32 kIdCopyLength = 16;
constexpr host::i32 kRecipientCopyLength = 30;
constexpr host::i32 kPkwiuCopyLength = 14;

// The fields of a document header (the editor's, or a row of the list) the
// status change reads, copied out so that a field the host left without its
// NUL ends at its width.
struct Header {
  explicit Header(unsigned char* record)
      : bytes(record),
        order_id(TextAt<kIdWidth>(record, offsetof(H, order_id))),
        order_id_alt(TextAt<kIdWidth>(record, offsetof(H, order_id_alt))),
        remarks(TextAt<kRemarksWidth>(record, offsetof(H, remarks))),
        customer_number(ReadAt<std::int32_t>(record, offsetof(H, customer_number))) {}

  void ChangeStatus(int status, const char* id) const {
    ChangeOrderStatus(status, id, remarks.c_str(), customer_number);
  }
  void ChangeStatus(int status) const { ChangeStatus(status, order_id.c_str()); }
  char* field(std::size_t offset) const { return reinterpret_cast<char*>(bytes + offset); }

  unsigned char* bytes;
  catalog::FieldText<kIdWidth> order_id;
  catalog::FieldText<kIdWidth> order_id_alt;
  catalog::FieldText<kRemarksWidth> remarks;
  std::int32_t customer_number;
};

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

unsigned char* CurrentRecord(std::int32_t table) {
  host::TableDescriptor* descriptor = catalog::PrepareHostTable(table);
  return descriptor != nullptr ? host::RecordBufferOf(descriptor) : nullptr;
}

bool AskedReady(const char* id) {
  return text::FormattedMessageBox(texts::kInformation.c_str(), texts::kReadyQuestion.c_str(), kYesNoStyle, id) == kYes;
}

// Profile 41: an empty recipient is filled from the customer's surname.
void FillRecipient(const Header& header) {
  if (header.bytes[offsetof(H, recipient_name)] != '\0' || header.customer_number == 0) return;
  unsigned char customer[kCustomerRecordSize] = {};
  if (host::ReadCustomerByNumber(customer, -1, header.customer_number, 1) == 0) return;
  host::CopyText(header.field(offsetof(H, recipient_name)),
                 reinterpret_cast<const char*>(customer + offsetof(CustomerSurnameField, surname)),
                 kRecipientCopyLength);
}

// Profiles 31 and 41: each item is completed from its product; an item whose
// product is gone is named in a message and left as it was.
void CompleteItems(int profile, host::HookArgument count_argument, host::HookArgument items_argument) {
  const std::int32_t count = ItemCount(count_argument);
  if (count <= 0 || items_argument == 0) return;
  unsigned char* const* items = RecordArray(items_argument);
  unsigned char* product = nullptr;  // table 49's buffer, where LoadRecord puts the product
  for (std::int32_t i = 0; i < count; ++i) {
    unsigned char* item = items[i];
    const std::uint16_t number = ReadAt<std::uint16_t>(item, offsetof(I, product_number));
    *host::GetRecordNumberRef() = static_cast<host::i32>(number);
    if (number == 0) continue;
    const std::int16_t warehouse = ReadAt<std::int16_t>(item, offsetof(I, warehouse));
    *host::GetRecordSubNumberRef() = warehouse;
    if (host::LoadRecord(-1, 0) == 0) {
      auto symbol = TextAt<sizeof(I::symbol)>(item, offsetof(I, symbol));
      text::FormattedMessageBox(texts::kNotice.c_str(), texts::kProductMissing.c_str(), kOkStyle, symbol.c_str(),
                                static_cast<int>(warehouse));
      continue;
    }
    if (product == nullptr) product = CurrentRecord(kProductTableNumber);
    if (product == nullptr) continue;
    if (profile == 41) {
      host::CopyText(reinterpret_cast<char*>(item + offsetof(I, item_pkwiu)),
                     reinterpret_cast<const char*>(product + offsetof(ProductSalesFields, pkwiu)), kPkwiuCopyLength);
    } else if (ReadAt<std::int32_t>(item, offsetof(I, sales_value)) < 1) {
      catalog::WriteAt(item, offsetof(I, sales_value),
                       ReadAt<std::int32_t>(product, offsetof(ProductSalesFields, sales_value)));
    }
  }
}

// The item table's hook's own work, before the call is passed on.
void OnDocumentEvent(std::int32_t event, std::int32_t kind, host::HookArgument count, host::HookArgument items) {
  const int profile = frame::InstallationProfile();
  unsigned char* record = CurrentRecord(kSalesTableNumber);
  if (record == nullptr) return;
  const Header header(record);

  bool check_items = false;
  if (Contains(kRemarksProfile, profile) && event == kEventIssue) {
    // Step 1: only documents whose remarks begin with "P-".
    if (StartsWith(header.remarks.c_str(), "P-")) {
      const char* id =
          kind == kKindAlternate && header.order_id.empty() ? header.order_id_alt.c_str() : header.order_id.c_str();
      header.ChangeStatus(kind == kKindIssued ? 3 : 4, id);
    }
  } else if (Contains(kKind80xProfiles, profile) && kind == kKindOther804) {
    header.ChangeStatus(2);
    check_items = true;
  } else if (event == kEventIssue && kind == kKindIssued) {
    if (std::optional<int> status = StatusOnIssue(profile)) header.ChangeStatus(*status);
    if (Contains(kRecipientProfile, profile)) FillRecipient(header);
  } else {
    check_items = true;
  }
  if (check_items && event == kEventCheckItems && Contains(kItemProfiles, profile)) {
    CompleteItems(profile, count, items);
  }

  if (Contains(kRemarksIdProfiles, profile) && event == kEventRemarks && kind == kKindRemarks) {
    // The remarks serve as the order identifier.
    if (!header.remarks.empty()) header.ChangeStatus(5, header.remarks.c_str());
    return;
  }
  if (event != kEventReady) return;
  if (Contains(kPaidReadyProfiles, profile)) {
    if (!header.order_id_alt.empty() && StartsWith(header.remarks.c_str(), texts::kPaymentMark.c_str()) &&
        AskedReady(header.order_id_alt.c_str())) {
      header.ChangeStatus(4, header.order_id_alt.c_str());
    }
  } else if (!header.order_id.empty() && ReadAt<std::int16_t>(record, offsetof(H, ready_flag)) != 0 &&
             AskedReady(header.order_id.c_str())) {
    header.ChangeStatus(StatusOnReady(profile));
  }
}

// The document list's hook's own work on the current row. The row is looked
// up only for the calls that need it: the host passes other events without
// a list.
void OnListEvent(std::int32_t event, std::int32_t kind, host::HookArgument rows, host::HookArgument position) {
  const int profile = frame::InstallationProfile();
  const bool kind80x = Contains(kKind80xProfiles, profile) && kind == kKindOther803;
  if (kind != kKindOrder && !kind80x) return;
  unsigned char* row = CurrentListRow(rows, position);
  if (row == nullptr) return;
  const Header header(row);
  if (kind == kKindOrder && event == kEventCancel &&
      host::MessageBox(texts::kNotice.c_str(), texts::kCancelQuestion.c_str(), kYesNoStyle) == kYes) {
    std::optional<int> status = StatusOnCancel(profile);
    if (!status) {
      host::ShowMessage(texts::kCancelNotOffered.c_str());
    } else {
      header.ChangeStatus(*status);
      std::memcpy(header.field(offsetof(H, order_id)), texts::kCancelledId.c_str(), texts::kCancelledId.size() + 1);
      host::ShowMessage(texts::kCancelled.c_str());
    }
  }
  if (kind80x) {
    if (event == kEventAccept) header.ChangeStatus(3);
    return;
  }
  if (kind != kKindOrder || event != kEventAccept) return;
  header.ChangeStatus(StatusOnAccept(profile));
  if (Contains(kManualEntriesProfile, profile) && (row[offsetof(H, entry_flags)] & 1) != 0) {
    host::ShowMessage(texts::kManualEntries.c_str());
  }
  if (Contains(kCopyIdProfiles, profile)) {
    host::CopyText(header.field(offsetof(H, order_id_alt)), header.order_id.c_str(), kIdCopyLength);
  }
  if (Contains(kIdIntoRemarksProfiles, profile)) {
    host::CopyText(header.field(offsetof(H, remarks)), header.order_id.c_str(), kIdCopyLength);
  }
}

}  // namespace

std::int32_t SHOPLINK_HOSTCALL SalesDocTableHook(host::HookArgument a1, host::HookArgument a2, host::HookArgument a3,
                                                 host::HookArgument a4, host::HookArgument a5, host::HookArgument a6,
                                                 host::HookArgument a7, host::HookArgument a8, host::HookArgument a9,
                                                 host::HookArgument a10, host::HookArgument a11) {
  OnDocumentEvent(static_cast<std::int32_t>(a1), static_cast<std::int32_t>(a2), a3, a4);
  return frame::PassOnTableHook(frame::HookedTable::kSalesDoc, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11);
}

std::int32_t SHOPLINK_HOSTCALL SalesTableHook(host::HookArgument a1, host::HookArgument a2, host::HookArgument a3,
                                              host::HookArgument a4, host::HookArgument a5, host::HookArgument a6,
                                              host::HookArgument a7, host::HookArgument a8, host::HookArgument a9,
                                              host::HookArgument a10, host::HookArgument a11) {
  OnListEvent(static_cast<std::int32_t>(a1), static_cast<std::int32_t>(a2), a4, a6);
  return frame::PassOnTableHook(frame::HookedTable::kSales, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11);
}

}  // namespace shoplink::workflows
