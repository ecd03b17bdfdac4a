// The category tree of the catalogue: one Kategoria element per category of
// host table 96, top levels first.
#pragma once

#include <cstdint>

#include "frame/host_types.h"

namespace shoplink::catalog {

// The working array: room for this many records at first, enlarged by
// kCategoryGrowth records whenever it is full.
inline constexpr int kCategoryInitialCapacity = 500;
inline constexpr int kCategoryGrowth = 100;
// Categories read without an id get ids from this one up, in reading order.
inline constexpr std::int16_t kFirstGeneratedCategoryId = 4000;

// Reads every category (records whose top-level code part is 0 are not
// categories) into the working array, gives the id-less ones their ids,
// sorts the array with CompareCategoryEntries and writes one element per
// record with its parent and level. When the array cannot be had or
// enlarged, or the parents cannot be indexed (CategoryParents), the user is
// told, no category is written and the document is marked as having lost a
// piece (text::MarkPieceLost). Without the host's category table nothing is
// written. The caller writes the section's tags.
void WriteCategories(host::HostFile* document);

// The level of a category record: 0 when code part 1 is 0, 1 when part 2 is
// 0, 2 when part 3 is 0, 3 when part 4 is 0, and 0 when all four are set.
int CategoryLevel(const unsigned char* record);

// qsort order of the working array: by level, then in the host's own order
// of the two records (CompareCategories).
int CompareCategoryEntries(const void* a, const void* b);

// The parents of the records of a sorted working array. The array's
// positions are ordered by code (then position) in a host block, so that
// finding a parent is a binary search rather than a pass over every
// category.
class CategoryParents {
 public:
  CategoryParents() = default;
  CategoryParents(const CategoryParents&) = delete;
  CategoryParents& operator=(const CategoryParents&) = delete;
  ~CategoryParents();

  // Orders the `count` records; false when the host has no memory for it.
  bool Index(const unsigned char* records, int count);

  // The id of the parent of the record at `position`, or 0 for a top-level
  // category or one whose parent is not there. The parent's code is the
  // record's code with the part before its first zero part (of parts 2 to
  // 4) set to 0, or with part 4 set to 0 when none is zero; the first record
  // of the array with that code is the parent.
  std::int16_t ParentOf(int position) const;

 private:
  const unsigned char* records_ = nullptr;
  int* by_code_ = nullptr;
  int count_ = 0;
};

}  // namespace shoplink::catalog
