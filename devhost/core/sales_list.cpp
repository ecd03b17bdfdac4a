/*
 * Builds the list as padded text by joining each sales document with its customer and items
 * through plain scans of their tables. Rows are gathered first, then sorted and measured, and only
 * then written, because padding needs the final column widths. A missing table is no error:
 * without documents the list says it is empty, without customers the customer's number stands in,
 * and without items the count and total are zero.
 */
#include "devhost/core/sales_list.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "devhost/core/codepage.h"
#include "devhost/core/store/layouts.h"

namespace devhost {
namespace {

namespace offsets = store::offsets;
using store::StoredRecord;

constexpr std::size_t kCustomerName = 19;
constexpr std::size_t kCustomerNameWidth = 101;
constexpr const char* kCancelled = "Anulowane";

struct Row {
  long number = 0;
  std::vector<std::string> cells;
};

// The first match wins: a cancelled order shows as such even while a status is pending, and a
// pending status hides the order's origin. The result is UTF-8, which the caller converts to host
// text.
std::string Status(const StoredRecord& header) {
  if (header.Text(offsets::kSalesOrderId, 17) == kCancelled) return "anulowany";
  if (header.Get<std::uint8_t>(offsets::kSalesStatusPending) != 0) return "status do wysłania";
  return header.Text(offsets::kSalesOrderId, 17).empty() ? "" : "z WWW";
}

}  // namespace

std::string SalesDocumentList(const store::Store& store) {
  const store::Table* documents = store.table(store::kSalesTable);
  const store::Table* items = store.table(store::kSalesDocTable);
  const store::Table* customers = store.table(store::kCustomerTable);
  std::vector<Row> rows;
  if (documents != nullptr) {
    for (const StoredRecord& header : documents->records) {
      const auto number = header.Get<std::int32_t>(offsets::kSalesNumber);
      const auto customer_number = header.Get<std::int32_t>(offsets::kSalesCustomerNumber);
      // Customer number 0 means none and leaves the cell empty. Any other number is shown as it is
      // unless a customer record below replaces it with a name; if several match, the last one
      // counts.
      std::string customer = customer_number == 0 ? "" : std::to_string(customer_number);
      if (customers != nullptr) {
        for (const StoredRecord& c : customers->records) {
          if (c.Get<std::int32_t>(offsets::kCustomerNumber) == customer_number && customer_number != 0) {
            customer = c.Text(kCustomerName, kCustomerNameWidth);
          }
        }
      }
      int count = 0;
      double total = 0;
      if (items != nullptr) {
        for (const StoredRecord& item : items->records) {
          if (item.Get<std::int32_t>(offsets::kItemDocument) != number) continue;
          ++count;
          // Quantities are stored in thousandths and prices in ten-thousandths: 2500 and 123400
          // give 2.5 * 12.34 = 30.85.
          total += item.Get<std::int32_t>(offsets::kItemQuantity) / 1000.0 *
                   (item.Get<double>(offsets::kItemGrossPrice) / 10000.0);
        }
      }
      char amount[32];
      // Rounding happens once, on the sum, not for each item.
      std::snprintf(amount, sizeof amount, "%.2f", std::round(total * 100) / 100);
      rows.push_back({number,
                      {std::to_string(number), header.Text(offsets::kSalesDocumentName, 31),
                       header.Text(offsets::kSalesOrderId, 17), customer, std::to_string(count), amount,
                       Utf8ToHost(Status(header))}});
    }
  }
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.number < b.number; });
  const std::vector<std::string> heads = {"Nr",      "Dokument",       "Zamówienie", "Kontrahent",
                                          "Pozycje", "Wartość brutto", "Status"};
  std::vector<std::string> head;
  for (const std::string& h : heads) head.push_back(Utf8ToHost(h));
  // Host text has one byte a character, so widths are byte counts.
  std::vector<std::size_t> widths(head.size());
  for (std::size_t i = 0; i < head.size(); ++i) widths[i] = head[i].size();
  for (const Row& row : rows) {
    for (std::size_t i = 0; i < row.cells.size(); ++i) widths[i] = std::max(widths[i], row.cells[i].size());
  }
  auto line = [&](const std::vector<std::string>& cells) {
    std::string text;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      const bool right = i == 0 || i == 4 || i == 5;
      // The widths cover the titles and every row, so this unsigned difference cannot wrap below
      // zero. A cell longer than its measured width would break that.
      const std::string pad(widths[i] - cells[i].size(), ' ');
      // Number, item count and amount are aligned right; with width 3, "7" becomes "  7". The last
      // column gets no padding, so lines carry no trailing fill.
      text += (i > 0 ? "  " : "") + (right ? pad + cells[i] : cells[i] + (i + 1 < cells.size() ? pad : ""));
    }
    return text + "\n";
  };
  std::string text = line(head);
  for (const Row& row : rows) text += line(row.cells);
  if (rows.empty()) text += Utf8ToHost("(brak dokumentów)\n");
  return text;
}

}  // namespace devhost
