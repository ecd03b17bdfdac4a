// Which status number an order gets at which moment, by installation
// profile: the profile groups and the four status tables, written as tables
// in status_rules.cpp.
#pragma once

#include <optional>

namespace shoplink::workflows {

// Event 2001 with document kind 802 (the item table's hook). Empty: no call.
std::optional<int> StatusOnIssue(int profile);
// The ready question answered yes, event 16.
int StatusOnReady(int profile);
// Event 17408 with document kind 801 (the document list's hook).
int StatusOnAccept(int profile);
// A confirmed cancellation, event 231 with kind 801. Empty: cancelling is
// not offered for the profile.
std::optional<int> StatusOnCancel(int profile);

// Profiles for which no status change is ever sent (the tables are still
// read for them).
bool SendsNoStatus(int profile);

}  // namespace shoplink::workflows
