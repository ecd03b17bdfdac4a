// "upd.xml" to one server set: upload, closed at once, then the update
// script and its answer.
#include <optional>

#include "catalog/actions/export_action_texts.h"
#include "catalog/actions/script_answer.h"
#include "catalog/actions/update_action.h"
#include "catalog/actions/update_tables.h"
#include "frame/host_api.h"
#include "frame/installation_profile.h"
#include "frame/status_box.h"
#include "platform/platform.h"
#include "transport/transport.h"

namespace shoplink::catalog {
namespace {

namespace texts = action_texts;

constexpr std::uint32_t kBoxPauseMs = 200;

// The host's FTP client: connect, send the file, disconnect. False when the
// send ends here (a failed connect, or a failed upload that the
// installation does not ignore).
bool UploadDocument(const char* file_name, const config::ShopSettings& settings, int server_set, int profile) {
  // Holds the connection record (and its password) until the disconnect.
  transport::HostFtpUpload upload;
  {
    StatusBox connecting(texts::kInformation.c_str(), texts::kOpeningFtp.c_str());
    platform::Pause(kBoxPauseMs);
    // The host reports a failed connect itself.
    if (!upload.Connect(settings, server_set)) return false;
  }
  std::optional<StatusBox> sending(std::in_place, texts::kInformation.c_str(), texts::kSendingUpdateFile.c_str());
  platform::Pause(kBoxPauseMs);
  transport::HostFileNameObject document(file_name, transport::kWorkingFileMode);
  const bool sent = transport::PutFile(document, document);
  if (!sent && !IgnoresFailedUpdateUpload(profile)) {
    sending.reset();
    host::ShowMessage(texts::kFtpFailed.c_str());
    transport::DisconnectHostFtp();
    return false;
  }
  // Closed before the script is called.
  transport::DisconnectHostFtp();
  sending.reset();
  return true;
}

}  // namespace

void SendUpdateDocument(const char* file_name, int server_set, config::ShopSettings settings) {
  const int profile = frame::InstallationProfile();
  if (KeepsUpdateLocal(profile)) return;
  if (SkipsUpdateUpload(profile, server_set)) {
    // This shop only runs its update script.
  } else if (UploadsUpdateWithTransferTool(profile)) {
    // Always server set 1's account; the outcome does not stop the send.
    transport::UploadWithTransferTool(file_name, settings.HostFTP, settings.UserFTP, settings.PassFTP, settings.DirFTP);
  } else if (!UploadDocument(file_name, settings, server_set, profile)) {
    return;
  }
  CallScriptAndShowAnswer(config::ServerSetOf(settings, server_set).update_path, settings, server_set);
}

}  // namespace shoplink::catalog
