// The host's FTP client on libcurl. One easy handle lives from FtpOpen to
// FtpClose; libcurl keeps the logged-in control connection in it, so every
// upload of a session travels over the connection that FtpOpen made.
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "devhost/core/host_state.h"
#include "devhost/core/network/curl_support.h"
#include "devhost/core/network/network.h"

namespace devhost::network {
namespace {

// How long a connection or a stalled transfer may take before it counts as
// failed: the host's user waits for it.
constexpr long kConnectTimeoutSeconds = 30;
constexpr long kStallSeconds = 60;

// A directory as the path part of an FTP URL, ending in "/" unless empty.
// Segments are percent-encoded; runs of "/" count as one; a leading "/" is
// the server's root ("%2F", which libcurl sends as "CWD /...").
std::string DirectoryPath(const std::string& directory) {
  std::string path;
  std::size_t start = 0;
  if (!directory.empty() && directory.front() == '/') {
    path = "%2F";
    while (start < directory.size() && directory[start] == '/') ++start;
    if (start == directory.size()) return path + "/";
  }
  while (start < directory.size()) {
    std::size_t end = directory.find('/', start);
    if (end == std::string::npos) end = directory.size();
    if (end > start) {
      if (!path.empty() && path.back() != '/') path += "/";
      path += curl::PercentEncode(directory.substr(start, end - start));
    }
    start = end + 1;
  }
  if (!path.empty() && path.back() != '/') path += "/";
  return path;
}

struct Session {
  curl::Easy easy;
  FtpAccount account;
  std::string root_url;   // "ftp://host/"
  std::string directory;  // current directory, as DirectoryPath gives it
};

std::optional<Session>& Current() {
  static std::optional<Session> session;
  return session;
}

// Settings every request of a session carries.
Outcome Configure(Session& session) {
  const FtpAccount& account = session.account;
  curl::OptionSetter options(session.easy);
  options.Set(CURLOPT_PROTOCOLS_STR, "ftp")
      .Set(CURLOPT_NOSIGNAL, 1L)
      .Set(CURLOPT_USERNAME, account.user.c_str())
      .Set(CURLOPT_PASSWORD, account.password.c_str())
      .Set(CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds)
      .Set(CURLOPT_LOW_SPEED_LIMIT, 1L)
      .Set(CURLOPT_LOW_SPEED_TIME, kStallSeconds)
      .Set(CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_MULTICWD));
  std::uint16_t port = account.port != 0 ? account.port : devhost::Options().ftp_standard_port;
  options.Set(CURLOPT_PORT, static_cast<long>(port));
  // Active mode: the server connects back to the address of the control
  // connection's local end.
  if (!account.passive) options.Set(CURLOPT_FTPPORT, "-");
  return options.Result();
}

// Logs in (when not yet) and enters `path` without transferring anything.
Outcome Enter(Session& session, const std::string& path) {
  curl::OptionSetter options(session.easy);
  options.Set(CURLOPT_UPLOAD, 0L).Set(CURLOPT_NOBODY, 1L).Set(CURLOPT_URL, (session.root_url + path).c_str());
  Outcome set = options.Result();
  if (!set.ok) return set;
  return session.easy.Perform();
}

}  // namespace

Outcome FtpOpen(const FtpAccount& account) {
  FtpClose();
  if (!IsPlainHostName(account.host)) {
    return Outcome::Failure("\"" + account.host + "\" is not a host name");
  }
  if (Outcome refused = RefuseAccountNames(account); !refused.ok) return refused;
  Session session;
  if (!session.easy) return Outcome::Failure("libcurl could not make a handle");
  session.account = account;
  session.root_url = "ftp://" + account.host + "/";
  session.directory = DirectoryPath(account.directory);
  Outcome outcome = Configure(session);
  if (outcome.ok) outcome = Enter(session, session.directory);
  if (outcome.ok) Current().emplace(std::move(session));
  return outcome;
}

bool FtpIsOpen() { return Current().has_value(); }

Outcome FtpEnterDirectory(const std::string& directory) {
  if (!Current()) return Outcome::Failure("no FTP connection is open");
  if (Outcome refused = RefuseControlBytes(directory, "the directory name"); !refused.ok) return refused;
  Session& session = *Current();
  std::string path = DirectoryPath(directory);
  Outcome outcome = Enter(session, path);
  if (outcome.ok) session.directory = path;
  return outcome;
}

Outcome FtpUpload(const std::string& local_path, const std::string& remote_name) {
  if (!Current()) return Outcome::Failure("no FTP connection is open");
  if (remote_name.empty()) return Outcome::Failure("no remote file name");
  if (Outcome refused = RefuseControlBytes(remote_name, "the remote file name"); !refused.ok) return refused;
  if (Outcome refused = RefuseUploadSource(local_path); !refused.ok) return refused;
  Session& session = *Current();
  std::FILE* file = std::fopen(local_path.c_str(), "rb");
  if (file == nullptr) return Outcome::Failure("cannot read the local file " + local_path);
  std::fseek(file, 0, SEEK_END);
  long size = std::ftell(file);
  std::rewind(file);
  curl::OptionSetter options(session.easy);
  options.Set(CURLOPT_NOBODY, 0L)
      .Set(CURLOPT_UPLOAD, 1L)
      .Set(CURLOPT_URL, (session.root_url + session.directory + curl::PercentEncode(remote_name)).c_str())
      .Set(CURLOPT_READDATA, file)
      .Set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size < 0 ? 0 : size));
  Outcome outcome = options.Result();
  if (outcome.ok) outcome = session.easy.Perform();
  curl_easy_setopt(session.easy.get(), CURLOPT_READDATA, nullptr);
  curl_easy_setopt(session.easy.get(), CURLOPT_UPLOAD, 0L);
  std::fclose(file);
  return outcome;
}

Outcome FtpRemove(const std::string& remote_name) {
  if (!Current()) return Outcome::Failure("no FTP connection is open");
  if (remote_name.empty()) return Outcome::Failure("no remote file name");
  if (Outcome refused = RefuseControlBytes(remote_name, "the remote file name"); !refused.ok) return refused;
  Session& session = *Current();
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> commands(
      curl_slist_append(nullptr, ("DELE " + remote_name).c_str()), curl_slist_free_all);
  if (!commands) return Outcome::Failure("out of memory");
  curl::OptionSetter options(session.easy);
  options.Set(CURLOPT_UPLOAD, 0L)
      .Set(CURLOPT_NOBODY, 1L)
      .Set(CURLOPT_URL, (session.root_url + session.directory).c_str())
      .Set(CURLOPT_POSTQUOTE, commands.get());
  Outcome outcome = options.Result();
  if (outcome.ok) outcome = session.easy.Perform();
  curl_easy_setopt(session.easy.get(), CURLOPT_POSTQUOTE, nullptr);
  return outcome;
}

void FtpClose() { Current().reset(); }

}  // namespace devhost::network
