// The warehouses of a document's product section, as the actions' product
// tables name them: each run is one warehouse and whether its products
// without stock go too, and a table row names the profiles (and, for one
// installation, the server set) it holds for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "frame/profile_rules.h"

namespace shoplink::catalog {

// A warehouse of the product section, and whether its products with stock 0
// or below are written too.
struct WarehouseRun {
  std::int16_t warehouse;
  bool admit_without_stock;
};

enum class ProductSource : unsigned char {
  kWarehouses,     // one writer run per warehouse, written as the scan goes
  kCollectedList,  // the runs' products merged into one list, written at the end
};

namespace warehouse_rows {

inline constexpr bool kNo = false;  // the tables' column "products without stock"
inline constexpr bool kYes = true;

template <bool Admit, short... Warehouses>
inline constexpr std::array<WarehouseRun, sizeof...(Warehouses)> kRuns{WarehouseRun{Warehouses, Admit}...};

template <short First, short Last, bool Admit>
constexpr std::array<WarehouseRun, Last - First + 1> MakeRange() {
  std::array<WarehouseRun, Last - First + 1> runs{};
  for (short i = 0; i <= Last - First; ++i) runs[static_cast<std::size_t>(i)] = {static_cast<short>(First + i), Admit};
  return runs;
}
// Warehouses First to Last, in ascending order.
template <short First, short Last, bool Admit>
inline constexpr auto kRange = MakeRange<First, Last, Admit>();

// A row that holds for every server set.
inline constexpr int kAnySet = 0;

constexpr bool SetsOverlap(int a, int b) { return a == kAnySet || b == kAnySet || a == b; }

// True when no profile stands in two rows that can hold at once (rows with
// `profiles` and `server_set`), so that the order of the rows never matters.
template <typename Row, std::size_t N>
constexpr bool EachProfileInOneRow(const Row (&rows)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    for (std::size_t j = i + 1; j < N; ++j) {
      if (!SetsOverlap(rows[i].server_set, rows[j].server_set)) continue;
      for (short profile : rows[i].profiles) {
        if (Contains(rows[j].profiles, profile)) return false;
      }
    }
  }
  return true;
}

}  // namespace warehouse_rows
}  // namespace shoplink::catalog
