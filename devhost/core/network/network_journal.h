// What the development host's network operations did, in order: for tests,
// and for the person at the terminal (failures are also printed to stderr).
// No entry holds a password or an authentication key.
#pragma once

#include <string>
#include <vector>

namespace devhost::network {

struct NetworkEvent {
  std::string operation;  // "FtpConnect", "FtpPutFile", "HttpGetToFile", ...
  std::string target;     // account, file or URL, secrets masked
  bool ok = true;
  std::string reason;  // why it failed; empty when ok
};

void NoteNetworkEvent(NetworkEvent event);
const std::vector<NetworkEvent>& NetworkEvents();
void ClearNetworkEvents();

// `url` with the value of every authKey parameter replaced by "***".
std::string MaskUrlSecrets(const std::string& url);

}  // namespace devhost::network
