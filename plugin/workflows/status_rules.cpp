/*
 * Maps an installation profile to the status number an order gets at four moments: issue, ready,
 * accept and cancel. Each function looks the profile up in compile-time tables of profile groups
 * and falls back to a default when no row holds it. Where a table holds kNone, Present turns it
 * into an empty optional for the caller. The functions keep no state, so they can be called in any
 * order.
 */
#include "workflows/status_rules.h"

#include "frame/profile_rules.h"

namespace shoplink::workflows {
namespace {

using catalog::Contains;
using catalog::ForProfile;
using catalog::kProfiles;
using catalog::ProfileRow;

// Profile groups.
constexpr auto& kGroupA =
    kProfiles<2, 7, 8, 11, 12, 13, 18, 19, 26, 27, 29, 31, 33, 37, 40, 43, 44, 49, 55, 56, 59, 60, 62, 65, 75, 79, 93,
              94, 95, 99, 101, 111, 121, 142, 143, 154, 157, 162, 164, 165, 168, 169, 195>;
constexpr auto& kGroupB = kProfiles<10, 25, 28, 30, 35, 36, 38, 41, 45, 46, 50, 51, 52, 54, 57, 58, 61, 70, 71, 73, 78,
                                    90, 92, 100, 103, 105, 106, 108, 109, 117, 119, 120, 155, 158, 160, 167, 183, 215>;
constexpr auto& kGroupC = kProfiles<14, 48, 53, 64, 69, 72, 227>;
constexpr auto& kGroupD = kProfiles<124, 125, 139, 163, 166, 175, 176, 182, 188, 203, 207>;

// Group B without 10.
constexpr bool InGroupBWithout10(int profile) { return profile != 10 && Contains(kGroupB, profile); }

// "None" in a table: no call, or cancelling not offered.
constexpr int kNone = -1;

// S1: event 2001, kind 802.
constexpr auto& k107 = kProfiles<107>;
constexpr ProfileRow<int> kIssueRows[] = {{kGroupA, 2}, {kGroupB, 3}, {kGroupC, 5}, {k107, kNone}};
constexpr int kIssueOther = 1;

// S2: the ready question answered yes.
constexpr auto& k10 = kProfiles<10>;
// Profile 107 shares the ready status of group C, but on issue it has a row of its own that yields
// no status.
constexpr auto& kGroupCAnd107 = kProfiles<14, 48, 53, 64, 69, 72, 227, 107>;
constexpr auto& k34 = kProfiles<34>;
constexpr ProfileRow<int> kReadyRows[] = {{kGroupA, 3}, {k10, 4}, {kGroupCAnd107, 7}};
// Then "group B without 10, group D and 34": 5; any other: 2.
constexpr int kReadyBDAnd34 = 5;
constexpr int kReadyOther = 2;

// S3: event 17408, kind 801.
constexpr auto& kAccept6 = kProfiles<48, 69>;
constexpr auto& kAccept5 = kProfiles<14, 53, 64, 72, 107, 227>;
// After "group A and 34": 3 and "group B without 10, and group D": 4.
constexpr ProfileRow<int> kAcceptLaterRows[] = {{kAccept6, 6}, {kAccept5, 5}};
constexpr int kAcceptAAnd34 = 3;
constexpr int kAcceptBD = 4;
constexpr int kAcceptOther = 1;

// S4: a confirmed cancellation.
constexpr auto& kCancel6 =
    kProfiles<30, 34, 35, 36, 38, 41, 44, 45, 46, 50, 51, 52, 54, 57, 58, 61, 70, 71, 73, 90, 92, 100, 103, 105, 106,
              108, 109, 117, 119, 120, 124, 125, 139, 160, 163, 167, 175, 176, 182, 183, 188, 203, 207, 215>;
constexpr auto& kCancel8 = kProfiles<116>;
constexpr ProfileRow<int> kCancelRows[] = {{kCancel6, 6}, {kCancel8, 8}};

constexpr auto& kSendNothing = kProfiles<113, 126, 163, 174, 179, 185, 193, 194, 201, 211, 218, 230>;

// kNone stays inside this file: callers see an empty optional, so -1 is not taken for a status
// number. Profile 107 on issue gives empty, while profile 1, which is in no row, gives 1.
std::optional<int> Present(int status) { return status == kNone ? std::nullopt : std::optional<int>(status); }

}  // namespace

std::optional<int> StatusOnIssue(int profile) { return Present(ForProfile<int>(kIssueRows, profile, kIssueOther)); }

int StatusOnReady(int profile) {
  // kNone is the fallback here, meaning that no row matched and the groups below decide. Profile
  // 10 matches its own row and gets 4; profile 25 matches none and gets 5 as part of group B;
  // profile 1 gets 2.
  int status = ForProfile<int>(kReadyRows, profile, kNone);
  if (status != kNone) return status;
  if (InGroupBWithout10(profile) || Contains(kGroupD, profile) || Contains(k34, profile)) return kReadyBDAnd34;
  return kReadyOther;
}

int StatusOnAccept(int profile) {
  if (Contains(kGroupA, profile) || Contains(k34, profile)) return kAcceptAAnd34;
  // Profile 10 is kept out of group B here and has no later row either, so it ends with
  // kAcceptOther, 1.
  if (InGroupBWithout10(profile) || Contains(kGroupD, profile)) return kAcceptBD;
  return ForProfile<int>(kAcceptLaterRows, profile, kAcceptOther);
}

std::optional<int> StatusOnCancel(int profile) { return Present(ForProfile<int>(kCancelRows, profile, kNone)); }

// Independent of the tables: profile 163 has cancel status 6 and is listed here as well, so a
// caller must ask both.
bool SendsNoStatus(int profile) { return Contains(kSendNothing, profile); }

}  // namespace shoplink::workflows
