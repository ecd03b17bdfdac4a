// devhost sales ACTION NUMBER [--event E] [--kind K]: the host's processing
// of the store's sales document NUMBER (issue, check, ready, remarks,
// cancel, accept), with the plug-in attached, so that its hooks take part.
// devhost sales list: the documents and their items.
// devhost host-event CODE [--value V]: raises host event 2294 with the event
// code CODE in the low 16 bits of its second value.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "devhost/cli/attach_session.h"
#include "devhost/cli/command.h"
#include "devhost/cli/session.h"
#include "devhost/core/codepage.h"
#include "devhost/core/host_events.h"
#include "devhost/core/sales_processing.h"
#include "devhost/core/store/layouts.h"
#include "devhost/core/store/packing.h"
#include "devhost/core/store/store.h"

namespace devhost {
namespace {

// Base 0 lets strtoll take decimal, hex and octal, so "0x10" is 16 and "010" is 8. *value is
// written only on success, so a caller's default survives a refused text. The limits must lie
// within i32, because the number is narrowed after the check; they also refuse input too large for
// long long, which strtoll clamps.
bool ParseInt(const std::string& text, long long minimum, long long maximum, i32* value) {
  char* rest = nullptr;
  long long number = std::strtoll(text.c_str(), &rest, 0);
  // Empty text needs its own test: strtoll gives 0 for it and leaves rest at the terminator, which
  // would pass as a valid 0.
  if (text.empty() || *rest != '\0' || number < minimum || number > maximum) return false;
  *value = static_cast<i32>(number);
  return true;
}

void PrintUsage() {
  std::fprintf(stderr, "usage: devhost sales ACTION NUMBER [--event E] [--kind K] | devhost sales list\n  actions:\n");
  for (const SalesAction& action : SalesActions()) {
    std::fprintf(stderr, "    %-8s table %d, event %d, kind %d: %s\n", action.name, action.table, action.event,
                 action.kind, action.summary);
  }
}

// A field as the store files write it; a number that is 0 as "0".
std::string Field(const store::StoredRecord& record, const store::TableLayout& layout, const char* name) {
  // Searches the layout by name and unpacks from a copy of the whole record. An unknown name gives
  // the same empty string as a blank text field, so a misspelt name goes unnoticed.
  for (const store::FieldLayout& field : layout.fields) {
    if (std::strcmp(field.name, name) != 0) continue;
    std::vector<unsigned char> bytes(record.size());
    record.CopyTo(bytes.data());
    std::string value = store::UnpackField(field, 0, bytes.data());
    bool text = field.kind == store::FieldKind::kText || field.kind == store::FieldKind::kDate;
    // Numbers that unpack to nothing become "0", which is what lets ListDocuments test
    // status_pending against "0".
    return value.empty() && !text ? "0" : value;
  }
  return "";
}

int ListDocuments() {
  // The shared pointer is held for the whole listing, since the table and record references below
  // point into the store.
  std::shared_ptr<store::Store> store = store::ActiveStore();
  const store::Table* documents = store->table(store::kSalesTable);
  const store::Table* items = store->table(store::kSalesDocTable);
  for (const store::StoredRecord& document : documents->records) {
    const store::TableLayout& layout = *documents->layout;
    std::string number = Field(document, layout, "number");
    std::string order = Field(document, layout, "order_id");
    std::printf("document %s %s: order %s, customer %s%s\n", number.c_str(),
                Field(document, layout, "document").c_str(), order.empty() ? "(none)" : ("\"" + order + "\"").c_str(),
                Field(document, layout, "customer_number").c_str(),
                Field(document, layout, "status_pending") == "0" ? "" : ", status pending");
    std::string remarks = Field(document, layout, "remarks");
    if (!remarks.empty()) std::printf("  remarks: %s\n", remarks.c_str());
    for (const store::StoredRecord& item : items->records) {
      // Compares the unpacked texts, not integers; both sides go through Field, so a zero is "0"
      // on each. An item whose document number matches no header is not printed.
      if (Field(item, *items->layout, "document") != number) continue;
      std::printf("  item %s (warehouse %s, product %s): %s\n", Field(item, *items->layout, "symbol").c_str(),
                  Field(item, *items->layout, "warehouse").c_str(),
                  Field(item, *items->layout, "product_number").c_str(), Field(item, *items->layout, "name").c_str());
    }
  }
  return 0;
}

}  // namespace

int RunSales(CommandContext& context) {
  const std::vector<std::string>& arguments = context.arguments;
  if (arguments.size() == 1 && arguments[0] == "list") {
    // The returned module object is destroyed once this condition has been tested. The listing
    // needs only the active store, which StartSession loaded before the plug-in.
    if (!StartSession(context)) return 1;
    return ListDocuments();
  }
  if (arguments.size() < 2) {
    PrintUsage();
    return 2;
  }
  const SalesAction* action = FindSalesAction(arguments[0]);
  i32 number = 0;
  if (action == nullptr || !ParseInt(arguments[1], -2147483648LL, 2147483647LL, &number)) {
    PrintUsage();
    return 2;
  }
  // The action supplies the defaults and the options below overwrite them; when an option is
  // repeated, the last one wins.
  i32 event = action->event, kind = action->kind;
  for (std::size_t i = 2; i < arguments.size(); ++i) {
    bool is_event = arguments[i] == "--event", is_kind = arguments[i] == "--kind";
    // The order of these tests matters: the bound on i + 1 is checked before ParseInt reads the
    // argument there.
    if ((!is_event && !is_kind) || i + 1 >= arguments.size() ||
        !ParseInt(arguments[i + 1], -2147483648LL, 2147483647LL, is_event ? &event : &kind)) {
      PrintUsage();
      return 2;
    }
    // Steps over the value. For "issue 7 --event 5", i is 2 at the option and 3 here, and the loop
    // goes on at 4.
    ++i;
  }
  // The arguments are fully parsed before attaching, so a usage error returns 2 without starting
  // the plug-in. The lambda captures locals by reference and must therefore run before RunSales
  // returns.
  return RunAttached(context, [&]() {
    std::printf("%s document %" PRId32 ": table %d, event %" PRId32 ", kind %" PRId32 "\n", action->name, number,
                action->table, event, kind);
    SalesEventOutcome outcome;
    std::string error;
    if (!RunSalesEvent(action->table, event, kind, number, &outcome, &error)) {
      std::fprintf(stderr, "devhost: %s\n", error.c_str());
      return 1;
    }
    std::printf("hook result: %" PRId32 "\n", outcome.hook_result);
    if (outcome.changes.empty()) std::printf("saved: nothing changed\n");
    // Any table other than kSalesTable is labelled an item.
    for (const SavedChange& change : outcome.changes) {
      std::printf("saved: %s of document %" PRId32 ": %s: \"%s\" -> \"%s\"\n",
                  change.table == store::kSalesTable ? "header" : "item", change.document, change.field.c_str(),
                  change.before.c_str(), change.after.c_str());
    }
    std::fflush(stdout);
    return 0;
  });
}

int RunHostEvent(CommandContext& context) {
  i32 code = 0, value = 0;
  const std::vector<std::string>& arguments = context.arguments;
  // The range takes the code in signed or unsigned form, as -2 and 65534 name the same event code.
  bool valid = !arguments.empty() && ParseInt(arguments[0], -65536, 65535, &code);
  // Two shapes are accepted: CODE alone, or CODE --value V. Any other argument count, or another
  // word in the middle, ends as invalid.
  if (valid && arguments.size() == 3 && arguments[1] == "--value") {
    valid = ParseInt(arguments[2], -2147483648LL, 2147483647LL, &value);
  } else if (arguments.size() != 1) {
    valid = false;
  }
  if (!valid) {
    std::fprintf(stderr, "usage: devhost host-event CODE [--value V]   (CODE -2 or 65534: the status change)\n");
    return 2;
  }
  return RunAttached(context, [&]() {
    // Masking as unsigned keeps the low 16 bits and leaves the upper half zero: -2 is 0xFFFFFFFE,
    // which becomes 0xFFFE, or 65534.
    i32 second = static_cast<i32>(static_cast<std::uint32_t>(code) & 0xFFFFu);
    std::printf("host event %d: values %" PRId32 ", %" PRId32 "\n", kPluginHostEvent, value, second);
    i32 result = FireHostEvent(kPluginHostEvent, value, second);
    std::printf("handler result: %" PRId32 "\n", result);
    std::fflush(stdout);
    return 0;
  });
}

}  // namespace devhost
