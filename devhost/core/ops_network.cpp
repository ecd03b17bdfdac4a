// The host's FTP client and URL fetch, as the plug-in calls them. The
// network work itself is network/'s; these operations read the plug-in's
// records and file names, keep the journal and give the host's results.
//
// Results: the FTP operations give 0 on success and 1 on failure;
// HttpGetToFile gives 1 when the answer arrived and 0 otherwise. Every
// failure is printed to stderr and kept in the network journal, neither of
// which ever holds a password or an authentication key.
#include <string>

#include "devhost/core/codepage.h"
#include "devhost/core/host_files.h"
#include "devhost/core/host_state.h"
#include "devhost/core/network/ftp_record.h"
#include "devhost/core/network/held_network.h"
#include "devhost/core/network/network.h"
#include "devhost/core/network/network_journal.h"
#include "devhost/core/operations.h"
#include "devhost/core/ui/transcript.h"

namespace devhost {
namespace {

constexpr i32 kFtpDone = 0;
constexpr i32 kFtpFailed = 1;

i32 Note(const char* operation, std::string target, const network::Outcome& outcome) {
  network::NoteNetworkEvent({operation, std::move(target), outcome.ok, outcome.reason});
  return outcome.ok ? kFtpDone : kFtpFailed;
}

// The name a file gets on the server: the remote object's name as given; a
// working-directory object names a local file, whose file name part is used.
std::string RemoteNameOf(const HostFileName* remote) {
  std::string name = HostFileNameGiven(remote);
  if (remote != nullptr && remote->state != nullptr && remote->state->mode == kWorkingDirFile) {
    std::size_t separator = name.find_last_of("/\\");
    if (separator != std::string::npos) name.erase(0, separator + 1);
  }
  return name;
}

// The authKey value of a script URL, which the transcript must mask too.
void RegisterAuthKey(const std::string& url) {
  std::size_t key = url.find("authKey=");
  if (key == std::string::npos) return;
  key += 8;
  ui::RegisterSecret(HostToUtf8(url.substr(key, url.find('&', key) - key)));
}

std::string WorkingFilePath(const std::string& name) {
  if (!name.empty() && (name.front() == '/' || name.front() == '\\' || (name.size() > 1 && name[1] == ':'))) {
    return name;
  }
  return WorkingDirectory() + kPathSeparator + name;
}

}  // namespace
}  // namespace devhost

namespace network = devhost::network;

// Closes a connection left open; the arguments are not looked at.
DEVHOST_OP i32 torlen_FtpReset(i32, i32) {
  bool was_open = network::FtpIsOpen();
  network::FtpClose();
  devhost::Note("FtpReset", was_open ? "closed the open connection" : "", network::Outcome::Success());
  return 0;
}

// Connects with the account of the 584-byte record: logs in and enters the
// record's remote directory, which must exist.
DEVHOST_OP i32 torlen_FtpConnect(const void* record, i32) {
  if (record == nullptr) return devhost::Note("FtpConnect", "", network::Outcome::Failure("no connection record"));
  network::FtpAccount account = network::ReadFtpConnectionRecord(record);
  devhost::ui::RegisterSecret(devhost::HostToUtf8(account.password));
  if (devhost::Options().hold_network) {
    return devhost::Note("FtpConnect", network::DescribeAccount(account) + " (held back)", network::Outcome::Success());
  }
  return devhost::Note("FtpConnect", network::DescribeAccount(account), network::FtpOpen(account));
}

// Makes the directory the object names (its name as given) the one the next
// files land in; see network::FtpEnterDirectory for how it is found.
DEVHOST_OP i32 torlen_FtpChangeDir(devhost::HostFileName* directory, i32) {
  std::string name = devhost::HostFileNameGiven(directory);
  if (devhost::Options().hold_network) return devhost::Note("FtpChangeDir", name, network::Outcome::Success());
  return devhost::Note("FtpChangeDir", name, network::FtpEnterDirectory(name));
}

// Sends the local object's file (its full path) under the remote object's
// name into the current directory. Fails when no connection is open.
DEVHOST_OP i32 torlen_FtpPutFile(devhost::HostFileName* local, devhost::HostFileName* remote, i32, i32, i32) {
  std::string local_path = devhost::HostFileNamePath(local);
  std::string remote_name = devhost::RemoteNameOf(remote);
  if (devhost::Options().hold_network) {
    return devhost::Note("FtpPutFile", local_path + " -> " + remote_name, network::HeldUpload(local_path, remote_name));
  }
  return devhost::Note("FtpPutFile", local_path + " -> " + remote_name, network::FtpUpload(local_path, remote_name));
}

// Ends the connection; without one it does nothing. Always 0.
DEVHOST_OP i32 torlen_FtpDisconnect() {
  bool was_open = network::FtpIsOpen();
  network::FtpClose();
  devhost::Note("FtpDisconnect", was_open ? "" : "no connection was open", network::Outcome::Success());
  return 0;
}

// Fetches the URL (given without scheme; scheme 1 HTTPS, 2 HTTP) within
// `time_limit_ms` (0 or less: no limit) into the working file `answer_file`.
// Bytes that may not stand in a URL are percent-encoded on the way. 1 when a
// success status arrived with its body, which then is the file's content;
// on any failure (no connection, an untrusted certificate, the time limit,
// an error status) 0, and the answer file is removed: an error status's body
// is not kept, so no earlier answer can be taken for this one.
DEVHOST_OP i32 torlen_HttpGetToFile(const char* url, const char* answer_file, i32, i32, i32 scheme, i32 time_limit_ms) {
  std::string given = url != nullptr ? url : "";
  std::string file = answer_file != nullptr ? answer_file : "";
  const char* prefix = scheme == 1 ? "https://" : scheme == 2 ? "http://" : nullptr;
  devhost::RegisterAuthKey(given);
  std::string target = network::MaskUrlSecrets(given) + " -> " + file;
  network::Outcome outcome;
  if (prefix == nullptr) {
    outcome = network::Outcome::Failure("scheme " + std::to_string(scheme) + " is neither 1 (HTTPS) nor 2 (HTTP)");
  } else if (file.empty()) {
    outcome = network::Outcome::Failure("no answer file");
  } else {
    target = network::MaskUrlSecrets(prefix + given) + " -> " + file;
    outcome = devhost::Options().hold_network
                  ? network::HeldFetch(network::MaskUrlSecrets(prefix + given), devhost::WorkingFilePath(file))
                  : network::HttpFetch(prefix + network::EncodeUnsafeUrlBytes(given), devhost::WorkingFilePath(file),
                                       time_limit_ms > 0 ? time_limit_ms : 0);
  }
  network::NoteNetworkEvent({"HttpGetToFile", target, outcome.ok, outcome.reason});
  return outcome.ok ? 1 : 0;
}
