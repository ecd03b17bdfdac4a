// Telling the shop an order's new status: one call of its script
// "/change_status.php" under a status box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "config/shop_settings.h"

namespace shoplink::workflows {

// The path is built in 364 bytes: at most 363 characters.
inline constexpr std::size_t kStatusPathSize = 364;

struct StatusRequest {
  const char* id;
  int status;
  const char* remarks = nullptr;           // null or empty: no "uwagi"
  const std::int32_t* customer = nullptr;  // null: no "nrKontr"
};

// The status change's path: "/change_status.php?id=<id>&s=<status>", then
// "&uwagi=<remarks>" for remarks given and not empty, then
// "&nrKontr=<customer>" when a customer is given. Every text is
// percent-encoded: each byte other than an ASCII letter or digit, "-", ".",
// "_" and "~" becomes "%" and two upper-case hexadecimal digits, so that the
// shop decodes the document's own bytes.
//
// When the path would not fit its 363 characters, or the request URL made
// from it would not fit for one of `server_sets` (transport::BuildScriptUrl),
// the remarks are cut at their end, a whole byte (one encoded unit) at a
// time, until it fits: the status still reaches the shop. False, with `path`
// empty, when it cannot fit even without remarks (an identifier far longer
// than an order's): then nothing is sent.
bool BuildStatusPath(char (&path)[kStatusPathSize], const StatusRequest& request, const config::ShopSettings& settings,
                     std::span<const int> server_sets);

// Sends `status` for the order `id`. Nothing at all (no box, no request) for
// the profiles that send no statuses and for an empty id. Otherwise loads the
// settings afresh, shows the status box titled with the path ("Trwa zmiana
// statusu zamowienia na stronie www"), pauses 200 ms, calls the script into
// "chstatus.txt" on the profile's server set (profile 55: set 2 for an id
// whose leading number is 2, else 1; profiles 14 and 68: set 1, then set 2)
// and closes the box. The shop's answer is not read: a shop that cannot be
// reached shows nothing and is not asked again. Profile 34 adds the remarks
// and, when the host's option (GetHostOptionRef) is set, the customer number.
void ChangeOrderStatus(int status, const char* id, const char* remarks, std::int32_t customer_number);

}  // namespace shoplink::workflows
