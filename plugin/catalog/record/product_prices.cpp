// SelectPrices: which record prices become the twelve prices of a product.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include "catalog/record/product_data.h"
#include "catalog/record/profile_index.h"
#include "frame/installation_profile.h"
#include "frame/profile_rules.h"

namespace shoplink::catalog {
namespace {

// One output price: a record price (its level for sale prices) times a
// factor, or 0.
struct PriceSource {
  // A source without an initializer gets kZero, so a price list in the table may stop early and
  // the outputs it leaves out become 0.
  enum Kind : unsigned char { kZero, kNet, kGross, kPurchaseNet, kPurchaseGross };
  Kind kind = kZero;
  // Read for kNet and kGross alone; the purchase prices have no levels, so PN and PG pass 0.
  signed char level = 0;
  double factor = 1.0;
};

// Short names keep the rows of the price table readable. Inside Fill, the template parameter N
// hides this function.
constexpr PriceSource N(int level) { return {PriceSource::kNet, static_cast<signed char>(level), 1.0}; }
constexpr PriceSource G(int level) { return {PriceSource::kGross, static_cast<signed char>(level), 1.0}; }
constexpr PriceSource PN{PriceSource::kPurchaseNet, 0, 1.0};
constexpr PriceSource PG{PriceSource::kPurchaseGross, 0, 1.0};
// Works on a copy, so PN and PG themselves keep factor 1. The factor is replaced, not multiplied:
// nesting two Times calls would keep the outer factor alone.
constexpr PriceSource Times(double factor, PriceSource source) {
  source.factor = factor;
  return source;
}

// "cena" … "cena5", "cena1b" … "cena5b", "cenazn" and "cenazb".
struct PriceSet {
  // Position decides the output: entry i here fills entry i of the matching array in ProductData.
  // Profile 3 lists N(2), N(2), so its first two prices both carry net level 2 and the other three
  // are 0.
  PriceSource prices[5];
  PriceSource gross[5];
  PriceSource purchase[2];
};

constexpr std::size_t kOutputs = 12;  // the prices of a PriceSet, in its order

// A PriceSet as it is read: for each output the byte offset of its record
// price (0 for a price of 0) and its factor, worked out while compiling so
// that a product's prices are twelve loads and one division loop.
struct PricePlan {
  std::uint16_t offsets[kOutputs] = {};
  double factors[kOutputs] = {};
  bool unit_factors = true;  // every factor 1
};

consteval std::uint16_t OffsetOf(const PriceSource& source) {
  using L = ProductTableLayout;
  switch (source.kind) {
    case PriceSource::kNet:
      return static_cast<std::uint16_t>(offsetof(L, net_price) + 8 * (source.level - 1));
    case PriceSource::kGross:
      return static_cast<std::uint16_t>(offsetof(L, gross_price) + 8 * (source.level - 1));
    case PriceSource::kPurchaseNet:
      return offsetof(L, purchase_net);
    case PriceSource::kPurchaseGross:
      return offsetof(L, purchase_gross);
    case PriceSource::kZero:
      break;
  }
  return 0;
}

consteval PricePlan PlanOf(const PriceSet& set) {
  PricePlan plan;
  const PriceSource* sources[kOutputs] = {};
  std::size_t n = 0;
  for (const PriceSource& source : set.prices) sources[n++] = &source;
  for (const PriceSource& source : set.gross) sources[n++] = &source;
  for (const PriceSource& source : set.purchase) sources[n++] = &source;
  for (std::size_t i = 0; i < kOutputs; ++i) {
    plan.offsets[i] = OffsetOf(*sources[i]);
    plan.factors[i] = sources[i]->factor;
    if (plan.factors[i] != 1.0) plan.unit_factors = false;
  }
  return plan;
}

// Two rows depend on more than the profile: the first set, or the second
// when the condition holds.
enum class PriceCondition : unsigned char {
  kAlways,
  // Tested on the net price alone, yet it switches the gross price too: for profile 39 a level 3
  // net of 0 gives the net and gross of level 2.
  kLevel3NetBelowCent,  // the net price of level 3 is below 0.01
  kWarehouse5,          // the product lies in warehouse 5
};

struct PriceRule {
  consteval PriceRule(const PriceSet& normal_set, PriceCondition when = PriceCondition::kAlways,
                      const PriceSet& otherwise_set = {})
      : normal(PlanOf(normal_set)), condition(when), otherwise(PlanOf(otherwise_set)) {}
  PricePlan normal;
  PriceCondition condition;
  PricePlan otherwise;
};

constexpr PriceRule kDefaultPrices{{{N(1), N(2), N(3), N(4), N(5)}, {G(1), G(2), G(3), G(4), G(5)}, {PN, PG}}};

// clang-format off
constexpr ProfileRow<PriceRule> kPriceRows[] = {
    {kProfiles<1, 2, 4, 5, 9, 12, 13, 15, 16, 17, 18, 20, 21, 23, 26, 27, 29, 34, 36, 37, 40, 42, 43, 48, 49, 59, 62,
               69, 212, 217, 228, 229>,
                                     {{{G(1), G(2), G(3), G(4), G(5)}, {}, {PN, PG}}}},
    {kProfiles<3>,                   {{{N(2), N(2)}, {}, {}}}},
    {kProfiles<7, 8, 10, 11, 19, 56, 65>,
                                     {{{N(1), N(2), N(3), N(4)}, {}, {}}}},
    {kProfiles<22>,                  {{{N(4), N(2)}, {}, {}}}},
    {kProfiles<24, 30, 32, 51, 52, 54, 60, 61, 70, 71, 73>,
                                     {{{N(1), G(1)}, {}, {}}}},
    {kProfiles<28>,                  {{{N(3), N(4)}, {}, {}}}},
    {kProfiles<31>,                  {{{G(1), G(5), G(3), G(4), N(9)}, {G(1), G(2), G(7), G(8), G(9)}, {PN, PG}}}},
    {kProfiles<33>,                  {{{G(4), N(5)}, {}, {}}}},
    {kProfiles<35, 38, 45, 46, 50, 58, 75, 101>,
                                     {{{N(2), G(2)}, {}, {}}}},
    {kProfiles<39>,                  {{{N(3), G(3)}, {}, {}}, PriceCondition::kLevel3NetBelowCent,
                                      {{N(2), G(2)}, {}, {}}}},
    {kProfiles<41>,                  {{{N(4), G(4), N(1)}, {}, {}}, PriceCondition::kWarehouse5,
                                      {{N(2), G(2), N(2)}, {}, {}}}},
    {kProfiles<53>,                  {{{G(2), G(1)}, {}, {}}}},
    {kProfiles<55>,                  {{{G(1), N(1), G(3)}, {}, {}}}},
    {kProfiles<64>,                  {{{G(1), G(5)}, {}, {}}}},
    {kProfiles<72>,                  {{{G(1), G(5), G(3), G(4)}, {}, {PN, PG}}}},
    {kProfiles<103>,                 {{{N(1), N(2), N(3), PN}, {G(1), G(2), G(3), PG}, {}}}},
    {kProfiles<109>,                 {{{N(3), G(3)}, {}, {}}}},
    {kProfiles<186>,                 {{{N(1), N(2), N(3), N(4), N(7)}, {G(1), G(2), G(3), G(4), G(7)}, {PN, PG}}}},
    {kProfiles<221>,                 {{{Times(1.35, PN), N(1), N(2), N(3), N(4)},
                                       {Times(1.35, PG), G(1), G(2), G(3), G(4)}, {PN, PG}}}},
};
// Every other profile: kDefaultPrices.
// clang-format on
constexpr RowIndex kPriceRuleOf(kPriceRows, kDefaultPrices);

}  // namespace

void SelectPrices(const ProductRecord& record, std::int16_t warehouse, ProductData* data) {
  const PriceRule& rule = kPriceRuleOf.For(frame::InstallationProfile());
  bool otherwise = false;
  switch (rule.condition) {
    case PriceCondition::kAlways:
      break;
    case PriceCondition::kLevel3NetBelowCent:
      otherwise = record.net_price(3) / 10000 < 0.01;
      break;
    case PriceCondition::kWarehouse5:
      otherwise = warehouse == 5;
      break;
  }
  const PricePlan& plan = otherwise ? rule.otherwise : rule.normal;
  // A record price is in ten-thousandths: factor * (price / 10000) for
  // each, a price of 0 read as 0.0 (which gives 0.0 again). A factor of 1
  // leaves the quotient as it is, so a plan of such factors takes none.
  const auto price = [&](std::size_t i) {
    return plan.offsets[i] == 0 ? 0.0 : ReadAt<double>(record.bytes(), plan.offsets[i]) / 10000;
  };
  static_assert(sizeof data->prices + sizeof data->gross_prices + sizeof data->purchase_prices ==
                kOutputs * sizeof(double));
  double* const outputs[kOutputs] = {data->prices,           data->prices + 1,       data->prices + 2,
                                     data->prices + 3,       data->prices + 4,       data->gross_prices,
                                     data->gross_prices + 1, data->gross_prices + 2, data->gross_prices + 3,
                                     data->gross_prices + 4, data->purchase_prices,  data->purchase_prices + 1};
  if (plan.unit_factors) {
    for (std::size_t i = 0; i < kOutputs; ++i) *outputs[i] = price(i);
  } else {
    for (std::size_t i = 0; i < kOutputs; ++i) *outputs[i] = plan.factors[i] * price(i);
  }
}

}  // namespace shoplink::catalog
