/*
 * Holds the rules that make one update action behave differently for each installation profile:
 * which warehouses fill the product section, what is added to it, and how the document travels to
 * the shop. The product section is found by scanning a table of rows, with a standard plan for
 * profiles without a row, while the other rules are plain membership tests on profile lists. All
 * of it is constant data without shared state, so the queries may be called in any order. The
 * lists are independent of each other, and a profile may stand in several; which rule then wins
 * depends on the order in which the action and the send ask. Product rows that overlap are
 * rejected at compile time.
 */
#include "catalog/actions/update_tables.h"

#include <array>

#include "frame/profile_rules.h"

namespace shoplink::catalog {
namespace {

using namespace warehouse_rows;

// The plan only points at its runs. The kRuns and kRange arrays have static storage, so a plan can
// be returned by value; a span over a local array would dangle.
constexpr UpdatePlan Warehouses(std::span<const WarehouseRun> runs) {
  return {ProductSource::kWarehouses, runs, false};
}
// Same as Warehouses, but the unit records follow once the last warehouse is written. Collected
// plans leave the flag false, as WriteProducts returns before it looks at it.
constexpr UpdatePlan WarehousesThenUnits(std::span<const WarehouseRun> runs) {
  return {ProductSource::kWarehouses, runs, true};
}
// Collected lists take every selected product; the flag is not used.
template <short... W>
constexpr UpdatePlan kCollected{ProductSource::kCollectedList, kRuns<kYes, W...>, false};

// EachProfileInOneRow reads `profiles` and `server_set` by these names, so renaming them breaks
// the check below the table.
struct UpdateRow {
  ProfileList profiles;
  int server_set;  // the row holds for this server set only; kAnySet: every set
  UpdatePlan plan;
};

// clang-format off
constexpr UpdateRow kProductTable[] = {
    {kProfiles<1, 102, 124>,                        kAnySet, Warehouses(kRuns<kYes, 0, 4>)},
    {kProfiles<3, 22, 165, 179, 194>,               kAnySet, Warehouses(kRuns<kYes, 3>)},
    {kProfiles<5, 167, 213, 231>,                   kAnySet, Warehouses(kRange<0, 99, kYes>)},
    {kProfiles<6, 220>,                             kAnySet, Warehouses(kRuns<kYes, 2>)},
    {kProfiles<8>,                                  kAnySet, Warehouses(kRuns<kYes, 0, 1, 3>)},
    {kProfiles<9, 175>,                             kAnySet, Warehouses(kRuns<kYes, 1, 3, 4>)},
    {kProfiles<13>,                                 kAnySet, Warehouses(kRange<0, 4, kYes>)},
    {kProfiles<15>,                                 kAnySet, Warehouses(kRuns<kYes, 0, 1, 2, 3, 4, 45, 50, 51, 52>)},
    {kProfiles<18, 48, 65, 69, 111>,                kAnySet, Warehouses(kRange<0, 9, kYes>)},
    {kProfiles<23, 26, 37, 40, 49, 56, 72, 94, 121, 123, 139, 140, 177, 185, 190, 208, 221, 226>,
                                                    kAnySet, Warehouses(kRuns<kYes, 1>)},
    {kProfiles<55>,                                 1,       Warehouses(kRuns<kYes, 1>)},
    {kProfiles<32, 57, 64, 91, 142>,                kAnySet, Warehouses(kRuns<kYes, 0, 1>)},
    {kProfiles<35>,                                 kAnySet, Warehouses(kRuns<kYes, 0, 6, 7>)},
    {kProfiles<36, 196>,                            kAnySet, Warehouses(kRuns<kYes, 7>)},
    {kProfiles<39>,                                 kAnySet, Warehouses(kRuns<kYes, 0, 4, 5, 6>)},
    {kProfiles<41>,                                 kAnySet, Warehouses(kRuns<kYes, 0, 3, 4, 8>)},
    {kProfiles<44>,                                 kAnySet, Warehouses(kRuns<kYes, 0, 4, 8>)},
    {kProfiles<47>,                                 kAnySet, Warehouses(kRuns<kNo, 1, 2, 7>)},
    {kProfiles<50>,                                 kAnySet, Warehouses(kRuns<kYes, 0, 2, 4>)},
    {kProfiles<52, 79>,                             kAnySet, Warehouses(kRuns<kYes, 4>)},
    {kProfiles<66, 70, 76, 219>,                    kAnySet, Warehouses(kRuns<kYes, 0, 3>)},
    {kProfiles<68>,                                 kAnySet, Warehouses(kRuns<kYes, 21, 20, 18, 10, 7, 6, 5, 4, 2, 14, 15>)},
    {kProfiles<75>,                                 kAnySet, Warehouses(kRuns<kYes, 17>)},
    {kProfiles<78>,                                 kAnySet, Warehouses(kRuns<kYes, 0, 1, 6>)},
    {kProfiles<107>,                                kAnySet, Warehouses(kRuns<kYes, 8>)},
    {kProfiles<119>,                                kAnySet, Warehouses(kRuns<kYes, 2, 5, 8>)},
    {kProfiles<125>,                                kAnySet, Warehouses(kRuns<kYes, 0, 1, 2, 4>)},
    {kProfiles<126>,                                kAnySet, Warehouses(kRuns<kYes, 1, 8>)},
    {kProfiles<169, 193>,                           kAnySet, Warehouses(kRuns<kYes, 5>)},
    {kProfiles<186>,                                kAnySet, Warehouses(kRuns<kYes, 55, 56>)},
    {kProfiles<191, 224, 228>,                      kAnySet, WarehousesThenUnits(kRuns<kYes, 0>)},
    {kProfiles<200>,                                kAnySet, Warehouses(kRuns<kYes, 9>)},
    {kProfiles<202>,                                kAnySet, Warehouses(kRange<0, 17, kYes>)},
    {kProfiles<160>,                                kAnySet, kCollected<0, 5, 6, 8, 9, 10, 11, 12, 13>},
    {kProfiles<173>,                                kAnySet, kCollected<0, 1, 2>},
    {kProfiles<197>,                                kAnySet, kCollected<0>},
    {kProfiles<198>,                                kAnySet, kCollected<0, 1>},
};
// clang-format on

// Any profile the table does not name, and profile 55 with server set 2.
constexpr UpdatePlan kStandardPlan = Warehouses(kRuns<kYes, 0>);

// A profile in two rows that can hold at once would make the order of the
// rows matter, which the table does not intend.
static_assert(EachProfileInOneRow(kProductTable));

// Only UpdateOnWeb asks for this list. Profile 206 also stands in kKeepLocal, but the action ends
// here before that rule is reached.
constexpr auto kInactive = kProfiles<27, 74, 98, 122, 206>;
// Profile 55 gets warehouse 1 for set 1 from its row and warehouse 0 for set 2 from the standard
// plan. It must stay out of kSendTwice: each of its two documents would then also go to set 2,
// making four sends instead of two.
constexpr auto kSecondDocument = kProfiles<55>;
// Independent of the product source: 198 writes a collected list and then promotions, 224 writes
// warehouse 0, the sale units and then promotions.
constexpr auto kPromotions = kProfiles<164, 168, 198, 202, 224>;
// For 99 and 154 the second send carries no file, because kScriptOnlyOnSecondSet leaves out the
// upload and just the script of set 2 is called.
constexpr auto kSendTwice = kProfiles<14, 47, 67, 68, 99, 154, 155>;
// The document is still written in full, so a profile here can have a product row as well, as 126,
// 179, 185, 193 and 194 do.
constexpr auto kKeepLocal = kProfiles<113, 126, 174, 179, 185, 193, 194, 201, 206, 211, 218, 230>;
// Their second shop (server set 2) only runs its update script.
constexpr auto kScriptOnlyOnSecondSet = kProfiles<99, 154>;
constexpr int kScriptOnlySet = 2;
// SendUpdateDocument goes on to the script whether or not the tool succeeded, so
// kIgnoreFailedUpload has no bearing on this profile.
constexpr auto kTransferTool = kProfiles<228>;
// Covers a failed file transfer only; a failed connect still ends the send before the script.
constexpr auto kIgnoreFailedUpload = kProfiles<42>;

}  // namespace

// Profile 55 with set 1 matches its row and gets warehouse 1; with set 2 the sets differ, no row
// matches and the standard plan applies. Profile 14 has no row at all and gets the standard plan
// for every set.
UpdatePlan UpdatePlanFor(int profile, int server_set) {
  for (const UpdateRow& row : kProductTable) {
    // The first match can be returned at once, since the static_assert rules out a second one.
    // Pass a real set number: 0 would overlap with every row, including those meant for one set.
    if (SetsOverlap(row.server_set, server_set) && Contains(row.profiles, profile)) return row.plan;
  }
  return kStandardPlan;
}

bool UpdateInactive(int profile) { return Contains(kInactive, profile); }
bool WritesSecondUpdate(int profile) { return Contains(kSecondDocument, profile); }
bool UpdateHasPromotions(int profile) { return Contains(kPromotions, profile); }
bool SendsUpdateToSecondSetToo(int profile) { return Contains(kSendTwice, profile); }
bool KeepsUpdateLocal(int profile) { return Contains(kKeepLocal, profile); }
bool SkipsUpdateUpload(int profile, int server_set) {
  // Both conditions are needed: profile 99 uploads to set 1 as usual and skips the upload for set
  // 2 only.
  return server_set == kScriptOnlySet && Contains(kScriptOnlyOnSecondSet, profile);
}
bool UploadsUpdateWithTransferTool(int profile) { return Contains(kTransferTool, profile); }
bool IgnoresFailedUpdateUpload(int profile) { return Contains(kIgnoreFailedUpload, profile); }

}  // namespace shoplink::catalog
