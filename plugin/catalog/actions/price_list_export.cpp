// WyeksportujCennik: ten discounted lists of warehouse 0 over one FTP
// connection.
#include "catalog/actions/price_list_export.h"

#include <cstdint>
#include <optional>

#include "catalog/actions/export_action_texts.h"
#include "catalog/elements/elements.h"
#include "catalog/record/record.h"
#include "config/ini_access.h"
#include "config/settings_texts.h"
#include "frame/host_api.h"
#include "frame/status_box.h"
#include "platform/platform.h"
#include "text/format.h"
#include "text/utf_text_writer.h"
#include "transport/transport.h"

namespace shoplink::catalog {
namespace {

namespace texts = action_texts;

constexpr std::uint32_t kBoxPauseMs = 200;
constexpr host::i32 kOkStyle = 1;
constexpr int kPriceListSet = 2;
constexpr int kListCount = 10;
constexpr std::int16_t kWarehouse = 0;

// The name of a list's file, or of its discount key: "RabatCennika" and
// "Cennik1.xml" for list 1 alike, then the number.
struct ListName {
  char text[32];
};

ListName FileName(int list) {
  ListName name{};
  text::FormatText<texts::kPriceListFile>(name.text, list);
  return name;
}

ListName DiscountKey(int list) {
  ListName key{};
  if (list == 1) {
    text::FormatText<"%s">(key.text, texts::kPriceListDiscountKey);
  } else {
    text::FormatText<"%s%d">(key.text, texts::kPriceListDiscountKey, list);
  }
  return key;
}

// The list's discount in percent; a missing key is written back as 0. A
// value that cannot be read ("abc", 70000) counts as 0 for this run and keeps
// its line, as the settings do.
std::int16_t ReadDiscount(int list) {
  const ListName key = DiscountKey(list);
  const char* file = config::names::kMainFile;
  const char* section = config::names::kShopSection;
  std::int16_t discount = 0;
  if (!config::ReadIniNumber(file, config::kModes89.read, section, key.text, &discount)) {
    discount = 0;
    if (!config::IniKeyPresent(file, config::kModes89.read, section, key.text)) {
      config::WriteIniNumber(file, config::kModes89.write, section, key.text, 0);
    }
  }
  return discount;
}

// Every product of warehouse 0 with a number and without bit 0x40, priced
// for `discount`; `current` is the product table's record buffer (null: a
// host without the table gives no products). Returns the number written.
int WriteProducts(host::HostFile* document, unsigned char* current, std::int16_t discount, RunLists* lists,
                  char* description, const config::ShopSettings& settings) {
  if (current == nullptr) return 0;
  int written = 0;
  TableScan scan;
  if (!scan.OpenWarehouse(kWarehouse)) return 0;
  while (scan.Next()) {
    const ProductRecord record(current);
    record.TerminateTexts();
    if (record.number() == 0 || (record.flags() & kFlagWeb) != 0) continue;
    ProductData data{};
    data.description_text = description;
    CollectProductData(record, kWarehouse, &lists->images, &lists->described, settings, &data);
    WritePriceListElement(document, record, data, PriceListDiscount(data.name_text, discount));
    ++written;
  }
  return written;
}

enum class ListOutcome {
  kSent,
  kLeftOut,     // discount 0: the header only, not sent
  kNotCreated,  // the file could not be opened, or lost a piece: not sent
  kNotSent,     // the upload failed
};

// One list: its file written, and sent unless its discount is 0.
ListOutcome ExportList(int list, unsigned char* current, RunLists* lists, char* description,
                       const config::ShopSettings& settings, int* written) {
  std::optional<StatusBox> opening(std::in_place, texts::kNotice.c_str(), texts::kOpeningPriceList.c_str());
  platform::Pause(kBoxPauseMs);
  const ListName file_name = FileName(list);
  transport::HostFileNameObject file(file_name.text, transport::kWorkingFileMode);
  text::OutputDocument document(file.path());
  // Closed before the message, so that no box outlives the action.
  opening.reset();
  if (!document) {
    host::MessageBox(texts::kFileErrorTitle.c_str(), texts::kFileOpenFailed.c_str(), kOkStyle);
    return ListOutcome::kNotCreated;
  }
  text::DataDocumentFrame::WriteHeader(document.get());
  const std::int16_t discount = ReadDiscount(list);
  if (discount == 0) return ListOutcome::kLeftOut;
  *written += WriteProducts(document.get(), current, discount, lists, description, settings);
  text::DataDocumentFrame::WriteFooter(document.get());
  // A list cut short (a full disk, a piece without memory) is never sent.
  if (!text::ConfirmWrittenWhole(document)) return ListOutcome::kNotCreated;
  if (!transport::PutFile(file, file)) {
    host::ShowMessage(texts::kFtpFailed.c_str());
    return ListOutcome::kNotSent;
  }
  return ListOutcome::kSent;
}

}  // namespace

int WyeksportujCennik(config::ShopSettings settings) {
  // Holds the connection record (and its password) until the disconnect.
  transport::HostFtpUpload upload;
  // Declared before the buffer, so that the buffer is freed first.
  RunLists lists;
  unsigned char* current = PrepareProductTable();
  DescriptionBuffer description;
  if (description.get() == nullptr) {
    host::ShowMessage(texts::kPriceListOutOfMemory.c_str());
    return 0;
  }
  std::optional<StatusBox> connecting(std::in_place, texts::kInformation.c_str(), texts::kOpeningFtp.c_str());
  platform::Pause(kBoxPauseMs);
  const bool connected = upload.Connect(settings, kPriceListSet);
  connecting.reset();
  if (!connected) {
    host::ShowMessage(texts::kNoInternetConnection.c_str());
    return 0;
  }
  {
    StatusBox sending(texts::kInformation.c_str(), texts::kSendingPriceList.c_str());
    platform::Pause(kBoxPauseMs);
  }
  int written = 0;
  for (int list = 1; list <= kListCount; ++list) {
    const ListOutcome outcome = ExportList(list, current, &lists, description.get(), settings, &written);
    if (outcome == ListOutcome::kNotCreated) {
      transport::DisconnectHostFtp();
      return 0;
    }
    if (outcome == ListOutcome::kNotSent) break;
  }
  transport::DisconnectHostFtp();
  return written;
}

}  // namespace shoplink::catalog
