/*
 * Turns the order files named by a saved definition into customers, sales documents and items in
 * the active store. ImportWithDefinition resolves the paths, sorts the files and hands each one to
 * ImportFile, which reads it and passes its orders to a single OrderImporter. The importer packs
 * an order completely before it touches a table, so a refused order leaves no trace there. Numbers
 * and lookup indexes live in the importer for the entire run, so later files see what earlier ones
 * added. Tables are written once, after the last file, and the summary gathers counts and messages
 * along the way.
 */
#include "devhost/core/import/universal_import.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "devhost/core/codepage.h"
#include "devhost/core/host_state.h"
#include "devhost/core/import/order_file.h"
#include "devhost/core/store/layouts.h"
#include "devhost/core/store/store.h"
#include "devhost/core/store/text_format.h"

namespace devhost::import {
namespace {

namespace fs = std::filesystem;
using store::Block;
using store::StoredRecord;
using store::Table;

constexpr const char* kDrivesDirectory = "drives";
constexpr const char* kKeptPrefix = "odrzucone-";

// Field offsets and widths the import reads back from stored records.
constexpr std::size_t kOrderIdOffset = 2, kOrderIdWidth = 17;
// Offsets without a width are integers: the product number is read as 16 bits, the document and
// customer numbers as 32. They have to agree with the layouts PackRecord fills, or lookups and
// numbering would read the wrong bytes.
constexpr std::size_t kDocumentNumberOffset = 1457;
constexpr std::size_t kCustomerSymbolOffset = 2, kCustomerSymbolWidth = 17;
constexpr std::size_t kCustomerNameOffset = 19, kCustomerNameWidth = 101;
constexpr std::size_t kCustomerNipOffset = 176, kCustomerNipWidth = 14;
constexpr std::size_t kCustomerEmailOffset = 855, kCustomerEmailWidth = 677;
constexpr std::size_t kCustomerNumberOffset = 1532;
constexpr std::size_t kProductSymbolOffset = 123, kProductSymbolWidth = 17;
constexpr std::size_t kProductNumberOffset = 1022;

// The configured day is taken only when it has eight characters: "20240305" becomes "2024-03-05".
// Otherwise the local clock gives the day in the same form.
std::string Today() {
  const std::string& fixed = Options().today;
  if (fixed.size() == 8) return fixed.substr(0, 4) + "-" + fixed.substr(4, 2) + "-" + fixed.substr(6, 2);
  std::time_t now = std::time(nullptr);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", std::localtime(&now));
  return text;
}

// An empty value adds no entry at all, so PackRecord sees the field as not given rather than as
// given and empty. Entries take the block's line.
void Add(Block& block, const char* key, const std::string& value) {
  if (!value.empty()) block.entries.push_back({key, value, block.line});
}

// Starts from 0, so an empty table makes the first new number 1; records numbered 3, 7 and 5 give
// 7, and the next is 8.
long HighestNumber(const Table& table, std::size_t offset) {
  long highest = 0;
  for (const StoredRecord& record : table.records) highest = std::max<long>(highest, record.Get<std::int32_t>(offset));
  return highest;
}

// The first record of a table with each text of one field, as a scan in
// table order finds it; made on its first use and kept up to date as
// records are added at the table's end.
class FirstByText {
 public:
  FirstByText(std::size_t offset, std::size_t width) : offset_(offset), width_(width) {}

  // The first record whose field is `text`, or null.
  const StoredRecord* Find(const Table& table, const std::string& text) {
    // The scan waits for the first lookup, so a run whose orders never search by, say, tax number
    // does not read that field of every customer.
    if (!made_) {
      for (std::size_t i = 0; i < table.records.size(); ++i) Enter(table, i);
      made_ = true;
    }
    const auto found = first_.find(text);
    // Positions are kept instead of pointers, so the index holds while the table grows at its end.
    // The pointer returned is for use at once, before a record is added.
    return found == first_.end() ? nullptr : &table.records[found->second];
  }

  // The table's last record was just added.
  void Added(const Table& table) {
    // Call it after the push, once for each record. Before the first lookup there is nothing to
    // update: the scan made then will meet the new record anyway.
    if (made_) Enter(table, table.records.size() - 1);
  }

 private:
  void Enter(const Table& table, std::size_t position) {
    // try_emplace leaves an existing entry alone, so with equal texts at positions 4 and 9 the
    // answer stays 4.
    first_.try_emplace(table.records[position].Text(offset_, width_), position);
  }

  std::size_t offset_, width_;
  bool made_ = false;
  std::unordered_map<std::string, std::size_t> first_;
};

// One order on its way into the store: packed as a whole before any of it
// is stored.
struct PackedOrder {
  StoredRecord header;
  std::vector<StoredRecord> items;
  // `customer` is filled only when this is true; otherwise the order belongs to a customer the
  // store already has.
  bool new_customer = false;
  StoredRecord customer;
  // Held back until the order is stored, so that a refused order does not announce a new customer
  // or a free-text item.
  std::vector<std::string> notes;
};

class OrderImporter {
 public:
  OrderImporter(store::Store& store, ImportSummary& summary) : store_(store), summary_(summary) {}

  // Must succeed before Import or Save: the table pointers are null until then. The highest
  // numbers are read here once and afterwards raised by Import.
  bool Ready(std::string* error) {
    documents_ = store_.table(store::kSalesTable);
    items_ = store_.table(store::kSalesDocTable);
    customers_ = store_.table(store::kCustomerTable);
    products_ = store_.table(store::kProductTable);
    if (documents_ == nullptr || items_ == nullptr || customers_ == nullptr || products_ == nullptr) {
      *error = "the store keeps no sales documents";
      return false;
    }
    highest_document_ = HighestNumber(*documents_, kDocumentNumberOffset);
    highest_customer_ = HighestNumber(*customers_, kCustomerNumberOffset);
    return true;
  }

  // Stores the order, or says why not; false when it was refused.
  void Import(const Order& order, const std::string& file) {
    // The index also covers orders added in this run, so an identifier repeated in the same file
    // or a later one is counted as known and stored once. The identifier is converted first
    // because records hold host text.
    if (const StoredRecord* known = by_order_id_.Find(*documents_, Utf8ToHost(order.id))) {
      ++summary_.known;
      Line("order " + order.id + " is already in the store as document " +
           std::to_string(known->Get<std::int32_t>(kDocumentNumberOffset)) + ": not imported again");
      return;
    }
    PackedOrder packed;
    std::string error;
    // Pack only reads the tables and fills `packed`; everything that changes the store comes after
    // this test.
    if (!Pack(order, file, &packed, &error)) {
      ++summary_.refused;
      Line(file + ":" + std::to_string(order.line) + ": order " + order.id + " refused: " + error);
      return;
    }
    if (packed.new_customer) {
      customers_->records.push_back(std::move(packed.customer));
      // All four indexes learn of the new customer, so the next order from the same buyer finds
      // this record whichever detail it gives.
      for (FirstByText* texts : {&by_symbol_, &by_nip_, &by_email_, &by_name_}) texts->Added(*customers_);
      highest_customer_ =
          std::max<long>(highest_customer_, customers_->records.back().Get<std::int32_t>(kCustomerNumberOffset));
    }
    documents_->records.push_back(std::move(packed.header));
    by_order_id_.Added(*documents_);
    // Raised only once the document is stored. If the highest is 120 and an order packed as 121 is
    // refused, the next order gets 121 and no gap appears.
    highest_document_ =
        std::max<long>(highest_document_, documents_->records.back().Get<std::int32_t>(kDocumentNumberOffset));
    for (StoredRecord& item : packed.items) items_->records.push_back(std::move(item));
    documents_->present = items_->present = true;
    if (packed.new_customer) customers_->present = true;
    changed_ = true;
    ++summary_.imported;
    for (const std::string& note : packed.notes) Line(note);
  }

  // With no order imported, nothing is written. Otherwise customers go first, then documents, then
  // items, and the first failure stops the rest.
  bool Save(std::string* error) {
    if (!changed_) return true;
    return store_.SaveTable(store::kCustomerTable, error) && store_.SaveTable(store::kSalesTable, error) &&
           store_.SaveTable(store::kSalesDocTable, error);
  }

  void Line(const std::string& text) { summary_.text += text + "\n"; }

 private:
  bool PackBlock(const Table& table, const Block& block, const std::string& file, StoredRecord* record,
                 std::string* error) {
    // The buffer starts as zeros, so bytes that PackRecord does not set are zero in the stored
    // record.
    std::vector<unsigned char> bytes(table.layout->record_size);
    std::int16_t sub_number = 0;
    if (!store::PackRecord(*table.layout, block, file, bytes.data(), &sub_number, error)) return false;
    record->Assign(bytes.data(), bytes.size());
    record->sub_number = sub_number;
    record->line = 0;
    return true;
  }

  // The customer's number: one of the store's, or a new customer packed.
  bool Customer(const Order& order, const std::string& file, PackedOrder* packed, long* number, std::string* error) {
    // Only one detail is searched. An order whose symbol is unknown gets a new customer even if
    // its tax number matches an existing one.
    const OrderCustomer& c = order.customer;
    // The first of the order's symbol, tax number, e-mail and name that it
    // gives decides.
    const StoredRecord* known = !c.symbol.empty()  ? by_symbol_.Find(*customers_, Utf8ToHost(c.symbol))
                                : !c.nip.empty()   ? by_nip_.Find(*customers_, Utf8ToHost(c.nip))
                                : !c.email.empty() ? by_email_.Find(*customers_, Utf8ToHost(c.email))
                                                   : by_name_.Find(*customers_, Utf8ToHost(c.name));
    // A customer already in the store is used as it is; the order's other details do not update
    // the record.
    if (known != nullptr) {
      *number = known->Get<std::int32_t>(kCustomerNumberOffset);
      return true;
    }
    *number = highest_customer_ + 1;
    Block block{"customer", "", order.line, {}};
    Add(block, "kind", "buyer");
    // A customer without a symbol gets one made from the number: if the highest is 41, the new
    // customer is 42 with the symbol "WWW42".
    Add(block, "symbol", c.symbol.empty() ? "WWW" + std::to_string(*number) : c.symbol);
    Add(block, "name", c.name);
    Add(block, "surname", c.surname);
    Add(block, "nip", c.nip);
    Add(block, "address", c.address);
    Add(block, "email", c.email);
    Add(block, "phone", c.phone);
    Add(block, "number", std::to_string(*number));
    if (!PackBlock(*customers_, block, file, &packed->customer, error)) return false;
    packed->new_customer = true;
    packed->notes.push_back("order " + order.id + ": new customer " + std::to_string(*number) + " " + c.name);
    return true;
  }

  const StoredRecord* Product(const std::string& symbol) {
    return by_product_symbol_.Find(*products_, Utf8ToHost(symbol));
  }

  bool Pack(const Order& order, const std::string& file, PackedOrder* packed, std::string* error) {
    long customer = 0;
    if (!Customer(order, file, packed, &customer, error)) return false;
    const long number = highest_document_ + 1;
    Block header{"document", "", order.line, {}};
    Add(header, "order_id", order.id);
    const std::string date = order.date.empty() ? Today() : order.date;
    // The year comes from the order's date, or from today's when it has none: number 15 dated
    // 2024-03-05 gives "ZK 15/2024".
    Add(header, "document", "ZK " + std::to_string(number) + "/" + date.substr(0, 4));
    Add(header, "date", date);
    Add(header, "remarks", order.remarks);
    Add(header, "customer_number", std::to_string(customer));
    Add(header, "number", std::to_string(number));
    if (!PackBlock(*documents_, header, file, &packed->header, error)) return false;
    for (const OrderItem& item : order.items) {
      Block block{"item", "", item.line, {}};
      // The document's number is what ties an item to its header, so both must use the same
      // `number`.
      Add(block, "document", std::to_string(number));
      Add(block, "name", item.name);
      Add(block, "quantity", item.quantity);
      Add(block, "gross_price", item.price);
      Add(block, "unit", item.unit);
      const StoredRecord* product = item.symbol.empty() ? nullptr : Product(item.symbol);
      if (product != nullptr) {
        Add(block, "symbol", item.symbol);
        // The warehouse and product number come from the product's record, not from the order, and
        // are set only when the symbol was found.
        Add(block, "warehouse", std::to_string(product->sub_number));
        Add(block, "product_number", std::to_string(product->Get<std::uint16_t>(kProductNumberOffset)));
      } else {
        // A free-text item keeps the shop's symbol for the person who reads it.
        Add(block, "symbol", item.symbol);
        packed->notes.push_back("order " + order.id + ": product " +
                                (item.symbol.empty() ? "without symbol" : item.symbol) + " (" + item.name +
                                ") is not in the store: a free-text item");
      }
      StoredRecord record;
      // One item that does not pack refuses the order as a whole, including the items packed
      // before it.
      if (!PackBlock(*items_, block, file, &record, error)) return false;
      packed->items.push_back(std::move(record));
    }
    return true;
  }

  store::Store& store_;
  ImportSummary& summary_;
  // The tables belong to the store; the importer only borrows them.
  Table* documents_ = nullptr;
  Table* items_ = nullptr;
  Table* customers_ = nullptr;
  Table* products_ = nullptr;
  bool changed_ = false;
  long highest_document_ = 0;
  long highest_customer_ = 0;
  FirstByText by_order_id_{kOrderIdOffset, kOrderIdWidth};
  FirstByText by_symbol_{kCustomerSymbolOffset, kCustomerSymbolWidth};
  FirstByText by_nip_{kCustomerNipOffset, kCustomerNipWidth};
  FirstByText by_email_{kCustomerEmailOffset, kCustomerEmailWidth};
  FirstByText by_name_{kCustomerNameOffset, kCustomerNameWidth};
  FirstByText by_product_symbol_{kProductSymbolOffset, kProductSymbolWidth};
};

// A copy of the file beside it, under a name no other file has.
std::string KeepCopy(const fs::path& file, const std::string& bytes) {
  std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
  std::string name = std::string(kKeptPrefix) + stamp + "-" + file.filename().string();
  // The name is relative, so the copy lands in the working directory. Two copies of orders.xml in
  // the same second become "odrzucone-20240305-101500-orders.xml" and
  // "odrzucone-20240305-101500-2-orders.xml".
  for (int n = 2; fs::exists(name); ++n) {
    name = std::string(kKeptPrefix) + stamp + "-" + std::to_string(n) + "-" + file.filename().string();
  }
  std::ofstream out(name, std::ios::binary);
  out << bytes;
  // Closed before the test below, because a write error may show only when the buffer is flushed.
  out.close();
  return out ? name : "";
}

void ImportFile(const fs::path& file, OrderImporter& importer, ImportSummary& summary) {
  std::ifstream in(file, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  const std::string label = file.filename().string();
  const OrderFile read = ReadOrderFile(bytes);
  // The count runs across all files, so the difference tells whether this one had a refusal;
  // refusals in earlier files do not cause a copy of it.
  const int refused_before = summary.refused;
  if (!read.document_error.empty()) {
    ++summary.refused;
    importer.Line(label + ": the order file cannot be read, no order of it is imported: " + read.document_error);
  }
  for (const RefusedOrder& refused : read.refused) {
    ++summary.refused;
    importer.Line(label + ":" + std::to_string(refused.line) + ": order " + (refused.id.empty() ? "?" : refused.id) +
                  " refused: " + refused.reason);
  }
  for (const Order& order : read.orders) importer.Import(order, label);
  if (summary.refused > refused_before) {
    // The copy holds the entire file, imported orders included. Importing it again is harmless for
    // those: their identifiers are found and they count as known.
    const std::string kept = KeepCopy(file, bytes);
    if (kept.empty()) {
      importer.Line("the refused orders could not be kept: " + label + " could not be copied");
    } else {
      summary.kept_file += (summary.kept_file.empty() ? "" : ", ") + kept;
    }
  }
}

}  // namespace

// "C:\Orders\a.xml" becomes "drives/c/Orders/a.xml": only the drive letter is lowered, the rest
// keeps its case. "Orders\a.xml" stays relative to the working directory.
fs::path ResolveHostPath(const std::string& host_path, std::string* error) {
  std::string path = HostToUtf8(host_path);
  // Done before any test, so the checks for a leading slash and for ".." cover both kinds of
  // separator.
  std::replace(path.begin(), path.end(), '\\', '/');
  fs::path resolved;
  if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
    const char drive = static_cast<char>(std::tolower(static_cast<unsigned char>(path[0])));
    resolved = fs::path(kDrivesDirectory) / std::string(1, drive);
    path.erase(0, 2);
  } else if (!path.empty() && path[0] == '/') {
    *error = "\"" + HostToUtf8(host_path) + "\" starts at the root of no drive";
    return {};
  }
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string part = path.substr(start, end - start);
    // Refused wherever it stands, even in "a/../b", which would not climb out.
    if (part == "..") {
      *error = "\"" + HostToUtf8(host_path) + "\" leaves the installation folder";
      return {};
    }
    // Empty and "." parts are dropped, so doubled or trailing slashes do not matter.
    if (!part.empty() && part != ".") resolved /= part;
    start = end + 1;
  }
  // Reached with an empty path or one such as "."; a bare "C:" still resolves, to "drives/c".
  if (resolved.empty()) *error = "\"" + HostToUtf8(host_path) + "\" names no file";
  return resolved;
}

ImportSummary ImportWithDefinition(const DefinitionBytes& definition) {
  ImportSummary summary;
  const DefinitionReading reading = ReadDefinition(definition);
  // Adds the reason after any lines already gathered and returns a copy of the summary with its
  // counts as they stand.
  auto fail = [&](const std::string& why) {
    summary.text += why + "\n";
    return summary;
  };
  if (!reading.refusal.empty())
    return fail("the import definition cannot be used, nothing is imported: " + reading.refusal);
  std::string error;
  std::vector<fs::path> files;
  // A directory in the definition takes precedence; the single order file is looked at only
  // without one.
  if (!reading.directory.empty()) {
    const fs::path directory = ResolveHostPath(reading.directory, &error);
    if (directory.empty()) return fail("the order directory " + error);
    std::error_code ignored;
    if (fs::is_directory(directory, ignored)) {
      for (const fs::directory_entry& entry : fs::directory_iterator(directory, ignored)) {
        // Subdirectories are passed over, not searched.
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
    }
    // Directory iteration has no set order. Sorting fixes which file comes first, and so which
    // document numbers its orders receive.
    std::sort(files.begin(), files.end());
    if (files.empty()) return fail("no order file in " + directory.generic_string());
  } else {
    const fs::path file = ResolveHostPath(reading.order_file, &error);
    if (file.empty()) return fail("the order file " + error);
    if (!fs::is_regular_file(file)) return fail("no order file " + file.generic_string());
    files.push_back(file);
  }
  // Set before the store is examined, so it stays true even when the import then fails.
  summary.order_file_present = true;
  // Held for the rest of the function because the importer keeps a plain reference to the store.
  std::shared_ptr<store::Store> active = store::ActiveStore();
  OrderImporter importer(*active, summary);
  if (!importer.Ready(&error)) return fail(error + ", nothing is imported");
  for (const fs::path& file : files) ImportFile(file, importer, summary);
  if (!importer.Save(&error)) {
    // Nothing reached the store's files: every order is kept.
    std::string kept;
    for (const fs::path& file : files) {
      std::ifstream in(file, std::ios::binary);
      kept += (kept.empty() ? "" : ", ") + KeepCopy(file, std::string((std::istreambuf_iterator<char>(in)), {}));
    }
    return fail("the store could not be saved, no order is imported (the order file is kept in " + kept +
                "): " + error);
  }
  std::string head = "imported " + std::to_string(summary.imported) + " order(s)";
  if (summary.known > 0) head += ", " + std::to_string(summary.known) + " already in the store";
  if (summary.refused > 0)
    head += ", refused " + std::to_string(summary.refused) + " (kept in " + summary.kept_file + ")";
  // The counts are known only now, so the headline is put in front of the lines gathered during
  // the import.
  summary.text = head + "\n" + summary.text;
  return summary;
}

}  // namespace devhost::import
