/*
 * Works out the expiry date of a product's stock for one installation profile from the entries of
 * the product's card file. The card is opened and its entries loaded through CardFile, which owns
 * the host's handles and gives them back on every return. The entries are then read from the last
 * to the first into the card table's record buffer, while the stock is counted down and the
 * earliest suitable date is kept. The caller's buffer is emptied at the start, so every early
 * return leaves an empty text.
 */
#include "catalog/record/expiry_date.h"

#include <cstring>

#include "frame/host_api.h"
#include "frame/installation_profile.h"
#include "text/format.h"

namespace shoplink::catalog {
namespace {

constexpr int kExpiryProfile = 29;
constexpr host::i32 kCardTableMode = 106;
constexpr std::size_t kCardPathSize = 260;

// Takes a file the host handed over (through a file holder, as OpenTextFile
// does): the holder closes it only if it is never taken out.
void* TakeOver(void* file) {
  host::FileHolder holder{};
  host::InitFileHolder(&holder, static_cast<host::HostFile*>(file));
  void* taken = host::ReleaseFile(&holder);
  host::DestroyFileHolder(&holder);
  return taken;
}

// The card file and, once loaded, its entries: released on every path,
// with CloseCardEntries when the entries were loaded, else CloseCardFile.
class CardFile {
 public:
  explicit CardFile(void* card_file) : card_file_(card_file) {}
  // A copy would release the same host handles a second time.
  CardFile(const CardFile&) = delete;
  CardFile& operator=(const CardFile&) = delete;
  ~CardFile() {
    if (loaded_) {
      // This call also receives the card file, so CloseCardFile is not called as well.
      host::CloseCardEntries(last_result_, &entry_set_, &card_file_, &work_);
    } else if (card_file_ != nullptr) {
      host::CloseCardFile(&card_file_);
    }
  }
  explicit operator bool() const { return card_file_ != nullptr; }
  void* get() const { return card_file_; }

  bool LoadEntries(const char* path, host::i32 count) {
    loaded_ = TakeOver(host::LoadCardEntries(path, count, &entry_set_, &work_, 0, 0, 0, 0)) != nullptr;
    return loaded_;
  }
  // Entry `index` into table 51's record buffer; false when it was not read.
  bool Read(host::i32 index, host::TableDescriptor* descriptor) {
    // Only the low 16 bits of the host's answer count. The value is kept because the destructor
    // hands it to CloseCardEntries.
    last_result_ = static_cast<std::int16_t>(host::ReadCardEntry(entry_set_, index, descriptor, 0, card_file_));
    return last_result_ != 0;
  }

 private:
  void* card_file_;
  void* entry_set_ = nullptr;
  void* work_ = nullptr;
  bool loaded_ = false;
  host::i32 last_result_ = 0;
};

}  // namespace

char* ComputeExpiryDate(const ProductRecord& record, std::int16_t warehouse, std::span<char> buffer) {
  if (buffer.empty()) return buffer.data();
  buffer[0] = '\0';
  // Other profiles, and products with nothing in stock, are answered here before any table or file
  // is touched.
  if (frame::InstallationProfile() != kExpiryProfile || record.stock() <= 0) return buffer.data();

  host::TableDescriptor* cards = host::GetTable(kProductCardTableNumber);
  if (cards == nullptr) return buffer.data();
  host::SetTableMode(cards, 255);
  host::SetTableMode(cards, kCardTableMode);
  const unsigned char* entry_bytes = host::RecordBufferOf(cards);
  // A record shorter than the layout would have its fields read beyond the end of the buffer.
  if (entry_bytes == nullptr || host::RecordSizeOf(cards) < static_cast<std::int16_t>(sizeof(ProductCardLayout))) {
    return buffer.data();
  }
  char path[kCardPathSize] = {};
  host::InitCardFileName(record.number(), warehouse, path, "MMM", ".KAR", 107, 5);
  path[sizeof path - 1] = '\0';
  if (host::CheckFileAccess(path) != 0) return buffer.data();

  host::i32 count = 0;
  CardFile card(TakeOver(host::OpenCardFile(5, path, cards, &count, host::CardFileCallback(), 0, 0, 0)));
  if (!card || count <= 0) return buffer.data();
  if (!card.LoadEntries(path, count)) return buffer.data();

  std::int64_t remaining = record.stock();
  char expiry[sizeof(ProductCardLayout::card_expiry) + 1] = {};
  // A failed read ends the walk, and the date found so far is still used.
  for (host::i32 n = count - 1; n >= 0 && card.Read(n, cards); --n) {
    const ProductCardRecord entry(entry_bytes);
    if (entry.card_counts() == 0) continue;
    // Example with a stock of 5000: an entry of quantity 3000 leaves 2000 and gives the first
    // date; the next, again 3000, leaves -1000, and if its date is earlier it is taken and the
    // walk ends. A negative adjustment lowers the remainder in the same way.
    if (entry.entry_adjustment() < 0) remaining += entry.entry_adjustment();
    if (entry.entry_quantity() > 0) remaining -= entry.entry_quantity();
    char entry_expiry[sizeof expiry];
    // Copied out because the next Read overwrites the record buffer.
    entry.CopyExpiry(entry_expiry);
    // The first counted entry gives its date without the card_has_expiry test. If that date is
    // empty, nothing is held yet and the next entry is treated as the first.
    if (expiry[0] == '\0') {
      std::memcpy(expiry, entry_expiry, sizeof expiry);
      if (remaining < 0) break;
    } else if (entry.card_has_expiry() && host::CompareDates(expiry, entry_expiry) > 0) {
      std::memcpy(expiry, entry_expiry, sizeof expiry);
      if (remaining < 0) break;
    }
  }
  // With no date found the buffer keeps the empty text set at the start.
  if (expiry[0] != '\0') text::FormatDate(buffer, expiry);
  return buffer.data();
}

}  // namespace shoplink::catalog
