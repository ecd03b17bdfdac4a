// The development host's network client: the host's FTP client (one
// connection at a time, as the host has) and its URL fetch.
//
// On Linux it is libcurl (curl_*.cpp), on Windows the platform's WinINet
// (network_wininet.cpp), with the same behaviour. Certificates of HTTPS
// servers are always verified: on Linux HostOptions::ca_file names CA
// certificates to trust as well as the system's; on Windows the Windows
// certificate store decides.
//
// Every failure comes back as an Outcome with a reason in words, made in one
// place per library. No reason, journal entry or message ever holds a
// password.
#pragma once

#include <cstdint>
#include <string>

namespace devhost::network {

struct Outcome {
  bool ok = true;
  std::string reason;  // empty when ok

  static Outcome Success() { return {}; }
  static Outcome Failure(std::string why) { return {false, std::move(why)}; }
};

// An FTP account as the connection record gives it. The password is wiped
// when the account is destroyed.
struct FtpAccount {
  std::string host;
  std::uint16_t port = 0;  // 0: the standard port (HostOptions::ftp_standard_port)
  std::string user;
  std::string password;
  std::string directory;  // where files land; "" the login directory
  bool passive = true;

  FtpAccount() = default;
  FtpAccount(const FtpAccount&) = default;
  FtpAccount& operator=(const FtpAccount&) = default;
  ~FtpAccount();
};

// Sets the network library up. The host calls it when it starts, before any
// other thread runs, as libcurl asks; otherwise the first connection does it
// (on Linux that reads the TLS library's configuration: a few milliseconds).
void InitializeNetwork();

// Overwrites the text's bytes before it is released.
void WipeSecret(std::string& secret);

// The account's place as it may be shown: "ftp://user@host:port/directory",
// never the password.
std::string DescribeAccount(const FtpAccount& account);

// Connects, logs in and enters the account's directory. Any connection still
// open is closed first. On failure nothing stays open.
Outcome FtpOpen(const FtpAccount& account);

// True between a successful FtpOpen and FtpClose.
bool FtpIsOpen();

// Makes `directory` the one that the next files land in. A directory with a
// leading "/" is taken from the server's root, any other from the login
// directory (not from the directory entered last). The directory must exist.
Outcome FtpEnterDirectory(const std::string& directory);

// Sends the local file under `remote_name` into the current directory,
// replacing a file of that name.
Outcome FtpUpload(const std::string& local_path, const std::string& remote_name);

// Removes the file `remote_name` from the current directory.
Outcome FtpRemove(const std::string& remote_name);

// Ends the connection and forgets the account; nothing open is fine.
void FtpClose();

// Fetches `url` ("http://..." or "https://...") and stores the answer body in
// `file_path`, replacing it, when the server answered with a success status
// within `time_limit_ms` (0: no limit). On any failure the file is removed,
// so that no earlier answer is taken for this one.
Outcome HttpFetch(const std::string& url, const std::string& file_path, long time_limit_ms);

}  // namespace devhost::network

namespace devhost::network {

// `text` with every byte that may not stand in a URL as it is (controls,
// space, bytes from 0x80 up, and " < > \ ^ ` { | }) percent-encoded; every
// other byte, "%" included, is kept, so an address that is already encoded
// stays as it was.
std::string EncodeUnsafeUrlBytes(const std::string& text);

// What both platforms' FTP clients refuse before they send anything, in the
// same words:
// - a name with a control character (a byte below 0x20, or 0x7F): clients
//   write names into their commands as they are, so a line end in a user
//   name, a password or a file name would end the command and start another.
//   `what` names the name in the reason ("the user name", ...);
// - a local file that is not a regular file: a FIFO would keep the upload
//   waiting for a writer for good, a directory or a device is no file to send.
Outcome RefuseControlBytes(const std::string& name, const char* what);
Outcome RefuseAccountNames(const FtpAccount& account);
Outcome RefuseUploadSource(const std::string& local_path);

// True for a host name or address that can stand in a URL as it is: letters,
// digits, ".", "-", "_", and ":" inside "[...]" for IPv6.
bool IsPlainHostName(const std::string& host);

}  // namespace devhost::network
