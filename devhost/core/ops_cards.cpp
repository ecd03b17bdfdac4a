// Stock cards: one text file per product and warehouse in the store's
// "cards" folder, "<prefix><warehouse %02d><product %05u><extension>"
// (store/cards/MMM0100042.KAR for product 42 of warehouse 1), holding
// [entry] records (docs/store.md); the host packs them into table 51's
// records when a card file is opened.
//
// InitCardFileName (product, warehouse, path, prefix, extension, 107, 5):
//   writes the card file's path (at most 259 characters and a NUL) into
//   `path`; 1, or 0 with an empty path when it would be longer.
// OpenCardFile (5, path, descriptor of table 51, &count, callback, 0, 0, 0):
//   reads the card file and opens it as a host file (FileOpen; a file holder
//   may close it). The host calls `callback` (card file, entry) for each
//   entry in file order, `entry` pointing to the entry's 435 bytes; the
//   entries it answers non-zero for are the card's entries and their number
//   goes to `count`. Null when the file is missing, unreadable or not a card
//   file (then the reason is printed to stderr).
// The callback of ordinal 50514 (CardFileCallback) is the host's own
//   acceptance of an entry: it keeps every entry it is given (1), and 0 for a
//   null entry.
// LoadCardEntries (path, count, &entry set, &work, 0, 0, 0, 0): the first
//   `count` entries of the card opened from `path` (read again when it is not
//   open) as an entry set, with a work block; returns a host file (opened with
//   FileOpen; a file holder may close it) or null.
// ReadCardEntry (entry set, index, descriptor, 0, card file): copies entry
//   `index` (from 0) into the descriptor's record buffer (table 51's own when
//   the descriptor is null); 1, or 0 for an index outside the set.
// CloseCardEntries (last result, &entry set, &card file, &work): frees the
//   entry set and the work block and closes the file LoadCardEntries returned
//   and the card file; sets the three to null; 1.
// CloseCardFile (&card file): closes the card file and sets it to null; 1, or
//   0 for a file the host did not open.
// Files are closed with FileClose, which ignores a file closed already, so a
// file holder and these operations may both close the same file.
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "devhost/core/operations.h"
#include "devhost/core/store/store.h"
#include "devhost/core/store/text_format.h"
#include "platform/calling_convention.h"

namespace devhost {
namespace {

using Entry = std::vector<unsigned char>;

constexpr std::size_t kCardPathLimit = 260;

struct CardFile {
  std::string path;
  std::vector<Entry> entries;  // those the callback kept
};

struct EntrySet {
  std::vector<Entry> entries;
  HostFile* handle = nullptr;
};

std::map<HostFile*, CardFile>& OpenCards() {
  static std::map<HostFile*, CardFile> cards;
  return cards;
}

std::set<EntrySet*>& EntrySets() {
  static std::set<EntrySet*> sets;
  return sets;
}

// The entries of a card file; false with the reason.
bool ReadCardFile(const std::string& path, std::vector<Entry>* entries, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    *error = "cannot read " + path;
    return false;
  }
  std::string text;
  char chunk[4096];
  std::size_t read;
  while ((read = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, read);
  std::fclose(file);
  std::vector<store::Block> blocks;
  if (!store::ParseBlocks(text, path, &blocks, error)) return false;
  const store::TableLayout& layout = store::CardEntryLayout();
  for (const store::Block& block : blocks) {
    if (block.section != layout.section) {
      *error = path + ":" + std::to_string(block.line) + ": a stock card holds [entry] records";
      return false;
    }
    Entry bytes(layout.record_size);
    std::int16_t sub_number = 0;
    if (!store::PackRecord(layout, block, path, bytes.data(), &sub_number, error)) return false;
    auto given = [&block](const char* key) {
      for (const store::Entry& entry : block.entries) {
        if (entry.key == key) return true;
      }
      return false;
    };
    // An entry counts unless it says otherwise; one with an expiry date
    // carries it unless it says otherwise.
    if (!given("counts")) bytes[428] = 1;
    if (!given("has_expiry") && bytes[237] != 0) bytes[136] = 1;
    entries->push_back(std::move(bytes));
  }
  return true;
}

void CopyToBuffer(TableDescriptor* descriptor, const Entry& entry) {
  if (!descriptor) descriptor = torlen_GetTable(store::kProductCardTable);
  if (!descriptor || !descriptor->record || descriptor->record_size <= 0) return;
  std::size_t size = static_cast<std::size_t>(descriptor->record_size);
  std::size_t copied = entry.size() < size ? entry.size() : size;
  std::memcpy(descriptor->record, entry.data(), copied);
  std::memset(descriptor->record + copied, 0, size - copied);
}

void CloseCard(HostFile* file) {
  OpenCards().erase(file);
  torlen_FileClose(file);
}

}  // namespace
}  // namespace devhost

DEVHOST_OP i32 torlen_InitCardFileName(i32 product, i32 warehouse, char* path, const char* prefix,
                                       const char* extension, i32, i32) {
  if (!path) return 0;
  std::shared_ptr<devhost::store::Store> store = devhost::store::ActiveStore();
  std::string full = store->CardFilePath(warehouse, product, prefix ? prefix : "", extension ? extension : "");
  if (full.size() >= devhost::kCardPathLimit) {
    path[0] = '\0';
    return 0;
  }
  std::memcpy(path, full.c_str(), full.size() + 1);
  return 1;
}

DEVHOST_OP void* torlen_OpenCardFile(i32, const char* path, devhost::TableDescriptor*, i32* count, void (*callback)(),
                                     i32, i32, i32) {
  if (count) *count = 0;
  if (!path) return nullptr;
  std::vector<devhost::Entry> entries;
  std::string error;
  if (!devhost::ReadCardFile(path, &entries, &error)) {
    std::fprintf(stderr, "devhost: %s\n", error.c_str());
    return nullptr;
  }
  devhost::HostFile* file = torlen_FileOpen(path, "rb", 0, 0, 0, 0, 0, 0, 0);
  if (!file) return nullptr;
  using Callback = i32(SHOPLINK_HOSTCALL*)(void*, void*);
  auto accept = reinterpret_cast<Callback>(callback);
  devhost::CardFile card{path, {}};
  for (devhost::Entry& entry : entries) {
    if (!accept || accept(file, entry.data()) != 0) card.entries.push_back(std::move(entry));
  }
  if (count) *count = static_cast<i32>(card.entries.size());
  devhost::OpenCards()[file] = std::move(card);
  return file;
}

DEVHOST_OP void* torlen_LoadCardEntries(const char* path, i32 count, void** entry_set, void** work, i32, i32, i32,
                                        i32) {
  if (!path || !entry_set || !work || count < 0) return nullptr;
  auto set = std::make_unique<devhost::EntrySet>();
  bool found = false;
  for (const auto& [file, card] : devhost::OpenCards()) {
    if (card.path == path) {
      set->entries = card.entries;
      found = true;
    }
  }
  std::string error;
  if (!found && !devhost::ReadCardFile(path, &set->entries, &error)) return nullptr;
  if (set->entries.size() > static_cast<std::size_t>(count)) set->entries.resize(count);
  set->handle = torlen_FileOpen(path, "rb", 0, 0, 0, 0, 0, 0, 0);
  if (!set->handle) return nullptr;
  devhost::HostFile* handle = set->handle;
  devhost::EntrySets().insert(set.get());
  *entry_set = set.release();
  *work = new unsigned char[devhost::store::kCardEntryRecordSize]();
  return handle;
}

DEVHOST_OP i32 torlen_ReadCardEntry(void* entry_set, i32 index, devhost::TableDescriptor* descriptor, i32, void*) {
  auto* set = static_cast<devhost::EntrySet*>(entry_set);
  if (!devhost::EntrySets().count(set) || index < 0 || static_cast<std::size_t>(index) >= set->entries.size()) {
    return 0;
  }
  devhost::CopyToBuffer(descriptor, set->entries[index]);
  return 1;
}

DEVHOST_OP i32 torlen_CloseCardEntries(i32, void** entry_set, void** card_file, void** work) {
  if (entry_set && devhost::EntrySets().count(static_cast<devhost::EntrySet*>(*entry_set))) {
    auto* set = static_cast<devhost::EntrySet*>(*entry_set);
    devhost::EntrySets().erase(set);
    torlen_FileClose(set->handle);
    delete set;
    *entry_set = nullptr;
  }
  if (work && *work) {
    delete[] static_cast<unsigned char*>(*work);
    *work = nullptr;
  }
  if (card_file && *card_file) {
    devhost::CloseCard(static_cast<devhost::HostFile*>(*card_file));
    *card_file = nullptr;
  }
  return 1;
}

DEVHOST_OP i32 torlen_CloseCardFile(void** card_file) {
  if (!card_file || !*card_file) return 0;
  auto* file = static_cast<devhost::HostFile*>(*card_file);
  if (!devhost::OpenCards().count(file)) return 0;
  devhost::CloseCard(file);
  *card_file = nullptr;
  return 1;
}

DEVHOST_OP i32 torlen_CardFileCallback(void*, void* entry) { return entry ? 1 : 0; }
