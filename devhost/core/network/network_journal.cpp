/*
 * Keeps one process-wide list of network events in the order they are noted, with known secrets
 * masked before an entry is printed or stored. NetworkEvents returns a reference to that live
 * list, so later notes and clears show through it. MaskUrlSecrets stands apart: noting an event
 * does not call it.
 */
#include "devhost/core/network/network_journal.h"

#include <cstdio>
#include <utility>

#include "devhost/core/ui/transcript.h"

namespace devhost::network {
namespace {

std::vector<NetworkEvent>& Events() {
  static std::vector<NetworkEvent> events;
  return events;
}

}  // namespace

void NoteNetworkEvent(NetworkEvent event) {
  // Whatever a server or a name may echo, no known secret is kept.
  event.target = ui::MaskSecrets(event.target);
  event.reason = ui::MaskSecrets(event.reason);
  if (!event.ok) {
    std::fprintf(stderr, "devhost: %s %s: %s\n", event.operation.c_str(), event.target.c_str(), event.reason.c_str());
  }
  Events().push_back(std::move(event));
}

const std::vector<NetworkEvent>& NetworkEvents() { return Events(); }

void ClearNetworkEvents() { Events().clear(); }

std::string MaskUrlSecrets(const std::string& url) {
  static const std::string kKey = "authKey=";
  std::string masked;
  std::size_t position = 0;
  while (position < url.size()) {
    std::size_t found = url.find(kKey, position);
    // Only a key right after "?" or "&" is a parameter of its own; in "?xauthKey=1" the match is
    // copied and its value kept.
    bool starts_parameter = found != std::string::npos && found > 0 && (url[found - 1] == '?' || url[found - 1] == '&');
    if (found == std::string::npos) {
      masked.append(url, position, std::string::npos);
      break;
    }
    masked.append(url, position, found + kKey.size() - position);
    position = found + kKey.size();
    if (starts_parameter) {
      // The value ends before the next "&" or with the text: "?authKey=k1&b=2" becomes
      // "?authKey=***&b=2".
      std::size_t end = url.find('&', position);
      if (end == std::string::npos) end = url.size();
      masked += "***";
      position = end;
    }
  }
  return masked;
}

}  // namespace devhost::network
