// Growing lists: a contiguous array in host memory, its capacity and the count
// of elements in use, all three zero for an empty list. The capacity grows by
// 1000 elements at a time (MemRealloc). When the host has no more memory the
// user is told and the host's FatalError ends the work.
//
// An export run owns its lists: it makes them empty, lends them to the
// writers and releases them once at its end with ReleaseList.
#pragma once

#include <cstddef>
#include <cstdint>

namespace shoplink::text {

inline constexpr std::int32_t kListGrowth = 1000;

template <typename Element>
struct GrowingList {
  Element* items = nullptr;
  std::int32_t capacity = 0;
  std::int32_t count = 0;
};

namespace detail {
// Makes room for one more element of `element_size` bytes: when the count
// has reached the capacity, the capacity grows by kListGrowth and the array
// is reallocated. False when the host had no memory: then the message has
// been shown and FatalError called, and the list is as it was (the array is
// kept, so ReleaseList still frees it).
bool MakeRoom(void** items, std::int32_t* capacity, std::int32_t count, std::size_t element_size);
void Release(void** items, std::int32_t* capacity, std::int32_t* count);
}  // namespace detail

// Makes room for one more element; see detail::MakeRoom.
template <typename Element>
bool MakeRoom(GrowingList<Element>* list) {
  void* items = list->items;
  bool ok = detail::MakeRoom(&items, &list->capacity, list->count, sizeof(Element));
  list->items = static_cast<Element*>(items);
  return ok;
}

// Frees the array (when there is one) and makes the list empty.
template <typename Element>
void ReleaseList(GrowingList<Element>* list) {
  void* items = list->items;
  detail::Release(&items, &list->capacity, &list->count);
  list->items = nullptr;
}

// An image to upload: its full local path and its name on the server,
// relative to the remote image directory.
struct ImageUploadRecord {
  char local_path[320];
  char remote_name[260];
};
static_assert(sizeof(ImageUploadRecord) == 580);
static_assert(offsetof(ImageUploadRecord, remote_name) == 320);

using ImageUploadList = GrowingList<ImageUploadRecord>;

// The key of a product whose description was already read in this run.
struct DescribedProductKey {
  char text[20];
};
static_assert(sizeof(DescribedProductKey) == 20);

using DescribedProductSet = GrowingList<DescribedProductKey>;

// Adds an image unless its local path is listed already (compared byte for
// byte; the first remote name stays). A local path of 320 bytes or more, or a
// remote name of 260 or more, does not fit its field and is refused. Returns
// true when the image was added.
bool AddImageUpload(ImageUploadList* list, const char* local_path, const char* remote_name);

// True when `key` was added; false when it was in the set already. A key of
// 20 bytes or more cannot be remembered: it is not added and true is
// returned, so its description is read again rather than lost. False too
// when the set could not grow (the host then ends the work).
bool AddDescribedProduct(DescribedProductSet* set, const char* key);

}  // namespace shoplink::text
