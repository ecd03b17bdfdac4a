#include "catalog/elements/product_selection.h"

#include <cstring>
#include <span>

#include "catalog/record/profile_index.h"
#include "frame/host_api.h"
#include "frame/profile_rules.h"

namespace shoplink::catalog {
namespace {

using Candidate = SelectionCandidate;
using Test = ProductSelection::Test;

bool EmptyRecord(const Candidate& c) { return c.record.number() == 0; }
bool ProducerNotAgt(const Candidate& c) { return std::strncmp(c.record.producer(), "agt", 3) != 0; }
bool WebFlagClear(const Candidate& c) { return (c.record.flags() & kFlagWeb) == 0; }
bool WebFlagSet(const Candidate& c) { return (c.record.flags() & kFlagWeb) != 0; }
bool NegativeStock(const Candidate& c) { return c.record.stock() < 0; }
bool NoStock(const Candidate& c) { return !c.admit_without_stock && c.record.stock() <= 0; }
bool PurchaseBelowOne(const Candidate& c) { return c.record.purchase_net() < 10000; }
bool NotGroupOne(const Candidate& c) { return c.record.group() != 1; }
bool Group40(const Candidate& c) { return c.record.group() == 40; }
bool NoCategory(const Candidate& c) { return c.record.category() == 0; }
bool Category66(const Candidate& c) { return c.record.category() == 66; }
bool EmptySymbol(const Candidate& c) { return c.record.symbol()[0] == '\0'; }
// Only the name's first two bytes decide (both inside its field): read where
// they stand, without a copy of the name.
bool NameStartsZz(const Candidate& c) {
  const char* name = c.record.name();
  return name[0] == 'z' && name[1] == 'z';
}

// One row: for the profiles its `when` takes in, the product is passed over when
// the test holds. Within a step the first row that applies to the profile is
// the step's rule; a step without such a row does not apply.
struct SelectionRule {
  // Rows of one step have to stand next to each other, because DecidingTests remembers only the
  // last step it decided.
  int step;
  When when;
  ProfileSet profiles;
  Test passed_over;
};

// clang-format off
constexpr SelectionRule kExportRules[] = {
    {1,  When::kAlways, {},                              EmptyRecord},
    {2,  When::kOnly,   kProfiles<13>,                   ProducerNotAgt},  // in place of step 3
    {3,  When::kOnly,   kProfiles<50, 64, 127, 189>,     WebFlagClear},
    {3,  When::kUnless, kProfiles<13>,                   WebFlagSet},
    {4,  When::kOnly,   kProfiles<70>,                   NegativeStock},
    {4,  When::kAlways, {},                              NoStock},
    {5,  When::kOnly,   kProfiles<221>,                  PurchaseBelowOne},
    {6,  When::kOnly,   kProfiles<10>,                   NotGroupOne},
    {7,  When::kOnly,   kProfiles<2>,                    Group40},
    {8,  When::kOnly,   kProfiles<19>,                   NoCategory},
    {9,  When::kOnly,   kProfiles<30>,                   Category66},
    {10, When::kOnly,   kProfiles<12, 14, 30>,           EmptySymbol},
    {11, When::kOnly,   kProfiles<41>,                   NameStartsZz},
};

// The steps keep the numbers they have in the export table; gaps do no harm, since numbers are
// only compared for equality. No row here tests the stock, and profile 30 has no symbol rule,
// unlike in the export.
constexpr SelectionRule kCollectionRules[] = {
    {1,  When::kAlways, {},                              EmptyRecord},
    {2,  When::kOnly,   kProfiles<13>,                   ProducerNotAgt},
    {3,  When::kOnly,   kProfiles<50, 64, 127, 189>,     WebFlagClear},
    {3,  When::kUnless, kProfiles<13>,                   WebFlagSet},
    {10, When::kOnly,   kProfiles<12, 14>,               EmptySymbol},
};
// clang-format on

bool AppliesTo(const SelectionRule& rule, int profile) { return RowApplies(rule.when, rule.profiles.Has(profile)); }

// The tests that decide for `profile`, in order, each given to `add`. Rows
// whose test is `left_out` do not count: the step falls to its next row.
template <typename Add>
void DecidingTests(std::span<const SelectionRule> rules, int profile, Test left_out, Add add) {
  // No row uses step 0, so the first row is never taken for one already decided.
  int decided_step = 0;
  for (const SelectionRule& rule : rules) {
    // For profile 50, step 3 is decided by WebFlagClear, and the WebFlagSet row after it is
    // skipped although it would apply too. For profile 13 neither row of step 3 applies, so the
    // web flag is not tested. A row that is left out does not mark its step as decided.
    if (rule.step == decided_step || rule.passed_over == left_out || !AppliesTo(rule, profile)) continue;
    decided_step = rule.step;
    add(rule.passed_over);
  }
}

// Add does not check the array's bounds. A row gives at most one test, so a table no longer than
// kMaxTests cannot overrun it.
static_assert(std::size(kExportRules) <= ProductSelection::kMaxTests);
static_assert(std::size(kCollectionRules) <= ProductSelection::kMaxTests);

}  // namespace

ProductSelection ProductSelection::ForExport(int profile, bool admit_without_stock) {
  ProductSelection selection(admit_without_stock);
  // No row has a null test, so nullptr leaves nothing out. Profile 70 gets NegativeStock here, and
  // admit_without_stock then has no effect for it.
  DecidingTests(kExportRules, profile, nullptr, [&](Test test) { selection.Add(test); });
  return selection;
}

ProductSelection ProductSelection::ForUpdate(int profile, bool admit_without_stock) {
  // Profile 70's own stock rule is the catalogue's only.
  ProductSelection selection(admit_without_stock);
  // With NegativeStock left out, profile 70 falls to the NoStock row of step 4. Other profiles get
  // the same tests as in ForExport.
  DecidingTests(kExportRules, profile, NegativeStock, [&](Test test) { selection.Add(test); });
  return selection;
}

ProductSelection ProductSelection::ForCollection(int profile) {
  // The value has no effect, as no test in the collection table reads it.
  ProductSelection selection(true);
  DecidingTests(kCollectionRules, profile, nullptr, [&](Test test) { selection.Add(test); });
  return selection;
}

unsigned char* PrepareProductTable() {
  host::TableDescriptor* products = host::GetTable(kProductTableNumber);
  if (products == nullptr) return nullptr;
  host::SetTableMode(products, 255);
  // A shorter record is refused because callers lay ProductRecord over this buffer and would read
  // past its end. The caller can keep the pointer for the whole scan and read each record from it
  // in turn.
  if (host::RecordSizeOf(products) < static_cast<std::int16_t>(kProductRecordSize)) return nullptr;
  return host::RecordBufferOf(products);
}

}  // namespace shoplink::catalog
