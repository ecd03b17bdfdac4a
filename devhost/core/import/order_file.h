// The order file: the XML document the shop's order script answers and the
// universal import reads (format: docs/orders.md). Texts stay UTF-8 here;
// the import turns them into host records and refuses what does not fit.
#pragma once

#include <string>
#include <vector>

namespace devhost::import {

struct OrderCustomer {
  std::string symbol, name, surname, nip, address, email, phone;
};

struct OrderItem {
  std::string symbol;    // empty: a free-text item
  std::string name;      // required
  std::string quantity;  // a positive number, at most 3 decimals
  std::string price;     // gross unit price, at most 4 decimals
  std::string unit;
  int line = 0;
};

struct Order {
  std::string id;
  std::string date;  // YYYY-MM-DD or empty
  OrderCustomer customer;
  std::vector<OrderItem> items;
  std::string remarks;
  int line = 0;  // of the "zamowienie" element's start
};

struct RefusedOrder {
  std::string id;  // empty when the order has none
  int line = 0;
  std::string reason;  // UTF-8
};

struct OrderFile {
  std::vector<Order> orders;
  std::vector<RefusedOrder> refused;
  // Set when the document itself cannot be read: no order of it is taken.
  std::string document_error;
};

// Reads the whole document. An order with a fault (a missing or unknown
// element or attribute, a number or date that does not read, no item) is
// refused with the line and reason of its first fault; the other orders are
// read. A document that is not well-formed XML, is not UTF-8, or whose root
// is not "zamowienia" gives `document_error` and no orders. An empty file is
// a document without orders.
OrderFile ReadOrderFile(const std::string& bytes);

}  // namespace devhost::import
