// "data.xml" to one server set: upload, import script, answer, images.
#include "catalog/actions/data_document_send.h"

#include <optional>

#include "catalog/actions/export_action_texts.h"
#include "catalog/actions/export_tables.h"
#include "catalog/actions/script_answer.h"
#include "frame/host_api.h"
#include "frame/installation_profile.h"
#include "frame/status_box.h"
#include "platform/platform.h"
#include "transport/transport.h"

namespace shoplink::catalog {
namespace {

namespace texts = action_texts;

constexpr std::uint32_t kBoxPauseMs = 200;
constexpr host::i32 kOkStyle = 1;
constexpr host::i32 kImageQuestionStyle = 5;
// The answer to the image question that leaves the images out.
constexpr host::i32 kLeaveImagesOut = 0x5003;
constexpr host::i32 kChangeDirOne = 1;

bool AllowedInImageName(unsigned char byte) {
  if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9')) return true;
  return byte == '_' || byte == '.' || byte == '\\' || byte == ':' || byte == '\'';
}

// The host's FTP client: connect, then "data.xml". False when the send ends
// here (a failed connect, or a failed upload that the installation does not
// ignore; the connection is closed then).
bool UploadDocument(transport::HostFtpUpload& upload, const config::ShopSettings& settings, int server_set,
                    int profile) {
  {
    StatusBox connecting(texts::kInformation.c_str(), texts::kOpeningFtp.c_str());
    platform::Pause(kBoxPauseMs);
    // The host reports a failed connect itself.
    if (!upload.Connect(settings, server_set)) return false;
  }
  std::optional<StatusBox> sending(std::in_place, texts::kInformation.c_str(), texts::kSendingDataFile.c_str());
  platform::Pause(kBoxPauseMs);
  transport::HostFileNameObject document(texts::kDataFile, transport::kWorkingFileMode);
  const bool sent = transport::PutFile(document, document);
  sending.reset();
  if (!sent && !IgnoresFailedUpload(profile)) {
    host::ShowMessage(texts::kFtpFailed.c_str());
    transport::DisconnectHostFtp();
    return false;
  }
  return true;
}

// The image step: asked (unless silent), then the image directory and the
// images over the open connection.
void OfferImages(const text::ImageUploadList* images, const config::ShopSettings& settings) {
  if (!HostIsSilent() && host::MessageBox(texts::kQuestion.c_str(), texts::kSendImagesQuestion.c_str(),
                                          kImageQuestionStyle) == kLeaveImagesOut) {
    return;
  }
  std::optional<StatusBox> exporting(std::in_place, texts::kNotice.c_str(), texts::kExportingImages.c_str());
  transport::HostFileNameObject directory(settings.imgDir, transport::ImageNameMode());
  if (host::FtpChangeDir(directory.get(), kChangeDirOne) != 0) {
    host::ShowMessage(texts::kImagesFailed.c_str());
  } else {
    UploadImages(*images);
  }
  exporting.reset();
}

}  // namespace

void SendDataDocument(int server_set, const text::ImageUploadList* images, const config::ShopSettings& settings) {
  const int profile = frame::InstallationProfile();
  if (KeepsDocumentLocal(profile)) {
    host::MessageBox(texts::kNotice.c_str(), texts::kKeptLocally.c_str(), kOkStyle);
    return;
  }
  // Holds the connection record (and its password) until the disconnect.
  transport::HostFtpUpload upload;
  if (SkipsUpload(profile, server_set)) {
    // This shop only runs its import script.
  } else if (UploadsWithTransferTool(profile)) {
    // Always server set 1's account; the outcome does not stop the send.
    transport::UploadWithTransferTool(texts::kDataFile, settings.HostFTP, settings.UserFTP, settings.PassFTP,
                                      settings.DirFTP);
  } else if (!UploadDocument(upload, settings, server_set, profile)) {
    return;
  }
  CallScriptAndShowAnswer(config::ServerSetOf(settings, server_set).synchronize_path, settings, server_set);
  if (HasImageStep(profile)) OfferImages(images, settings);
  transport::DisconnectHostFtp();
}

void UploadImages(const text::ImageUploadList& images) {
  for (std::int32_t i = 0; i < images.count; ++i) {
    const text::ImageUploadRecord& image = images.items[i];
    if (!HostIsSilent()) host::FileAppendLine(texts::kImageReport, image.local_path);
    if (HasForbiddenNameChar(image.remote_name) && !HostIsSilent()) {
      host::FileAppendText(texts::kImageReport, texts::kBadNameMarker.c_str());
    }
    transport::HostFileNameObject local(image.local_path, transport::ImageNameMode());
    transport::HostFileNameObject remote(image.remote_name, transport::ImageNameMode());
    const bool sent = transport::PutFile(local, remote);
    if (!HostIsSilent()) {
      host::FileAppendText(texts::kImageReport, sent ? texts::kSentMarker.c_str() : texts::kSendFailedMarker.c_str());
    }
  }
  if (!HostIsSilent()) host::ViewTextFile(texts::kImageReport);
}

bool HasForbiddenNameChar(const char* text) {
  for (const char* p = text; *p != '\0'; ++p) {
    if (!AllowedInImageName(static_cast<unsigned char>(*p))) return true;
  }
  return false;
}

}  // namespace shoplink::catalog
