/*
 * Turns a status change into one percent-encoded script path and calls the shop's script with it
 * once for each chosen server set. ChangeOrderStatus filters by profile and id, picks the sets,
 * has BuildStatusPath make a single path that fits all of them, and sends it under a status box.
 * PathWith and Fits are the two halves of the trial loop in BuildStatusPath. The result of the
 * script call is dropped, so callers learn nothing of a failure.
 */
#include "workflows/order_status.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/host_api.h"
#include "frame/installation_profile.h"
#include "frame/status_box.h"
#include "platform/platform.h"
#include "transport/transport.h"
#include "workflows/status_rules.h"
#include "workflows/status_texts.h"
#include "workflows/workflows.h"

namespace shoplink::workflows {
namespace {

namespace texts = status_texts;

constexpr std::uint32_t kBoxPauseMs = 200;
constexpr int kServerSetByIdProfile = 55;
constexpr int kRemarksProfile = 34;

// The ranges are spelled out because isalnum depends on the C locale; bytes from 0x80 up must
// always be encoded.
bool Unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// Appends the first `length` bytes of `text`, percent-encoded.
void AppendEncoded(std::string& out, const char* text, std::size_t length) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (std::size_t i = 0; i < length; ++i) {
    // Where char is signed, a byte from 0x80 up would be negative and c >> 4 would index outside
    // kHex. With the cast, 0xB3 gives "%B3".
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (Unreserved(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0x0F]);
    }
  }
}

std::string PathWith(const StatusRequest& request, std::size_t remarks_length) {
  std::string path = "/change_status.php?id=";
  AppendEncoded(path, request.id, std::strlen(request.id));
  path += "&s=" + std::to_string(request.status);
  if (request.remarks != nullptr && request.remarks[0] != '\0') {
    // Written even when remarks_length has been cut to 0, so the shortest candidate still carries
    // "&uwagi=" without a value.
    path += "&uwagi=";
    AppendEncoded(path, request.remarks, remarks_length);
  }
  if (request.customer != nullptr) path += "&nrKontr=" + std::to_string(*request.customer);
  return path;
}

bool Fits(const std::string& path, const config::ShopSettings& settings, std::span<const int> server_sets) {
  if (path.size() >= kStatusPathSize) return false;
  // One path serves all sets, so it must fit the URL of each.
  for (int set : server_sets) {
    char url[transport::kScriptUrlSize];
    if (!transport::BuildScriptUrl(url, path.c_str(), settings, set)) return false;
  }
  return true;
}

// The sets the status goes to: profile 55 chooses by the id's leading
// number; profiles 14 and 68 tell both shops.
std::span<const int> ServerSets(int profile, const char* id) {
  // Static storage keeps the returned span valid after the return.
  static constexpr int kFirst[] = {1};
  static constexpr int kSecond[] = {2};
  static constexpr int kBoth[] = {1, 2};
  if (profile == 14 || profile == 68) return kBoth;
  // atoi stops at the first non-digit: "2/15" gives 2 and the second set, "27" gives 27 and the
  // first.
  if (profile == kServerSetByIdProfile && std::atoi(id) == 2) return kSecond;
  return kFirst;
}

}  // namespace

bool BuildStatusPath(char (&path)[kStatusPathSize], const StatusRequest& request, const config::ShopSettings& settings,
                     std::span<const int> server_sets) {
  path[0] = '\0';
  std::size_t remarks_length = request.remarks != nullptr ? std::strlen(request.remarks) : 0;
  for (;;) {
    std::string candidate = PathWith(request, remarks_length);
    if (Fits(candidate, settings, server_sets)) {
      std::memcpy(path, candidate.c_str(), candidate.size() + 1);
      return true;
    }
    if (remarks_length == 0) return false;
    // Cutting the raw text and encoding it again never leaves half a "%20" at the end.
    --remarks_length;
  }
}

void ChangeOrderStatus(int status, const char* id, const char* remarks, std::int32_t customer_number) {
  const int profile = frame::InstallationProfile();
  if (SendsNoStatus(profile) || id == nullptr || id[0] == '\0') return;
  config::ShopSettings settings;
  config::LoadShopSettings(&settings);

  StatusRequest request{id, status};
  if (profile == kRemarksProfile) {
    request.remarks = remarks;
    const host::i32* option = host::GetHostOptionRef();
    // Points at this function's own parameter, so the request must not outlive the call.
    if (option != nullptr && *option != 0) request.customer = &customer_number;
  }
  std::span<const int> sets = ServerSets(profile, id);
  char path[kStatusPathSize];
  if (!BuildStatusPath(path, request, settings, sets)) return;

  catalog::StatusBox box(path, texts::kChangingStatus.c_str());
  platform::Pause(kBoxPauseMs);
  for (int set : sets) transport::CallShopScript(path, texts::kAnswerFile.c_str(), settings, set);
}

void ChangeStatusOnHostEvent() {
  const char* id = host::GetHostText(16651);
  // A missing text becomes an empty id, on which ChangeOrderStatus returns before loading settings
  // or showing a box.
  ChangeOrderStatus(5, id != nullptr ? id : "", nullptr, 0);
}

}  // namespace shoplink::workflows
