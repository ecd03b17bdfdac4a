// Test support for the end-to-end tests: the reference shop started on free
// loopback ports for one test, a certificate for "localhost" made with
// openssl, and programs run without a shell.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace shoplink::e2e {

struct CommandResult {
  int exit_code = -1;
  std::string output;  // standard output
};

// Runs the program (looked for along PATH) with exactly these arguments.
CommandResult RunCommand(const std::vector<std::string>& arguments);

// A self-signed certificate and its key for the name "localhost".
struct Certificate {
  std::filesystem::path certificate;
  std::filesystem::path key;
};
Certificate MakeLocalhostCertificate(const std::filesystem::path& folder);

struct ShopOptions {
  std::string user = "user_ftp";
  std::string password = "secret";
  std::string auth_key;  // empty: a shop without a key
  std::string script_dir = "katalog_skryptow/";
  std::string doc_dir = "path_ftp/";
  const Certificate* https = nullptr;  // serve HTTPS as well with it
  std::vector<std::string> extra;      // further serve options, e.g. --answer
};

class ReferenceShop {
 public:
  // Starts the shop with its data in `data` and waits until it listens;
  // ok() tells whether it did.
  ReferenceShop(const std::filesystem::path& data, const ShopOptions& options);
  ~ReferenceShop();
  ReferenceShop(const ReferenceShop&) = delete;
  ReferenceShop& operator=(const ReferenceShop&) = delete;

  bool ok() const { return ftp_port > 0; }
  // The FTP account's home on disk.
  std::filesystem::path FtpHome() const { return data_ / "ftp"; }
  // `refshop show --json`: what the shop received, as one JSON text without
  // white space between its tokens.
  std::string Show() const;
  // Makes the script answer `text` from now on (`refshop answer`), or
  // answer as itself again when `text` is null. True when the shop took it.
  bool SetAnswer(const std::string& script, const char* text) const;

  int ftp_port = 0;
  int http_port = 0;
  int https_port = 0;
  std::string listening_line;

 private:
  std::filesystem::path data_;
  pid_t pid_ = -1;
  int output_ = -1;
};

// `text` as a JSON string literal, the way the shop's JSON writes it.
std::string JsonString(const std::string& text);

}  // namespace shoplink::e2e
