// Which products of a warehouse scan reach the shop, by installation
// profile (the rule tables are in product_selection.cpp).
#pragma once

#include <array>
#include <cstddef>

#include "catalog/record/record.h"

namespace shoplink::catalog {

// A product as a selection rule sees it.
struct SelectionCandidate {
  const ProductRecord& record;
  bool admit_without_stock;
};

// The selection rules of a scan, read once for its profile: PassedOver asks
// each product only the tests that decide for that profile, in the order of
// the rule table.
class ProductSelection {
 public:
  using Test = bool (*)(const SelectionCandidate&);

  // The full export of a warehouse: every rule, in order.
  static ProductSelection ForExport(int profile, bool admit_without_stock);

  // The update document: the export's rules without profile 70's stock
  // rule, so that only `admit_without_stock` decides on products without
  // stock.
  static ProductSelection ForUpdate(int profile, bool admit_without_stock);

  // The collected list: the empty record, the producer rule of profile 13,
  // the web flag, and the empty symbol for profiles 12 and 14.
  static ProductSelection ForCollection(int profile);

  bool PassedOver(const ProductRecord& record) const {
    const SelectionCandidate candidate{record, admit_without_stock_};
    for (std::size_t i = 0; i < count_; ++i) {
      if (tests_[i](candidate)) return true;
    }
    return false;
  }

  static constexpr std::size_t kMaxTests = 16;  // at least one a row of a rule table

 private:
  explicit ProductSelection(bool admit_without_stock) : admit_without_stock_(admit_without_stock) {}
  void Add(Test test) { tests_[count_++] = test; }

  std::array<Test, kMaxTests> tests_{};
  std::size_t count_ = 0;
  bool admit_without_stock_;
};

// The product table prepared for a scan (GetTable 49, SetTableMode 255):
// its current record buffer, or null when the host has no product table of
// the 1024-byte records the plug-in reads.
unsigned char* PrepareProductTable();

}  // namespace shoplink::catalog
