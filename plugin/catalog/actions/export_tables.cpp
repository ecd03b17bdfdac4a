/*
 * Looks up what the export does for an installation profile in tables fixed at compile time; a
 * lookup changes nothing and keeps no state. Section arrays and product plans are views into
 * static arrays, so a caller may hold on to them. The product lookup also takes the server set and
 * falls back to a standard plan for a profile without a row. The send rules are separate yes/no
 * lists: each function tests its own list and knows nothing of the others, so their precedence is
 * up to the caller.
 */
#include "catalog/actions/export_tables.h"

#include <array>

#include "catalog/actions/export_action_texts.h"
#include "catalog/sections/sections.h"

namespace shoplink::catalog {
namespace {

namespace texts = action_texts;

// --- sections ---------------------------------------------------------------------------

constexpr bool kAlways = true;
// Leaves the decision to the row's profile list, so a row that combines this with an empty list
// would never be written.
constexpr bool kByProfile = false;
// These names stand for plain bools. The pause and the tag placement are neighbouring fields of
// DocumentSection, so swapping the two in a row still compiles and silently changes the status box
// and the place of the tags.
constexpr bool kPause = true;
constexpr bool kNoPause = false;
constexpr bool kTagsOutside = true;
constexpr bool kTagsInside = false;

// clang-format off
constexpr DocumentSection kBeforeProducts[] = {
    {"<GrupyTowarowe>\n", "</GrupyTowarowe>\n", texts::kExportingGroups.c_str(),
     kAlways, {}, kPause, kTagsOutside, [](host::HostFile* d) { WriteGroups(d); }},
    {"<Kategorie>\n", "</Kategorie>\n", texts::kExportingCategories.c_str(),
     kAlways, {}, kPause, kTagsOutside, [](host::HostFile* d) { WriteCategories(d); }},
    {"<Rozmiarowka>\n", "</Rozmiarowka>\n", texts::kExportingSizeChart.c_str(),
     kByProfile, kProfiles<8>, kPause, kTagsInside, [](host::HostFile* d) { WriteSizeChart(d); }},
    {"<Zamienniki>\n", "</Zamienniki>\n", texts::kExportingSubstitutes.c_str(),
     kByProfile, kProfiles<1, 66>, kPause, kTagsInside, [](host::HostFile* d) { WriteSubstitutes(d); }},
    {"<Kontrahenci>\n", "</Kontrahenci>\n", texts::kExportingCustomers.c_str(),
     kByProfile, kProfiles<1, 48, 69>, kNoPause, kTagsInside, [](host::HostFile* d) { WriteCustomers(d); }},
};

// Kept apart from kBeforeProducts because the product section, which has no row in either array,
// comes between them. For profile 44 the promotions therefore follow the products; profile 1 gets
// nothing after them.
constexpr DocumentSection kAfterProducts[] = {
    {"<CennikiPromocyjne>\n", "</CennikiPromocyjne>\n", texts::kExportingPromotions.c_str(),
     kByProfile, kProfiles<44, 164, 168, 198, 202, 224>, kNoPause, kTagsInside,
     [](host::HostFile* d) { WritePromotions(d); }},
};
// clang-format on

// --- the product table ------------------------------------------------------------------

using namespace warehouse_rows;

// Profile 78 mixes the two: 0 and 1 without the flag, then 6 with it.
constexpr WarehouseRun kProfile78[] = {{0, kNo}, {1, kNo}, {6, kYes}};

// The plan stores only a view of `runs`, so the array behind it must have static storage, as
// kProfile78 has. Empty braces give a plan with no warehouses: that is how profile 1 exports no
// products, whereas leaving out its row would give it the standard plan.
constexpr ProductPlan Warehouses(std::span<const WarehouseRun> runs) { return {ProductSource::kWarehouses, runs}; }
// Collected lists take every selected product; the flag is not used.
template <short... W>
constexpr ProductPlan kCollected{ProductSource::kCollectedList, kRuns<kYes, W...>};

// A row applies when both the profile and the server set match. A profile may stand in two rows
// only if their sets differ, as 55 does: set 1 reads warehouse 1 and set 2 reads warehouse 0.
struct ProductRow {
  ProfileList profiles;
  int server_set;  // the row holds for this server set only; kAnySet: every set
  ProductPlan plan;
};

// clang-format off
constexpr ProductRow kProductTable[] = {
    {kProfiles<5, 213>,                             kAnySet, Warehouses(kRange<0, 99, kNo>)},
    {kProfiles<1>,                                  kAnySet, Warehouses({})},
    {kProfiles<3, 66, 70, 76, 199, 219>,            kAnySet, Warehouses(kRuns<kYes, 0, 3>)},
    {kProfiles<6, 220>,                             kAnySet, Warehouses(kRuns<kNo, 2>)},
    {kProfiles<7, 11, 12, 14, 25, 42, 43, 45, 51, 53, 54, 59, 60, 61, 63, 67, 99, 104, 113, 115, 127, 138, 159, 174,
               178, 184, 189, 222, 228, 230>,   kAnySet, Warehouses(kRuns<kYes, 0>)},
    {kProfiles<55>,                                 2,       Warehouses(kRuns<kYes, 0>)},
    {kProfiles<8>,                                  kAnySet, Warehouses(kRuns<kYes, 0, 1, 3>)},
    {kProfiles<13>,                                 kAnySet, Warehouses(kRange<0, 4, kNo>)},
    {kProfiles<15>,                                 kAnySet, Warehouses(kRuns<kYes, 0, 1, 2, 3, 4, 45, 50, 51, 52>)},
    {kProfiles<18, 111, 167>,                       kAnySet, Warehouses(kRange<0, 9, kNo>)},
    {kProfiles<21, 57, 91, 142>,                    kAnySet, Warehouses(kRuns<kNo, 0, 1>)},
    {kProfiles<22, 194>,                            kAnySet, Warehouses(kRuns<kYes, 3>)},
    {kProfiles<23, 37, 40, 56, 121, 190>,           kAnySet, Warehouses(kRuns<kYes, 1>)},
    {kProfiles<55>,                                 1,       Warehouses(kRuns<kYes, 1>)},
    {kProfiles<32, 64>,                             kAnySet, Warehouses(kRuns<kYes, 0, 1>)},
    {kProfiles<35>,                                 kAnySet, Warehouses(kRuns<kYes, 0, 6, 7>)},
    {kProfiles<36>,                                 kAnySet, Warehouses(kRuns<kYes, 7>)},
    {kProfiles<39>,                                 kAnySet, Warehouses(kRuns<kYes, 0, 4, 5, 6>)},
    {kProfiles<41>,                                 kAnySet, Warehouses(kRuns<kYes, 0, 3, 4, 8>)},
    {kProfiles<44>,                                 kAnySet, Warehouses(kRuns<kYes, 0, 4, 8>)},
    {kProfiles<47>,                                 kAnySet, Warehouses(kRuns<kNo, 1, 2, 7>)},
    {kProfiles<48, 65, 69, 231>,                    kAnySet, Warehouses(kRange<0, 9, kYes>)},
    {kProfiles<49, 72, 94, 123, 139, 140, 185, 208, 221>, kAnySet, Warehouses(kRuns<kNo, 1>)},
    {kProfiles<50>,                                 kAnySet, Warehouses(kRuns<kYes, 0, 2, 4>)},
    {kProfiles<52, 206>,                            kAnySet, Warehouses(kRuns<kYes, 4>)},
    {kProfiles<62>,                                 kAnySet, Warehouses(kRuns<kYes, 1, 2, 11>)},
    {kProfiles<68>,                                 kAnySet, Warehouses(kRuns<kYes, 21, 20, 18, 10, 7, 6, 5, 4, 2, 14, 15>)},
    {kProfiles<75>,                                 kAnySet, Warehouses(kRuns<kNo, 17>)},
    {kProfiles<78>,                                 kAnySet, Warehouses(kProfile78)},
    {kProfiles<79>,                                 kAnySet, Warehouses(kRuns<kNo, 4>)},
    {kProfiles<102>,                                kAnySet, Warehouses(kRuns<kNo, 0, 4>)},
    {kProfiles<107>,                                kAnySet, Warehouses(kRuns<kYes, 8>)},
    {kProfiles<119>,                                kAnySet, Warehouses(kRuns<kYes, 2, 5, 8>)},
    {kProfiles<124>,                                kAnySet, Warehouses(kRuns<kYes, 0, 4>)},
    {kProfiles<125>,                                kAnySet, Warehouses(kRuns<kNo, 0, 1, 2, 4>)},
    {kProfiles<126>,                                kAnySet, Warehouses(kRuns<kYes, 1, 8>)},
    {kProfiles<160>,                                kAnySet, kCollected<0, 5, 6, 8, 9, 10, 11, 12, 13>},
    {kProfiles<165, 179>,                           kAnySet, Warehouses(kRuns<kNo, 3>)},
    {kProfiles<169, 193>,                           kAnySet, Warehouses(kRuns<kYes, 5>)},
    {kProfiles<173>,                                kAnySet, kCollected<0, 1, 2>},
    {kProfiles<175>,                                kAnySet, Warehouses(kRuns<kNo, 1, 3, 4>)},
    {kProfiles<186>,                                kAnySet, Warehouses(kRuns<kNo, 55, 56>)},
    {kProfiles<196>,                                kAnySet, Warehouses(kRuns<kNo, 7>)},
    {kProfiles<197>,                                kAnySet, kCollected<0>},
    {kProfiles<198>,                                kAnySet, kCollected<0, 1>},
    {kProfiles<200>,                                kAnySet, Warehouses(kRuns<kNo, 9>)},
    {kProfiles<202>,                                kAnySet, Warehouses(kRange<0, 17, kYes>)},
};
// clang-format on

// Any profile the table does not name.
constexpr ProductPlan kStandardPlan = Warehouses(kRuns<kNo, 0>);

// A profile in two rows that can hold at once would make the order of the
// rows matter, which the table does not intend.
static_assert(EachProfileInOneRow(kProductTable));

// --- the action and the send ------------------------------------------------------------

constexpr auto kUnavailable = kProfiles<9, 10, 20, 74, 95, 98, 116, 122, 158, 177, 183, 215, 225>;
constexpr auto kProductsFileOnly = kProfiles<28>;
// Goes together with the two rows of profile 55 in kProductTable, which give the second document
// its own products. The profile is not in kSendTwice, since that list repeats the same document.
constexpr auto kSecondDocument = kProfiles<55>;
// Of these, 99 and 154 are also in kScriptOnlyOnSecondSet, so their second send has no upload; the
// others upload the document both times.
constexpr auto kSendTwice = kProfiles<14, 47, 67, 68, 99, 154, 155>;
// Shares no profile with kUnavailable or kSendTwice. Keep it so when adding one, because a
// document that stays local has no second send.
constexpr auto kKeepLocal = kProfiles<113, 126, 174, 179, 185, 193, 194, 201, 211, 218>;
// Their second shop (server set 2) only runs its import script.
constexpr auto kScriptOnlyOnSecondSet = kProfiles<99, 154>;
constexpr int kScriptOnlySet = 2;
constexpr auto kTransferTool = kProfiles<228>;
constexpr auto kIgnoreFailedUpload = kProfiles<42>;
constexpr auto kPriceLists = kProfiles<12>;

// clang-format off
constexpr auto kNoImageStep = kProfiles<
    6, 14, 30, 36, 44, 47, 48, 49, 51, 52, 53, 57, 58, 60, 63, 64, 66, 67, 69, 70, 71, 72, 73, 78, 79, 90, 91, 92,
    95, 99, 100, 103, 105, 106, 107, 108, 109, 111, 117, 119, 120, 123, 127, 154, 155, 160, 161, 162, 163, 166, 167,
    168, 169, 170, 173, 175, 176, 177, 180, 181, 182, 184, 187, 188, 190, 191, 192, 196, 197, 198, 200, 201, 202, 203,
    204, 205, 206, 207, 208, 209, 210, 213, 215, 220, 222, 226, 227>;
// clang-format on

}  // namespace

// `always` is tested first, so the empty profile list of the groups and categories is never
// consulted.
bool IsWritten(const DocumentSection& section, int profile) {
  return section.always || Contains(section.profiles, profile);
}

// The whole array, not filtered by profile: the size chart is in it even for a profile other than
// 8. The caller has to pass each section through IsWritten before writing its tags.
std::span<const DocumentSection> SectionsBeforeProducts() { return kBeforeProducts; }
std::span<const DocumentSection> SectionsAfterProducts() { return kAfterProducts; }

// Scans the rows in order and returns the first match; the assertion on the table keeps a second
// match from being hidden behind it.
ProductPlan ProductPlanFor(int profile, int server_set) {
  for (const ProductRow& row : kProductTable) {
    // The set test matters for profile 55: its set 2 row stands first in the table, so without the
    // test set 1 would get warehouse 0 instead of 1.
    if ((row.server_set == kAnySet || row.server_set == server_set) && Contains(row.profiles, profile)) return row.plan;
  }
  // Also reached by a listed profile whose rows name other sets: profile 55 with set 3 would get
  // warehouse 0 without the flag.
  return kStandardPlan;
}

// Has to be asked before the other rules. They do not repeat this test: for profile 9
// ProductPlanFor still returns the standard plan and HasImageStep is still true.
bool ExportUnavailable(int profile) { return Contains(kUnavailable, profile); }
bool WritesProductsFileOnly(int profile) { return Contains(kProductsFileOnly, profile); }
bool WritesSecondDocument(int profile) { return Contains(kSecondDocument, profile); }
bool SendsToSecondSetToo(int profile) { return Contains(kSendTwice, profile); }
bool KeepsDocumentLocal(int profile) { return Contains(kKeepLocal, profile); }
// True only when both match: for profile 99 it is false with set 1, which gets the upload, and
// true with set 2. Profile 14 uploads to both.
bool SkipsUpload(int profile, int server_set) {
  return server_set == kScriptOnlySet && Contains(kScriptOnlyOnSecondSet, profile);
}
bool UploadsWithTransferTool(int profile) { return Contains(kTransferTool, profile); }
bool IgnoresFailedUpload(int profile) { return Contains(kIgnoreFailedUpload, profile); }
// The one list that is negated: a profile in no table, such as 2, has the image step, while the
// other send rules answer false for it. It is also true for profile 113, whose document stays
// local, so it means something only once a send has taken place.
bool HasImageStep(int profile) { return !Contains(kNoImageStep, profile); }
bool SendsPriceLists(int profile) { return Contains(kPriceLists, profile); }

}  // namespace shoplink::catalog
