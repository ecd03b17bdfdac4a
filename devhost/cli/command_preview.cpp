// devhost preview E|A [--json]: runs the export (E) or the update (A) with the
// network held back and reports what the written document would change in
// the shop, against the document of the same name the previous run left
// (docs/devhost.md). Linux only: it reads documents with libexpat.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "devhost/cli/attach_session.h"
#include "devhost/cli/command.h"
#include "devhost/cli/session.h"
#include "devhost/core/codepage.h"
#include "devhost/core/host_menu.h"
#include "devhost/core/host_state.h"
#include "devhost/core/network/held_network.h"
#include "devhost/core/preview/document_outline.h"
#include "devhost/core/store/store.h"
#include "devhost/core/ui/menu_view.h"
#include "devhost/core/ui/transcript.h"

namespace devhost {
namespace {

// Gives nullopt for a path that is no regular file, but an empty string for an empty file, so
// RunPreview can tell an empty previous document from none. Binary mode keeps the bytes as they
// are for the later comparison.
std::optional<std::string> ReadWhole(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A text the writer wrote otherwise than the store holds it.
struct CleanedText {
  std::string id;
  std::string attribute;
  // Already converted to UTF-8, so that it can be compared with `written`, the attribute's value
  // in the document.
  std::string stored;
  std::string written;
};

// The product record of an identifier ("%02d%05hu"), or null.
const store::StoredRecord* FindProduct(const store::Table& products, const std::string& key) {
  // "0100042 kg" becomes "0100042"; an identifier without a space is kept whole.
  const std::string id = key.substr(0, key.find(' '));  // a sale unit's symbol follows
  // The number takes the last five digits, so an identifier needs at least six characters to leave
  // one for the warehouse.
  if (id.size() < 6) return nullptr;
  // Splitting from the right copes with warehouses of more than two digits: "0100042" is warehouse
  // 1, number 42, and "12300042" is warehouse 123, number 42. A 16-bit number never needs more
  // than five digits.
  const int warehouse = std::atoi(id.substr(0, id.size() - 5).c_str());
  const int number = std::atoi(id.substr(id.size() - 5).c_str());
  const store::FieldLayout* number_field = nullptr;
  for (const store::FieldLayout& field : products.layout->fields) {
    if (std::string(field.name) == "number") number_field = &field;
  }
  if (number_field == nullptr) return nullptr;
  for (const store::StoredRecord& record : products.records) {
    // Both parts must match, since the identifier tells products apart by warehouse as well as by
    // number. The returned pointer refers into the table's records and is good as long as the
    // store keeps them.
    if (record.sub_number == warehouse && record.Get<std::uint16_t>(number_field->offset) == number) return &record;
  }
  return nullptr;
}

std::string StoredText(const store::StoredRecord& record, const store::FieldLayout& field) {
  return HostToUtf8(record.Text(field.offset, field.width));
}

// The product texts the shop receives as stored unless the writer had to
// make them safe or clean them, by the attribute that carries each.
std::vector<CleanedText> FindCleanedTexts(const preview::DocumentOutline& document) {
  // The store's field name on the left, the document's attribute on the right. A product's
  // differences are reported in the order of this table.
  static const std::pair<const char*, const char*> kTexts[] = {
      {"name", "nazwa"}, {"symbol", "symbol"}, {"index_code", "indeks"}, {"unit", "jm"}, {"key", "klucz"}};
  std::vector<CleanedText> cleaned;
  // Holding the shared pointer keeps the store alive while `products` and `record` point into it.
  // Without an active store or a product table the list stays empty.
  std::shared_ptr<store::Store> active = store::ActiveStore();
  const store::Table* products = active ? active->table(store::kProductTable) : nullptr;
  if (products == nullptr || products->layout == nullptr) return cleaned;
  for (const preview::OutlineProduct& product : document.products) {
    const store::StoredRecord* record = FindProduct(*products, product.id);
    // A product of the document that the store does not hold has nothing to be compared with and
    // is passed over.
    if (record == nullptr) continue;
    for (const auto& [field_name, attribute] : kTexts) {
      for (const store::FieldLayout& field : products->layout->fields) {
        if (std::string(field.name) != field_name) continue;
        for (const auto& [name, value] : product.attributes) {
          if (name != attribute) continue;
          const std::string stored = StoredText(*record, field);
          // The comparison is exact, so a single dropped space counts: stored "A  B" written as "A
          // B" gives an entry. An attribute absent from the document gives none.
          if (stored != value) cleaned.push_back({product.id, attribute, stored, value});
        }
      }
    }
  }
  return cleaned;
}

// A photo the document names whose file is not on disk: the plug-in names a
// photo kept in an additional field (types "plik" and "grafika") whether or
// not the file exists, and then has nothing to send.
struct MissingPhoto {
  std::string id;
  std::string photo;  // as the document names it
  std::string path;   // the additional field's value
};

constexpr int kFileFieldType = 3;
constexpr int kImageFieldType = 4;
// Where an additional field's value starts in its record, in bytes.
constexpr std::size_t kExtraValueOffset = 103;

std::vector<MissingPhoto> FindMissingPhotos(const preview::DocumentOutline& document) {
  std::vector<MissingPhoto> missing;
  std::shared_ptr<store::Store> active = store::ActiveStore();
  const store::Table* fields = active ? active->table(store::kExtraFieldTable) : nullptr;
  if (fields == nullptr) return missing;
  // The photo files of every product, by identifier and photo name.
  std::map<std::pair<std::string, std::string>, std::string> files;
  for (const store::StoredRecord& record : fields->records) {
    // The record is read by byte offset: the owner's number at 0, the warehouse at 4, the field's
    // type at 6 and the kind of owner at 49. Fields of other owners and of other types name no
    // photo file and are skipped.
    const int type = record.Get<std::int16_t>(6);
    if (record.Get<std::int16_t>(49) != store::kProductFieldOwner ||
        (type != kFileFieldType && type != kImageFieldType)) {
      continue;
    }
    const std::int32_t owner = record.Get<std::int32_t>(0);
    char id[32];
    // This has to be the same format as the document's identifiers, because the lookup below
    // compares whole strings: warehouse 1 and owner 42 give "0100042".
    std::snprintf(id, sizeof id, "%02d%05hu", record.Get<std::int16_t>(4), static_cast<unsigned short>(owner));
    std::string path = record.Text(kExtraValueOffset, record.size());
    std::string name = path;
    // Both kinds of slash end a folder name, so "foto\a.jpg" and "foto/a.jpg" are both filed under
    // "a.jpg". A value without a slash is the name itself.
    const std::size_t separator = name.find_last_of("/\\");
    if (separator != std::string::npos) name.erase(0, separator + 1);
    // emplace keeps the entry that is there, so when two fields of one product end in the same
    // file name, the path of the first record is the one checked.
    files.emplace(std::make_pair(std::string(id), HostToUtf8(name)), HostToUtf8(path));
  }
  for (const preview::OutlineProduct& product : document.products) {
    for (const std::string& photo : product.photos) {
      auto found = files.find({product.id, photo});
      std::error_code error;
      // A photo not found in the map does not come from an additional field and is not judged
      // here. The error_code overload makes a path that cannot be examined count as missing
      // instead of throwing.
      if (found != files.end() && !std::filesystem::is_regular_file(found->second, error)) {
        missing.push_back({product.id, photo, found->second});
      }
    }
  }
  return missing;
}

// What RunPreview gathers for PrintText and PrintJson. The held uploads and script calls are not
// copied here; both printers ask the network layer for them.
struct Report {
  std::string document;
  // Also false when a previous document was there but could not be parsed, because the comparison
  // then starts from an empty outline.
  bool had_previous = false;
  preview::DocumentOutline outline;
  preview::OutlineComparison comparison;
  std::vector<MissingPhoto> missing_photos;
  std::vector<CleanedText> cleaned;
};

void PrintText(const Report& report) {
  std::printf("\nPreview of %s: nothing was sent.\n", report.document.c_str());
  if (!report.had_previous) std::printf("No previous %s: every product counts as added.\n", report.document.c_str());
  std::printf("Sections:");
  for (const auto& [name, count] : report.outline.sections) std::printf(" %s %d", name.c_str(), count);
  std::printf("\nProducts: %zu (%zu added, %zu removed, %zu changed)\n", report.outline.products.size(),
              report.comparison.added.size(), report.comparison.removed.size(), report.comparison.changed.size());
  for (const std::string& id : report.comparison.added) std::printf("  added   %s\n", id.c_str());
  for (const std::string& id : report.comparison.removed) std::printf("  removed %s\n", id.c_str());
  for (const preview::ProductChange& change : report.comparison.changed) {
    std::printf("  changed %s:", change.id.c_str());
    // A space before the first attribute, a comma before the later ones: "changed 0100042: nazwa
    // "A" -> "B", jm (none) -> "kg"".
    const char* separator = " ";
    for (const preview::AttributeChange& a : change.attributes) {
      // "(none)" stands for an absent attribute, while an empty one prints as "". The temporary
      // strings behind c_str() live until printf returns, so they must stay inside this call.
      std::printf("%s%s %s -> %s", separator, a.name.c_str(),
                  a.had_before ? ("\"" + a.before + "\"").c_str() : "(none)",
                  a.has_after ? ("\"" + a.after + "\"").c_str() : "(none)");
      separator = ", ";
    }
    std::printf("\n");
  }
  std::printf("Held back: %zu upload(s), %zu script call(s)\n", network::HeldUploads().size(),
              network::HeldScriptCalls().size());
  for (const network::HeldFile& upload : network::HeldUploads()) {
    std::printf("  upload %s as %s%s\n", upload.local_path.c_str(), upload.remote_name.c_str(),
                upload.local_file_exists ? "" : " (no such file)");
  }
  for (const std::string& call : network::HeldScriptCalls()) std::printf("  call %s\n", call.c_str());
  std::printf("Photos named but missing on disk: %zu\n", report.missing_photos.size());
  for (const MissingPhoto& photo : report.missing_photos) {
    std::printf("  %s %s: %s\n", photo.id.c_str(), photo.photo.c_str(), photo.path.c_str());
  }
  std::printf("Texts the writer cleaned: %zu\n", report.cleaned.size());
  for (const CleanedText& text : report.cleaned) {
    std::printf("  %s %s: \"%s\" -> \"%s\"\n", text.id.c_str(), text.attribute.c_str(), text.stored.c_str(),
                text.written.c_str());
  }
}

// Builds the whole object in one string before printing it. Texts that come from the document, the
// store or the network layer go through AppendJsonString, which a new member must do too, or a
// quote in a product name would break the output.
void PrintJson(const Report& report) {
  std::string out = "{\"document\":";
  ui::AppendJsonString(&out, report.document);
  out += ",\"previous\":";
  out += report.had_previous ? "true" : "false";
  out += ",\"sections\":{";
  for (std::size_t i = 0; i < report.outline.sections.size(); ++i) {
    if (i > 0) out += ",";
    ui::AppendJsonString(&out, report.outline.sections[i].first);
    out += ":" + std::to_string(report.outline.sections[i].second);
  }
  out += "},\"products\":" + std::to_string(report.outline.products.size());
  // Writes its own leading comma, so it may be called only after a finished member, and the code
  // after it must start with a comma or a closing brace.
  auto ids = [&](const char* name, const std::vector<std::string>& list) {
    out += ",\"" + std::string(name) + "\":[";
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (i > 0) out += ",";
      ui::AppendJsonString(&out, list[i]);
    }
    out += "]";
  };
  ids("added", report.comparison.added);
  ids("removed", report.comparison.removed);
  out += ",\"changed\":[";
  for (std::size_t i = 0; i < report.comparison.changed.size(); ++i) {
    const preview::ProductChange& change = report.comparison.changed[i];
    if (i > 0) out += ",";
    out += "{\"id\":";
    ui::AppendJsonString(&out, change.id);
    out += ",\"attributes\":[";
    for (std::size_t j = 0; j < change.attributes.size(); ++j) {
      const preview::AttributeChange& a = change.attributes[j];
      if (j > 0) out += ",";
      out += "{\"name\":";
      ui::AppendJsonString(&out, a.name);
      out += ",\"before\":";
      // null marks an attribute that was absent on that side, as distinct from an empty string.
      if (a.had_before) {
        ui::AppendJsonString(&out, a.before);
      } else {
        out += "null";
      }
      out += ",\"after\":";
      if (a.has_after) {
        ui::AppendJsonString(&out, a.after);
      } else {
        out += "null";
      }
      out += "}";
    }
    out += "]}";
  }
  out += "],\"missing_photos\":[";
  for (std::size_t i = 0; i < report.missing_photos.size(); ++i) {
    if (i > 0) out += ",";
    out += "{\"id\":";
    ui::AppendJsonString(&out, report.missing_photos[i].id);
    out += ",\"photo\":";
    ui::AppendJsonString(&out, report.missing_photos[i].photo);
    out += ",\"path\":";
    ui::AppendJsonString(&out, report.missing_photos[i].path);
    out += "}";
  }
  out += "],\"uploads\":[";
  // Unlike PrintText, this list does not say whether the local file exists.
  for (std::size_t i = 0; i < network::HeldUploads().size(); ++i) {
    if (i > 0) out += ",";
    out += "{\"local\":";
    ui::AppendJsonString(&out, network::HeldUploads()[i].local_path);
    out += ",\"remote\":";
    ui::AppendJsonString(&out, network::HeldUploads()[i].remote_name);
    out += "}";
  }
  out += "]";
  ids("script_calls", network::HeldScriptCalls());
  out += ",\"cleaned_texts\":[";
  for (std::size_t i = 0; i < report.cleaned.size(); ++i) {
    const CleanedText& text = report.cleaned[i];
    if (i > 0) out += ",";
    out += "{\"id\":";
    ui::AppendJsonString(&out, text.id);
    out += ",\"attribute\":";
    ui::AppendJsonString(&out, text.attribute);
    out += ",\"stored\":";
    ui::AppendJsonString(&out, text.stored);
    out += ",\"written\":";
    ui::AppendJsonString(&out, text.written);
    out += "}";
  }
  out += "]}\n";
  // fputs rather than printf, as a percent sign in a product text would be taken for a format.
  std::fputs(out.c_str(), stdout);
}

// Runs the menu item with hot key `key`; false when the plug-in offers none.
bool RunAction(PluginModule& plugin, char key) {
  std::int32_t attached = AttachAsHost(plugin);
  plugin.Activate(attached != 0 ? 1 : 0);
  bool ran = false;
  // back() on an empty list is undefined, hence the check. The item's own result is dropped:
  // RunPreview judges the action by whether a document was written. The plug-in is detached on
  // either path.
  if (!RegisteredMenus().empty()) {
    std::int32_t result = 0;
    ran = ui::RunMenuItem(RegisteredMenus().back(), key, &result);
  }
  DetachAsHost(plugin);
  return ran;
}

}  // namespace

// Returns 2 for wrong arguments and 1 when the session, the action or the reading of its document
// fails. The order matters: hold the network, start the session, record the old documents, run the
// action, then compare.
int RunPreview(CommandContext& context) {
  bool json = false;
  char key = 0;
  for (const std::string& argument : context.arguments) {
    if (argument == "--json") {
      json = true;
    } else if ((argument == "E" || argument == "A" || argument == "e" || argument == "a") && key == 0) {
      key = static_cast<char>(std::toupper(static_cast<unsigned char>(argument[0])));
    } else {
      std::fprintf(stderr, "devhost: preview takes E (the export) or A (the update), and --json\n");
      return 2;
    }
  }
  if (key == 0) {
    std::fprintf(stderr, "devhost: preview needs E (the export) or A (the update)\n");
    return 2;
  }
  // The export writes "towary.xml" instead for one installation.
  const std::vector<std::string> names =
      key == 'E' ? std::vector<std::string>{"data.xml", "towary.xml"} : std::vector<std::string>{"upd.xml"};
  // Set before StartSession, so that the network is already held when plug-in code first gets to
  // run.
  Options().hold_network = true;
  // The image question is answered yes unless answers were given, so that
  // the photos are looked for as well.
  if (Options().answers.empty()) Options().default_answer = "yes";
  std::unique_ptr<PluginModule> plugin = StartSession(context);
  if (!plugin) return 1;
  std::vector<std::optional<std::string>> previous;
  std::vector<std::filesystem::file_time_type> previous_times;
  for (const std::string& name : names) {
    // The action may overwrite these files, so their content and times have to be taken before
    // RunAction. Both vectors run parallel to `names`.
    previous.push_back(ReadWhole(name));
    std::error_code error;
    // For a file that does not exist this gives the library's minimum time and sets `error`
    // instead of throwing.
    previous_times.push_back(std::filesystem::last_write_time(name, error));
  }
  // What the action shows goes to standard error with --json, so that
  // standard output holds the report alone.
  int saved_output = -1;
  if (json) {
    // Flushing first sends text already buffered to the real standard output before the descriptor
    // is redirected.
    std::fflush(stdout);
    saved_output = dup(STDOUT_FILENO);
    dup2(STDERR_FILENO, STDOUT_FILENO);
  }
  const bool ran = RunAction(*plugin, key);
  if (json) {
    // Without this flush, text of the action still in the buffer would come out on the restored
    // standard output, ahead of the JSON.
    std::fflush(stdout);
    dup2(saved_output, STDOUT_FILENO);
    close(saved_output);
  }
  // Also reached when the plug-in registered no menu at all.
  if (!ran) {
    std::fprintf(stderr, "devhost: the plug-in's menu has no item with the hot key %c\n", key);
    return 1;
  }
  Report report;
  std::optional<std::string> written;
  // The first name found written wins. If "data.xml" is untouched and "towary.xml" is new, the
  // first pass falls through and the second reports "towary.xml".
  for (std::size_t i = 0; i < names.size() && !written; ++i) {
    std::error_code error;
    std::optional<std::string> now = ReadWhole(names[i]);
    // The time is compared too, so that a document rewritten with identical bytes still counts as
    // written and yields a report without changes.
    if (now && (!previous[i] || *now != *previous[i] ||
                std::filesystem::last_write_time(names[i], error) != previous_times[i])) {
      written = now;
      report.document = names[i];
      report.had_previous = previous[i].has_value();
      std::string error_text;
      preview::DocumentOutline before;
      if (previous[i] && !preview::ReadDocumentOutline(*previous[i], &before, &error_text)) {
        std::fprintf(stderr, "devhost: the previous %s is not well-formed (%s): every product counts as added\n",
                     names[i].c_str(), error_text.c_str());
        // Drops whatever was read ahead of the error, so that no partial product list enters the
        // comparison.
        before = {};
        report.had_previous = false;
      }
      if (!preview::ReadDocumentOutline(*now, &report.outline, &error_text)) {
        std::fprintf(stderr, "devhost: the written %s is not well-formed: %s\n", names[i].c_str(), error_text.c_str());
        return 1;
      }
      // With no previous document `before` is empty, which makes each product of the new one an
      // addition.
      report.comparison = preview::CompareOutlines(before, report.outline);
    }
  }
  if (!written) {
    std::fprintf(stderr, "devhost: the action wrote no document (see what it showed)\n");
    return 1;
  }
  // Both searches use the active store, after RunAction has detached the plug-in; with no store
  // active they return empty lists.
  report.missing_photos = FindMissingPhotos(report.outline);
  report.cleaned = FindCleanedTexts(report.outline);
  if (json) {
    PrintJson(report);
  } else {
    PrintText(report);
  }
  return 0;
}

}  // namespace devhost
