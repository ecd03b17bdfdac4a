// What both platforms' network clients share.
#include <filesystem>
#include <string>
#include <system_error>

#include "devhost/core/network/network.h"

namespace devhost::network {

void WipeSecret(std::string& secret) {
  // Writing through a volatile pointer keeps the compiler from dropping these writes as dead
  // stores to memory about to be released. The loop must come before clear(), which sets size() to
  // 0.
  volatile char* bytes = secret.data();
  for (std::size_t i = 0; i < secret.size(); ++i) bytes[i] = '\0';
  secret.clear();
}

FtpAccount::~FtpAccount() { WipeSecret(password); }

std::string DescribeAccount(const FtpAccount& account) {
  std::string text = "ftp://" + account.user + "@" + account.host;
  if (account.port != 0) text += ":" + std::to_string(account.port);
  // "in" and "/in" both show as ".../in", although only the second starts at the server's root.
  if (account.directory.empty() || account.directory.front() != '/') text += "/";
  text += account.directory;
  text += account.passive ? " (passive)" : " (active)";
  return text;
}

}  // namespace devhost::network

namespace devhost::network {

std::string EncodeUnsafeUrlBytes(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  static const std::string kUnsafe = "\"<>\\^`{|}";
  std::string encoded;
  for (char byte : text) {
    // Bytes from 0x80 up are negative where char is signed, and the shift below would then index
    // outside kHex. As unsigned, 0xE9 gives "%E9" and a space "%20".
    unsigned char c = static_cast<unsigned char>(byte);
    if (c <= 0x20 || c >= 0x7F || kUnsafe.find(byte) != std::string::npos) {
      encoded.push_back('%');
      encoded.push_back(kHex[c >> 4]);
      encoded.push_back(kHex[c & 0x0F]);
    } else {
      encoded.push_back(byte);
    }
  }
  return encoded;
}

Outcome RefuseControlBytes(const std::string& name, const char* what) {
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
      return Outcome::Failure(std::string(what) + " holds a control character");
    }
  }
  return Outcome::Success();
}

Outcome RefuseAccountNames(const FtpAccount& account) {
  // All three checks run before the loop starts; the first refusal in the order user, password,
  // directory is returned. Its reason names the field, not the content.
  for (Outcome refused :
       {RefuseControlBytes(account.user, "the user name"), RefuseControlBytes(account.password, "the password"),
        RefuseControlBytes(account.directory, "the directory name")}) {
    if (!refused.ok) return refused;
  }
  return Outcome::Success();
}

Outcome RefuseUploadSource(const std::string& local_path) {
  std::error_code code;
  // With an error code this call reports a failure in the status instead of throwing, and exists()
  // is false for an unknown status too. Symbolic links are followed, so a link to a regular file
  // passes.
  std::filesystem::file_status status = std::filesystem::status(local_path, code);
  if (!std::filesystem::exists(status)) return Outcome::Failure("cannot read the local file " + local_path);
  if (!std::filesystem::is_regular_file(status)) {
    return Outcome::Failure("the local file " + local_path + " is not a regular file");
  }
  return Outcome::Success();
}

bool IsPlainHostName(const std::string& host) {
  if (host.empty()) return false;
  // "[]" is too short to count as bracketed, so its "[" is refused below. "[::1]" has only "::1"
  // checked, while "host:21" fails at the colon.
  bool bracketed = host.front() == '[' && host.back() == ']' && host.size() > 2;
  for (std::size_t i = bracketed ? 1 : 0; i < host.size() - (bracketed ? 1 : 0); ++i) {
    unsigned char c = static_cast<unsigned char>(host[i]);
    bool alphanumeric = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    bool plain = alphanumeric || c == '.' || c == '-' || c == '_' || (bracketed && c == ':');
    if (!plain) return false;
  }
  return true;
}

}  // namespace devhost::network
