// The host's FTP client and URL fetch on Windows: WinINet, the platform's own
// client, as the host uses it.
//
// What it does is what the libcurl client does on Linux (network.h), as far
// as WinINet allows:
// - FTP: one logged-in connection from FtpOpen to FtpClose; directories are
//   entered one segment at a time from the server's root or the login
//   directory; files go in binary mode.
// - HTTP and HTTPS: redirections are followed here, not by WinINet, so that
//   the same rule holds: at most 5, from HTTP to HTTPS but never back. The
//   time limit covers the whole call: every step gets what is left of it.
// - Certificates are verified by WinINet against the Windows certificate
//   store, and no certificate error is ever ignored. A test shop's CA must be
//   trusted by that store (the Windows host refuses --ca-file).
// - Connections are direct: no proxy is used.
//
// Every WinINet failure becomes an Outcome in Translate, and nowhere else.
#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "devhost/core/host_state.h"
#include "devhost/core/network/network.h"

namespace devhost::network {
namespace {

// How long a connection or a stalled transfer may take before it counts as
// failed (as on Linux): the host's user waits for it.
constexpr DWORD kConnectTimeoutMs = 30 * 1000;
constexpr DWORD kStallMs = 60 * 1000;
constexpr int kMaximumRedirects = 5;
constexpr const char* kAgent = "devhost";

// --- the boundary ------------------------------------------------------------

// What each kind of failure means to the person running the host.
const char* Meaning(DWORD code) {
  switch (code) {
    case ERROR_INTERNET_INVALID_URL:
    case ERROR_INTERNET_UNRECOGNIZED_SCHEME:
      return "the address is not usable";
    case ERROR_INTERNET_NAME_NOT_RESOLVED:
      return "unknown host";
    case ERROR_INTERNET_CANNOT_CONNECT:
      return "no connection to the server";
    case ERROR_INTERNET_LOGIN_FAILURE:
      return "the server refused the login";
    case ERROR_INTERNET_EXTENDED_ERROR:
      return "the server refused the request";
    case ERROR_INTERNET_TIMEOUT:
      return "the time limit passed";
    case ERROR_INTERNET_CONNECTION_ABORTED:
    case ERROR_INTERNET_CONNECTION_RESET:
      return "the connection broke off";
    case ERROR_INTERNET_SEC_CERT_CN_INVALID:
    case ERROR_INTERNET_SEC_CERT_DATE_INVALID:
    case ERROR_INTERNET_INVALID_CA:
    case ERROR_INTERNET_SEC_CERT_ERRORS:
    case ERROR_INTERNET_SEC_CERT_NO_REV:
    case ERROR_INTERNET_SEC_CERT_REV_FAILED:
    case ERROR_INTERNET_SEC_INVALID_CERT:
    case ERROR_INTERNET_SEC_CERT_REVOKED:
    case ERROR_INTERNET_SECURITY_CHANNEL_ERROR:
      return "the server's certificate is not trusted or the secure connection failed";
    case ERROR_HTTP_INVALID_SERVER_RESPONSE:
      return "the server's answer was not understood";
    case ERROR_HTTP_REDIRECT_FAILED:
      return "the redirection failed";
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return "out of memory";
    default:
      return "the transfer failed";
  }
}

std::string Trimmed(std::string text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') text.pop_back();
  for (char& c : text) {
    if (c == '\r' || c == '\n') c = ' ';
  }
  return text;
}

// WinINet's own words for a code, when it has them.
std::string SystemText(DWORD code) {
  char text[512] = {};
  DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM |
                                    FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK,
                                GetModuleHandleA("wininet.dll"), code, 0, text, sizeof text, nullptr);
  return length == 0 ? std::string() : Trimmed(std::string(text, length));
}

// The server's last reply (an FTP server's refusal), when WinINet kept one.
std::string ServerReply() {
  DWORD error = 0;
  DWORD length = 0;
  InternetGetLastResponseInfoA(&error, nullptr, &length);
  if (length == 0) return {};
  std::vector<char> reply(length + 1);
  length = static_cast<DWORD>(reply.size());
  if (!InternetGetLastResponseInfoA(&error, reply.data(), &length)) return {};
  return Trimmed(std::string(reply.data(), length));
}

// The failure of the WinINet call that just failed, in words: what went
// wrong, the server's reply or WinINet's text, and the code. The single
// translation of WinINet's codes.
Outcome Translate(DWORD code) {
  std::string detail;
  if (code == ERROR_INTERNET_EXTENDED_ERROR || code == ERROR_INTERNET_LOGIN_FAILURE) detail = ServerReply();
  if (detail.empty()) detail = SystemText(code);
  std::string reason = Meaning(code);
  reason += " (";
  if (!detail.empty()) reason += detail + "; ";
  reason += "WinINet error " + std::to_string(code) + ")";
  return Outcome::Failure(reason);
}

Outcome LastFailure() { return Translate(GetLastError()); }

// --- handles and checks ------------------------------------------------------

struct HandleCloser {
  void operator()(void* handle) const { InternetCloseHandle(handle); }
};
using Internet = std::unique_ptr<void, HandleCloser>;

Internet OpenInternet() { return Internet(InternetOpenA(kAgent, INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0)); }

// Sets a time limit on a handle; a later handle made from it inherits it.
bool SetTimeouts(HINTERNET handle, DWORD connect_ms, DWORD transfer_ms) {
  return InternetSetOptionA(handle, INTERNET_OPTION_CONNECT_TIMEOUT, &connect_ms, sizeof connect_ms) &&
         InternetSetOptionA(handle, INTERNET_OPTION_SEND_TIMEOUT, &transfer_ms, sizeof transfer_ms) &&
         InternetSetOptionA(handle, INTERNET_OPTION_RECEIVE_TIMEOUT, &transfer_ms, sizeof transfer_ms);
}

// --- FTP -----------------------------------------------------------------------

struct Session {
  Internet internet;
  Internet connection;
  std::string login_directory;  // where the server put us after the login
  std::string directory;        // the directory entered last, as given
};

std::optional<Session>& Current() {
  static std::optional<Session> session;
  return session;
}

// The directory's segments; runs of "/" count as one.
std::vector<std::string> Segments(const std::string& directory) {
  std::vector<std::string> segments;
  std::size_t start = 0;
  while (start < directory.size()) {
    std::size_t end = directory.find('/', start);
    if (end == std::string::npos) end = directory.size();
    if (end > start) segments.push_back(directory.substr(start, end - start));
    start = end + 1;
  }
  return segments;
}

// Enters `directory` from the root ("/...") or the login directory, a segment
// at a time, as the Linux client does.
Outcome Enter(Session& session, const std::string& directory) {
  if (Outcome refused = RefuseControlBytes(directory, "the directory name"); !refused.ok) return refused;
  bool from_root = !directory.empty() && directory.front() == '/';
  const std::string start = from_root ? "/" : session.login_directory;
  if (!FtpSetCurrentDirectoryA(session.connection.get(), start.c_str())) return LastFailure();
  for (const std::string& segment : Segments(directory)) {
    if (!FtpSetCurrentDirectoryA(session.connection.get(), segment.c_str())) return LastFailure();
  }
  return Outcome::Success();
}

}  // namespace

Outcome FtpOpen(const FtpAccount& account) {
  FtpClose();
  if (!IsPlainHostName(account.host)) return Outcome::Failure("\"" + account.host + "\" is not a host name");
  if (Outcome refused = RefuseAccountNames(account); !refused.ok) return refused;
  Session session;
  session.internet = OpenInternet();
  if (!session.internet || !SetTimeouts(session.internet.get(), kConnectTimeoutMs, kStallMs)) return LastFailure();
  INTERNET_PORT port = account.port != 0 ? account.port : devhost::Options().ftp_standard_port;
  // InternetConnect logs in at once for FTP.
  session.connection.reset(InternetConnectA(session.internet.get(), account.host.c_str(), port, account.user.c_str(),
                                            account.password.c_str(), INTERNET_SERVICE_FTP,
                                            account.passive ? INTERNET_FLAG_PASSIVE : 0, 0));
  if (!session.connection) return LastFailure();
  char directory[MAX_PATH + 1] = {};
  DWORD length = sizeof directory;
  if (!FtpGetCurrentDirectoryA(session.connection.get(), directory, &length)) return LastFailure();
  session.login_directory = directory;
  session.directory = account.directory;
  Outcome outcome = Enter(session, account.directory);
  if (outcome.ok) Current().emplace(std::move(session));
  return outcome;
}

bool FtpIsOpen() { return Current().has_value(); }

Outcome FtpEnterDirectory(const std::string& directory) {
  if (!Current()) return Outcome::Failure("no FTP connection is open");
  Session& session = *Current();
  Outcome outcome = Enter(session, directory);
  if (outcome.ok) {
    session.directory = directory;
  } else {
    // A failure may leave the server part of the way there: the next files
    // still go where the last directory entered was, as on Linux.
    Enter(session, session.directory);
  }
  return outcome;
}

Outcome FtpUpload(const std::string& local_path, const std::string& remote_name) {
  if (!Current()) return Outcome::Failure("no FTP connection is open");
  if (remote_name.empty()) return Outcome::Failure("no remote file name");
  if (Outcome refused = RefuseControlBytes(remote_name, "the remote file name"); !refused.ok) return refused;
  if (Outcome refused = RefuseUploadSource(local_path); !refused.ok) return refused;
  // Said here, not as a WinINet code, so that the reason names the file.
  std::FILE* file = std::fopen(local_path.c_str(), "rb");
  if (file == nullptr) return Outcome::Failure("cannot read the local file " + local_path);
  std::fclose(file);
  if (!FtpPutFileA(Current()->connection.get(), local_path.c_str(), remote_name.c_str(),
                   FTP_TRANSFER_TYPE_BINARY | INTERNET_FLAG_RELOAD, 0)) {
    return LastFailure();
  }
  return Outcome::Success();
}

Outcome FtpRemove(const std::string& remote_name) {
  if (!Current()) return Outcome::Failure("no FTP connection is open");
  if (remote_name.empty()) return Outcome::Failure("no remote file name");
  if (Outcome refused = RefuseControlBytes(remote_name, "the remote file name"); !refused.ok) return refused;
  if (!FtpDeleteFileA(Current()->connection.get(), remote_name.c_str())) return LastFailure();
  return Outcome::Success();
}

void FtpClose() {
  // The connection goes before the handle it was made from.
  if (Current()) Current()->connection.reset();
  Current().reset();
}

// --- HTTP ----------------------------------------------------------------------

namespace {

struct Address {
  bool secure = false;
  std::string host;  // without brackets
  INTERNET_PORT port = 0;
  std::string path;  // from the first "/", query included, fragment left out
};

bool StartsWithNoCase(const std::string& text, const char* prefix) {
  std::size_t i = 0;
  for (; prefix[i] != '\0'; ++i) {
    if (i >= text.size()) return false;
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// An "http://" or "https://" address split into its parts.
std::optional<Address> ParseAddress(const std::string& url) {
  Address address;
  std::size_t start;
  if (StartsWithNoCase(url, "https://")) {
    address.secure = true;
    start = 8;
  } else if (StartsWithNoCase(url, "http://")) {
    start = 7;
  } else {
    return std::nullopt;
  }
  std::string rest = url.substr(start);
  rest.erase(std::min(rest.find('#'), rest.size()));
  std::size_t end = rest.find_first_of("/?");
  std::string authority = rest.substr(0, end);
  address.path = end == std::string::npos ? "/" : rest.substr(end);
  if (address.path.front() == '?') address.path.insert(0, "/");
  address.port = address.secure ? INTERNET_DEFAULT_HTTPS_PORT : INTERNET_DEFAULT_HTTP_PORT;
  std::size_t colon = authority.rfind(':');
  if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
    std::string digits = authority.substr(colon + 1);
    authority.erase(colon);
    if (digits.empty() || digits.size() > 5 || digits.find_first_not_of("0123456789") != std::string::npos) {
      return std::nullopt;
    }
    unsigned long port = std::stoul(digits);
    if (port == 0 || port > 65535) return std::nullopt;
    address.port = static_cast<INTERNET_PORT>(port);
  }
  if (!IsPlainHostName(authority)) return std::nullopt;
  address.host = authority.front() == '[' ? authority.substr(1, authority.size() - 2) : authority;
  return address;
}

// Where a redirection leads, from `from` and the Location header's value.
std::string Resolve(const Address& from, const std::string& location) {
  std::string encoded = EncodeUnsafeUrlBytes(location);
  if (StartsWithNoCase(encoded, "http://") || StartsWithNoCase(encoded, "https://")) return encoded;
  std::string scheme = from.secure ? "https:" : "http:";
  if (encoded.rfind("//", 0) == 0) return scheme + encoded;
  bool bracket = from.host.find(':') != std::string::npos;
  std::string origin = scheme + "//" + (bracket ? "[" + from.host + "]" : from.host) + ":" + std::to_string(from.port);
  if (!encoded.empty() && encoded.front() == '/') return origin + encoded;
  std::string base = from.path.substr(0, from.path.find('?'));
  return origin + base.substr(0, base.rfind('/') + 1) + encoded;
}

// What is left of the call's time limit; none when there is no limit.
class Deadline {
 public:
  explicit Deadline(long limit_ms)
      : limited_(limit_ms > 0), end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(limit_ms)) {}
  bool passed() const { return limited_ && std::chrono::steady_clock::now() >= end_; }
  // The failure of the step that just failed: WinINet reports a time-out as
  // a broken connection on some steps, so a passed limit says it.
  Outcome StepFailure() const {
    DWORD code = GetLastError();
    return Translate(passed() ? ERROR_INTERNET_TIMEOUT : code);
  }
  // Gives every step of the call what is left, at least 1 ms.
  bool Apply(HINTERNET handle) const {
    if (!limited_) return true;
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now()).count();
    DWORD ms = left < 1 ? 1 : static_cast<DWORD>(left);
    return SetTimeouts(handle, ms, ms);
  }

 private:
  bool limited_;
  std::chrono::steady_clock::time_point end_;
};

DWORD StatusOf(HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof status;
  if (!HttpQueryInfoA(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) return 0;
  return status;
}

std::string LocationOf(HINTERNET request) {
  std::vector<char> value(1024);
  DWORD size = static_cast<DWORD>(value.size());
  if (!HttpQueryInfoA(request, HTTP_QUERY_LOCATION, value.data(), &size, nullptr)) {
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return {};
    value.resize(size + 1);
    size = static_cast<DWORD>(value.size());
    if (!HttpQueryInfoA(request, HTTP_QUERY_LOCATION, value.data(), &size, nullptr)) return {};
  }
  return std::string(value.data(), size);
}

bool IsRedirect(DWORD status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Stores the body of the answer in `file`; fails on a read error, the time
// limit or a write error.
Outcome ReadBody(HINTERNET request, std::FILE* file, const Deadline& deadline, const std::string& file_path) {
  char buffer[16 * 1024];
  for (;;) {
    if (!deadline.Apply(request)) return deadline.StepFailure();
    DWORD count = 0;
    if (!InternetReadFile(request, buffer, sizeof buffer, &count)) return deadline.StepFailure();
    if (deadline.passed()) return Translate(ERROR_INTERNET_TIMEOUT);
    if (count == 0) return Outcome::Success();
    if (std::fwrite(buffer, 1, count, file) != count) {
      return Outcome::Failure("cannot write the answer file " + file_path);
    }
  }
}

// One request: the answer's status, with `request` left open for its body.
Outcome Send(HINTERNET internet, const Address& address, const Deadline& deadline, Internet* connection,
             Internet* request) {
  if (!deadline.Apply(internet)) return deadline.StepFailure();
  connection->reset(
      InternetConnectA(internet, address.host.c_str(), address.port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
  if (!*connection) return deadline.StepFailure();
  static const char* kAccept[] = {"*/*", nullptr};
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_PRAGMA_NOCACHE |
                INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_NO_UI | INTERNET_FLAG_NO_AUTH |
                INTERNET_FLAG_NO_AUTO_REDIRECT | (address.secure ? INTERNET_FLAG_SECURE : 0);
  request->reset(HttpOpenRequestA(connection->get(), "GET", address.path.c_str(), nullptr, nullptr, kAccept, flags, 0));
  if (!*request || !deadline.Apply(request->get())) return deadline.StepFailure();
  if (!HttpSendRequestA(request->get(), nullptr, 0, nullptr, 0)) return deadline.StepFailure();
  if (deadline.passed()) return Translate(ERROR_INTERNET_TIMEOUT);
  return Outcome::Success();
}

void RemoveFile(const std::string& path) { DeleteFileA(path.c_str()); }

// Fetches into the open `file`; the caller gives it the answer's name.
Outcome Fetch(const std::string& url, std::FILE* file, const std::string& file_path, long time_limit_ms) {
  std::optional<Address> address = ParseAddress(url);
  if (!address) return Outcome::Failure("the address is not usable");
  Deadline deadline(time_limit_ms);
  Internet internet = OpenInternet();
  if (!internet) return LastFailure();
  for (int redirects = 0;; ++redirects) {
    Internet connection;
    Internet request;
    Outcome sent = Send(internet.get(), *address, deadline, &connection, &request);
    if (!sent.ok) return sent;
    DWORD status = StatusOf(request.get());
    if (IsRedirect(status)) {
      if (redirects == kMaximumRedirects) return Outcome::Failure("too many redirections");
      std::string location = LocationOf(request.get());
      if (location.empty()) return Outcome::Failure("a redirection without a Location");
      std::optional<Address> next = ParseAddress(Resolve(*address, location));
      if (!next) return Outcome::Failure("a redirection to an address that is not usable");
      // A redirection may lead from HTTP to HTTPS, never back.
      if (address->secure && !next->secure) return Outcome::Failure("a redirection from HTTPS to HTTP");
      address = std::move(next);
      continue;
    }
    if (status < 200 || status > 299) {
      return Outcome::Failure("the server answered with HTTP status " + std::to_string(status));
    }
    return ReadBody(request.get(), file, deadline, file_path);
  }
}

}  // namespace

Outcome HttpFetch(const std::string& url, const std::string& file_path, long time_limit_ms) {
  // An earlier answer must not pass for this one, whatever happens below.
  RemoveFile(file_path);
  if (!StartsWithNoCase(url, "https://") && !StartsWithNoCase(url, "http://")) {
    return Outcome::Failure("not an HTTP or HTTPS address");
  }
  // The body goes to a file of its own first and takes the answer's name only
  // when it arrived whole with a success status.
  std::string partial = file_path + ".part";
  std::FILE* file = std::fopen(partial.c_str(), "wb");
  if (file == nullptr) return Outcome::Failure("cannot write the answer file " + file_path);
  Outcome outcome = Fetch(url, file, file_path, time_limit_ms);
  bool written = std::fclose(file) == 0;
  if (outcome.ok && !written) outcome = Outcome::Failure("cannot write the answer file " + file_path);
  if (outcome.ok && !MoveFileExA(partial.c_str(), file_path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    outcome = Outcome::Failure("cannot write the answer file " + file_path);
  }
  if (!outcome.ok) RemoveFile(partial);
  return outcome;
}

// WinINet needs no setting up beyond the session each connection opens.
void InitializeNetwork() {}

}  // namespace devhost::network
