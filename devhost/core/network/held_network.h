// The network held back (HostOptions::hold_network, what `devhost preview`
// sets): the host's FTP client and URL fetch answer as a shop would, but
// nothing leaves the machine. What would have been sent is kept for the
// preview's report.
//
// A connection and a directory change always succeed; an upload succeeds for
// a local regular file and fails for anything else (a missing photo), as a
// real upload would; a script call gets the stand-in answer
// kHeldScriptAnswer in its answer file.
#pragma once

#include <string>
#include <vector>

#include "devhost/core/network/network.h"

namespace devhost::network {

// The answer every script call gets while the network is held back (UTF-8).
inline constexpr const char* kHeldScriptAnswer = "OK Podgląd: dokument zapisany, nic nie zostało wysłane";

struct HeldFile {
  std::string local_path;
  std::string remote_name;
  bool local_file_exists = false;
};

Outcome HeldUpload(const std::string& local_path, const std::string& remote_name);
Outcome HeldFetch(const std::string& masked_url, const std::string& file_path);

// What the run would have sent, in order.
const std::vector<HeldFile>& HeldUploads();
const std::vector<std::string>& HeldScriptCalls();  // the addresses, keys masked

}  // namespace devhost::network
