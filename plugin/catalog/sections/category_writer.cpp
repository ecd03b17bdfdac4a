/*
 * Gathers the category records of a host table into one growing array and writes them as XML
 * elements ordered by level. Records are copied during the scan, ids are filled in, the array is
 * sorted, and CategoryParents then indexes the sorted positions by code. That order matters: the
 * index keeps positions and a pointer into the array, so the array must not move or be reordered
 * afterwards. Writing starts after the last allocation has succeeded, so running out of memory
 * never leaves a partial list of categories.
 */
#include "catalog/sections/category_writer.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <numeric>

#include "catalog/record/record.h"
#include "catalog/sections/section_records.h"
#include "catalog/sections/section_texts.h"
#include "frame/host_api.h"
#include "text/escape.h"
#include "text/format.h"
#include "text/utf_text_writer.h"

namespace shoplink::catalog {
namespace {

constexpr int kCategoryIndex = 19;
constexpr int kUnitsDictionary = 117;
constexpr std::size_t kRecordSize = CategoryRecord::kSize;

// The working array in host memory, freed on every path out of the writer.
class CategoryArray {
 public:
  CategoryArray() = default;
  CategoryArray(const CategoryArray&) = delete;
  CategoryArray& operator=(const CategoryArray&) = delete;
  ~CategoryArray() { host::MemFree(records_); }

  bool Allocate(int capacity) {
    // On failure capacity_ stays 0, in step with the null pointer.
    records_ = static_cast<unsigned char*>(host::MemAlloc(static_cast<host::u32>(capacity), kRecordSize));
    capacity_ = records_ != nullptr ? capacity : 0;
    return records_ != nullptr;
  }

  // Makes room for one more record; false (the array kept as it was) when
  // the host has no memory for the enlargement.
  bool MakeRoom() {
    if (count_ < capacity_) return true;
    // A full array of 500 records grows to 600. The block may move, so pointers taken earlier from
    // At() or records() must not be used after this call.
    const int capacity = capacity_ + kCategoryGrowth;
    // The result is held apart from records_ first: on null the old block is still owned here and
    // the destructor has to release it.
    void* grown = host::MemRealloc(records_, static_cast<host::u32>(capacity) * kRecordSize);
    if (grown == nullptr) return false;
    records_ = static_cast<unsigned char*>(grown);
    capacity_ = capacity;
    return true;
  }

  // Checks no bounds: MakeRoom must have returned true since the last Append.
  void Append(const unsigned char* record) { std::memcpy(At(count_++), record, kRecordSize); }

  unsigned char* At(int position) { return records_ + kRecordSize * static_cast<std::size_t>(position); }
  unsigned char* records() { return records_; }
  int count() const { return count_; }

 private:
  unsigned char* records_ = nullptr;
  int capacity_ = 0;
  int count_ = 0;
};

using Code = std::array<std::int16_t, CategoryRecord::kCodeParts>;

// The array type brings equality and a part-by-part order, part 0 first. The sort in Index and the
// search in ParentOf must both use this same order.
Code CodeOf(const unsigned char* record) {
  const CategoryRecord category{record};
  Code code;
  for (int part = 0; part < CategoryRecord::kCodeParts; ++part) code[part] = category.code(part);
  return code;
}

// The section is left out: the document lost it.
void ReportOutOfMemory(host::HostFile* document) {
  host::ShowMessage(section_texts::kCategoriesOutOfMemory.c_str());
  text::MarkPieceLost(document);
}

}  // namespace

int CategoryLevel(const unsigned char* record) {
  const CategoryRecord category{record};
  if (category.code(1) == 0) return 0;
  if (category.code(2) == 0) return 1;
  if (category.code(3) == 0) return 2;
  if (category.code(4) == 0) return 3;
  return 0;
}

int CompareCategoryEntries(const void* a, const void* b) {
  // Levels run from 0 to 3, so the subtraction cannot overflow.
  const int by_level =
      CategoryLevel(static_cast<const unsigned char*>(a)) - CategoryLevel(static_cast<const unsigned char*>(b));
  if (by_level != 0) return by_level;
  return host::CompareCategories(a, b);
}

CategoryParents::~CategoryParents() { host::MemFree(by_code_); }

bool CategoryParents::Index(const unsigned char* records, int count) {
  // The records are referenced, not copied: they must stay in place and in this order for as long
  // as ParentOf is called.
  records_ = records;
  count_ = count;
  if (count == 0) return true;
  by_code_ = static_cast<int*>(host::MemAlloc(static_cast<host::u32>(count), sizeof(int)));
  if (by_code_ == nullptr) return false;
  // Positions are sorted instead of the records, because the records already stand in output
  // order.
  std::iota(by_code_, by_code_ + count, 0);
  std::sort(by_code_, by_code_ + count, [records](int a, int b) {
    const Code code_a = CodeOf(records + kRecordSize * static_cast<std::size_t>(a));
    const Code code_b = CodeOf(records + kRecordSize * static_cast<std::size_t>(b));
    // std::sort does not keep equal elements in order, so the position breaks ties explicitly.
    return code_a != code_b ? code_a < code_b : a < b;
  });
  return true;
}

std::int16_t CategoryParents::ParentOf(int position) const {
  Code parent = CodeOf(records_ + kRecordSize * static_cast<std::size_t>(position));
  if (parent[1] == 0) return 0;
  int cleared = CategoryRecord::kCodeParts - 1;
  // Finds the deepest part in use. Code 1,3,2,0,0 has its first zero at part 3, so part 2 is
  // cleared and the parent code is 1,3,0,0,0. For 1,3,0,0,0 part 1 is cleared, giving 1,0,0,0,0.
  for (int part = 2; part < CategoryRecord::kCodeParts; ++part) {
    if (parent[part] == 0) {
      cleared = part - 1;
      break;
    }
  }
  parent[cleared] = 0;
  // Equal codes are ordered by position: the first one found is the first
  // of the array.
  const int* found = std::lower_bound(by_code_, by_code_ + count_, parent, [this](int candidate, const Code& code) {
    return CodeOf(records_ + kRecordSize * static_cast<std::size_t>(candidate)) < code;
  });
  // lower_bound stops at the first code not less than the wanted one, which may be a different
  // code or the end; hence this test and the equality test below.
  if (found == by_code_ + count_) return 0;
  const CategoryRecord candidate{records_ + kRecordSize * static_cast<std::size_t>(*found)};
  return CodeOf(candidate.bytes) == parent ? candidate.id() : 0;
}

void WriteCategories(host::HostFile* document) {
  host::TableDescriptor* table = PrepareHostTable(kCategoryTable);
  if (table == nullptr) return;

  // Declared before the scan: on the way out the cursor is closed first,
  // then the array released.
  CategoryArray array;
  TableScan scan;
  host::InitDictionaryIndexKey(kCategoryIndex, scan.key_buffer(), "MMM", ".UNR", kUnitsDictionary);
  const bool started = scan.OpenPrepared(kCategoryIndex, nullptr);

  if (!array.Allocate(kCategoryInitialCapacity)) {
    ReportOutOfMemory(document);
    return;
  }
  // When the scan did not start, the array stays empty and the remaining steps run over zero
  // records without a message.
  if (started) {
    while (scan.Next()) {
      const unsigned char* record = host::RecordBufferOf(table);
      if (CategoryRecord{record}.code(0) == 0) continue;
      if (!array.MakeRoom()) {
        ReportOutOfMemory(document);
        return;
      }
      array.Append(record);
    }
  }
  // The cursor is no longer needed once the records are copied, so it is closed before the sorting
  // and writing.
  scan.End();

  std::int16_t next_id = kFirstGeneratedCategoryId;
  // Must precede the sort, which would change the reading order the ids follow, and the writing,
  // where children name their parent by this id. The first record without an id gets 4000, the
  // second 4001.
  for (int i = 0; i < array.count(); ++i) {
    if (CategoryRecord{array.At(i)}.id() == 0) CategoryRecord::SetId(array.At(i), next_id++);
  }

  std::qsort(array.records(), static_cast<std::size_t>(array.count()), kRecordSize, CompareCategoryEntries);
  CategoryParents parents;
  if (!parents.Index(array.records(), array.count())) {
    ReportOutOfMemory(document);
    return;
  }

  for (int i = 0; i < array.count(); ++i) {
    const CategoryRecord category{array.At(i)};
    const auto name = category.name();
    text::_fprintfUTF<"<Kategoria id=\"%d\" nazwa=\"%s\" nadrzedna=\"%d\" poziom=\"%d\"">(
        document, category.id(), text::EscapeAttribute(name.c_str()), parents.ParentOf(i), CategoryLevel(array.At(i)));
    char slug[256];
    text::_fprintfUTF<" slug=\"%s\"">(document, text::CategorySlug(category.id(), slug));
    text::_fprintfUTF<"/>\n">(document);
  }
}

}  // namespace shoplink::catalog
