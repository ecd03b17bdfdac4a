// The order file read in one pass of the XML parser, each "zamowienie"
// collected with its first fault.
#include "devhost/core/import/order_file.h"

#include <cstring>
#include <map>
#include <set>

#include "devhost/core/import/xml_events.h"

namespace devhost::import {
namespace {

constexpr const char* kRoot = "zamowienia";
constexpr const char* kOrder = "zamowienie";
constexpr const char* kCustomer = "klient";
constexpr const char* kItem = "pozycja";
constexpr const char* kRemarks = "uwagi";

// Accepts digits, optionally followed by a point and 1 to `decimals` digits. With 3 decimals "2"
// and "2.500" pass, while "2.", ".5", "-1", "2,5" and "2.5000" do not.
bool IsDecimal(const std::string& text, int decimals) {
  std::size_t i = 0;
  std::size_t digits = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++digits;
  if (digits == 0) return false;
  if (i == text.size()) return true;
  if (text[i] != '.') return false;
  ++i;
  std::size_t fraction = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i, ++fraction;
  return i == text.size() && fraction >= 1 && fraction <= static_cast<std::size_t>(decimals);
}

// Meant for text that IsDecimal has accepted: one non-zero digit then makes the number positive,
// so "0.000" fails and "0.001" passes.
bool IsPositive(const std::string& text) { return text.find_first_of("123456789") != std::string::npos; }

// Checks the shape, not the calendar: ten characters, hyphens at positions 4 and 7, digits
// elsewhere.
bool IsIsoDate(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// Collects orders from the parser's events. `depth` is 1 inside the root, 2 inside an order and 3
// inside its children. `order`, `fault` and `customer_seen` describe the order being read; Start
// resets them at each order and End files the order under orders or refused.
struct Reader final : XmlEvents {
  OrderFile result;
  int depth = 0;
  bool in_order = false;
  bool in_remarks = false;
  bool customer_seen = false;
  Order order;
  std::string fault;
  int fault_line = 0;

  // Set by each event before anything else, so that Fault and the refusals report the position of
  // the current event.
  int line = 0;
  int Line() const { return line; }
  bool Stopped() const override { return !result.document_error.empty(); }

  // Keeps only the first fault of an order with its line; later ones are dropped, so the order of
  // the checks decides which reason is reported.
  void Fault(const std::string& reason) {
    if (!fault.empty()) return;
    fault = reason;
    fault_line = Line();
  }

  // The attributes as a map; a fault for a name not in `known`.
  std::map<std::string, std::string> Attributes(const char* element, const XmlAttributes& attributes,
                                                const std::set<std::string>& known) {
    std::map<std::string, std::string> values;
    for (const auto& [name, value] : attributes) {
      if (known.count(name) == 0) Fault(std::string("element ") + element + ": unknown attribute " + name);
      // An unknown attribute is stored as well, but the fault already ensures that the order is
      // refused.
      values[name] = value;
    }
    return values;
  }

  // An attribute that is present but empty counts as missing. The empty string returned then lets
  // callers skip their format checks.
  std::string Required(const std::map<std::string, std::string>& values, const char* element, const char* name) {
    auto found = values.find(name);
    if (found == values.end() || found->second.empty()) {
      Fault(std::string("element ") + element + " without attribute " + name);
      return "";
    }
    return found->second;
  }

  static std::string Optional(const std::map<std::string, std::string>& values, const char* name) {
    auto found = values.find(name);
    return found == values.end() ? "" : found->second;
  }

  void Start(const std::string& element, const XmlAttributes& attributes, int at) override {
    line = at;
    const char* name = element.c_str();
    // Counted before any return, because End lowers it for each element, including those that are
    // ignored or faulty.
    ++depth;
    if (depth == 1) {
      if (std::strcmp(name, kRoot) != 0)
        result.document_error = std::string("the root element is ") + name + ", not " + kRoot;
      return;
    }
    if (depth == 2) {
      if (std::strcmp(name, kOrder) != 0) {
        // in_order stays false here, so the children and text of this element are passed over
        // without further refusals.
        result.refused.push_back({"", Line(), std::string("unexpected element ") + name + " in " + kRoot});
        return;
      }
      in_order = true;
      customer_seen = false;
      order = Order();
      // Must come before the attribute checks below, which may already record a fault for the new
      // order.
      fault.clear();
      order.line = Line();
      auto values = Attributes(kOrder, attributes, {"id", "data"});
      order.id = Optional(values, "id");
      if (order.id.empty()) Fault("element zamowienie without attribute id");
      order.date = Optional(values, "data");
      if (!order.date.empty() && !IsIsoDate(order.date)) Fault("data=\"" + order.date + "\" is not a date YYYY-MM-DD");
      return;
    }
    if (!in_order) return;
    // Nothing may be nested inside klient, pozycja or uwagi; such an element refuses the whole
    // order.
    if (depth > 3) {
      Fault(std::string("unexpected element ") + name);
      return;
    }
    if (std::strcmp(name, kCustomer) == 0) {
      if (customer_seen) Fault("a second element klient");
      customer_seen = true;
      auto values =
          Attributes(kCustomer, attributes, {"symbol", "nazwa", "nazwisko", "nip", "adres", "email", "telefon"});
      OrderCustomer& c = order.customer;
      c.name = Required(values, kCustomer, "nazwa");
      c.symbol = Optional(values, "symbol");
      c.surname = Optional(values, "nazwisko");
      c.nip = Optional(values, "nip");
      c.address = Optional(values, "adres");
      c.email = Optional(values, "email");
      c.phone = Optional(values, "telefon");
    } else if (std::strcmp(name, kItem) == 0) {
      auto values = Attributes(kItem, attributes, {"symbol", "nazwa", "ilosc", "cena", "jm"});
      OrderItem item;
      item.line = Line();
      item.symbol = Optional(values, "symbol");
      item.name = Required(values, kItem, "nazwa");
      item.quantity = Required(values, kItem, "ilosc");
      item.price = Required(values, kItem, "cena");
      item.unit = Optional(values, "jm");
      // An empty quantity was already reported by Required, so only a given value is checked for
      // its format.
      if (!item.quantity.empty() && (!IsDecimal(item.quantity, 3) || !IsPositive(item.quantity))) {
        Fault("ilosc=\"" + item.quantity + "\" is not a positive number with at most 3 decimals");
      }
      if (!item.price.empty() && !IsDecimal(item.price, 4)) {
        Fault("cena=\"" + item.price + "\" is not a number with at most 4 decimals");
      }
      // Added even when faulty: the recorded fault keeps the order out of the result anyway.
      order.items.push_back(std::move(item));
    } else if (std::strcmp(name, kRemarks) == 0) {
      // Called only for its side effect: any attribute on uwagi is a fault.
      Attributes(kRemarks, attributes, {});
      in_remarks = true;
    } else {
      Fault(std::string("unexpected element ") + name + " in zamowienie");
    }
  }

  void End(int at) override {
    line = at;
    if (depth == 3) in_remarks = false;
    if (depth == 2 && in_order) {
      in_order = false;
      // These two checks can only be made once the whole order has been read. They run only
      // without an earlier fault and carry the line of the closing event.
      if (fault.empty() && !customer_seen) Fault("no element klient");
      if (fault.empty() && order.items.empty()) Fault("no element pozycja");
      if (fault.empty()) {
        result.orders.push_back(std::move(order));
      } else {
        result.refused.push_back({order.id, fault_line, fault});
      }
    }
    // Lowered last, since the tests above need the depth of the element that is ending.
    --depth;
  }

  void Text(const std::string& chunk, int at) override {
    line = at;
    if (!in_order) return;
    if (in_remarks && depth == 3) {
      // Appended rather than assigned, so text delivered in several chunks, or in several uwagi
      // elements, is joined in order.
      order.remarks += chunk;
    } else if (chunk.find_first_not_of(" \t\r\n") != std::string::npos) {
      // Whitespace between elements is accepted; anything else refuses the order, quoting at most
      // 40 bytes of the text.
      Fault("text outside an element: " + chunk.substr(0, 40));
    }
  }
};

}  // namespace

// A faulty order is refused alone and the others remain, while an error of the document as a whole
// discards them all.
OrderFile ReadOrderFile(const std::string& bytes) {
  Reader reader;
  // An empty or blank file is not an error: it yields no orders, no refusals and no document
  // error.
  if (bytes.find_first_not_of(" \t\r\n") == std::string::npos) return reader.result;
  std::string error;
  // A reason the reader set itself, such as a wrong root element, takes precedence over the
  // parser's message.
  if (!ParseXml(bytes, reader, &error) && reader.result.document_error.empty()) reader.result.document_error = error;
  if (!reader.result.document_error.empty()) {
    // Orders read before the error are dropped too, so a broken file is never imported in part.
    reader.result.orders.clear();
    reader.result.refused.clear();
  }
  return reader.result;
}

}  // namespace devhost::import
