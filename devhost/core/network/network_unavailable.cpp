// The Windows development host has no network client yet: every call fails
// and says so.
#include <cstdio>

#include "devhost/core/network/network.h"

namespace devhost::network {
namespace {

Outcome Unavailable() {
  return Outcome::Failure("this build of the development host has no network client (Linux only)");
}

}  // namespace

Outcome FtpOpen(const FtpAccount&) { return Unavailable(); }
bool FtpIsOpen() { return false; }
Outcome FtpEnterDirectory(const std::string&) { return Unavailable(); }
Outcome FtpUpload(const std::string&, const std::string&) { return Unavailable(); }
void FtpClose() {}
Outcome HttpFetch(const std::string&, const std::string& file_path, long) {
  std::remove(file_path.c_str());
  return Unavailable();
}

}  // namespace devhost::network
