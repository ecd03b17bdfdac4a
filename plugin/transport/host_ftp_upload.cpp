// Upload through the host's FTP client.
#include <cstring>

#include "frame/host_api.h"
#include "transport/transport.h"

namespace shoplink::transport {
namespace {

// The settings' widths keep each text within its field; a longer text would
// still be cut at the field and terminated.
template <std::size_t N>
void CopyField(char (&field)[N], const char* text) {
  // Looking for the terminator in at most N - 1 bytes leaves one byte of the field for its own. A
  // 61-byte field thus takes up to 60 characters: a 70-character text is cut to its first 60, and
  // a null text gives an empty field.
  std::size_t length = 0;
  if (text != nullptr) {
    const void* end = std::memchr(text, '\0', N - 1);
    length = end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - text) : N - 1;
    std::memcpy(field, text, length);
  }
  field[length] = '\0';
}

// The writes go through a volatile pointer because the record is about to die: the compiler could
// drop a plain memset whose result nobody reads.
void Wipe(FtpConnectionRecord& record) {
  volatile unsigned char* bytes = reinterpret_cast<volatile unsigned char*>(&record);
  for (std::size_t i = 0; i < sizeof record; ++i) bytes[i] = 0;
}

}  // namespace

void FillFtpConnection(FtpConnectionRecord* record, const config::ShopSettings& settings, int server_set) {
  // Clearing first gives the reserved parts their zeros and leaves no bytes of an earlier fill
  // behind the new texts, since CopyField writes nothing past a terminator.
  std::memset(record, 0, sizeof *record);
  config::ServerSetFields set = config::ServerSetOf(settings, server_set);
  CopyField(record->host, set.ftp_host);
  record->port = set.ftp_port;
  CopyField(record->user, set.ftp_user);
  CopyField(record->password, set.ftp_password);
  CopyField(record->directory, set.ftp_directory);
  record->passive = set.ftp_passive;
}

HostFtpUpload::HostFtpUpload() { std::memset(&record_, 0, sizeof record_); }

HostFtpUpload::~HostFtpUpload() { Wipe(record_); }

// The reset comes before the record is filled and handed over. The host reports success as 0,
// which becomes true here, as in the other calls below.
bool HostFtpUpload::Connect(const config::ShopSettings& settings, int server_set) {
  host::FtpReset(0, 0);
  FillFtpConnection(&record_, settings, server_set);
  return host::FtpConnect(&record_, 1) == 0;
}

bool PutWorkingFile(const char* file_name) {
  HostFileNameObject file(file_name, kWorkingFileMode);
  return host::FtpPutFile(file.get(), file.get(), 0, 1, 0) == 0;
}

bool PutFile(HostFileNameObject& local, HostFileNameObject& remote) {
  return host::FtpPutFile(local.get(), remote.get(), 0, 1, 0) == 0;
}

bool ChangeRemoteDirectory(const char* directory) {
  HostFileNameObject remote_directory(directory, ImageNameMode());
  return host::FtpChangeDir(remote_directory.get(), 1) == 0;
}

bool PutImage(const char* local_path, const char* remote_name) {
  // The mode is read once so that both names are built with the same value.
  host::i32 mode = ImageNameMode();
  HostFileNameObject local(local_path, mode);
  HostFileNameObject remote(remote_name, mode);
  return PutFile(local, remote);
}

void DisconnectHostFtp() { host::FtpDisconnect(); }

}  // namespace shoplink::transport
