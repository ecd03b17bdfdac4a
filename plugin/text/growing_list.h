// Growing lists: a contiguous array in host memory, its capacity and the count
// of elements in use, all three zero for an empty list. The capacity grows by
// 1000 elements at a time, or by half once it holds more than 2000, so that
// a host whose MemRealloc moves the block copies each element a few times
// rather than once per thousand added. When the host has no more memory the
// user is told and the host's FatalError ends the work.
//
// A list may also keep an index of its elements' key texts (so that a look-up
// by key does not compare with every element) and a pool of texts that its
// elements refer to by offset (so that an element is as large as its fixed
// fields, not as its longest possible text). Both live in host memory too and
// are released with the list.
//
// An export run owns its lists: it makes them empty, lends them to the
// writers and releases them once at its end with ReleaseList.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace shoplink::text {

inline constexpr std::int32_t kListGrowth = 1000;

// Open addressing over element positions: a slot holds position + 1 in its
// low half and its key's hash in its high half, or 0 when free, so that a
// probe compares keys only where the hashes agree and the index grows
// without hashing again. Never more than half full.
struct ListIndex {
  std::uint64_t* slots = nullptr;
  std::uint32_t size = 0;  // a power of two, or 0 before the first key
  std::uint32_t used = 0;
};

// Texts one after another, each terminated; an element keeps its offset.
struct TextPool {
  char* bytes = nullptr;
  std::uint32_t capacity = 0;
  std::uint32_t used = 0;
};

template <typename Element>
struct GrowingList {
  Element* items = nullptr;
  std::int32_t capacity = 0;
  std::int32_t count = 0;
  ListIndex index;
  TextPool texts;
};

namespace detail {
// Makes room for one more element of `element_size` bytes: when the count
// has reached the capacity, the capacity grows by kListGrowth or by half,
// whichever is more, and the array is reallocated. False when the host had no memory: then the message has
// been shown and FatalError called, and the list is as it was (the array is
// kept, so ReleaseList still frees it).
bool MakeRoom(void** items, std::int32_t* capacity, std::int32_t count, std::size_t element_size);
void Release(void** items, std::int32_t* capacity, std::int32_t* count);
void ReleaseIndex(ListIndex* index);
void ReleaseTexts(TextPool* pool);
std::uint32_t HashKey(const char* key);
// A zero-filled table of `size` slots; null (message shown, FatalError
// called) when the host has no memory.
std::uint64_t* NewSlots(std::uint32_t size);
void FreeSlots(std::uint64_t* slots);
inline std::uint32_t PositionOf(std::uint64_t slot) { return static_cast<std::uint32_t>(slot) - 1; }
inline std::uint32_t HashOf(std::uint64_t slot) { return static_cast<std::uint32_t>(slot >> 32); }
inline std::uint64_t SlotOf(std::uint32_t hash, std::uint32_t position) {
  return static_cast<std::uint64_t>(hash) << 32 | (position + 1);
}
// The slot where `key` (of hash `hash`) is or would go.
template <typename KeyAt>
std::uint32_t Probe(const ListIndex& index, const char* key, std::uint32_t hash, KeyAt key_at) {
  const std::uint32_t mask = index.size - 1;
  std::uint32_t slot = hash & mask;
  for (;; slot = (slot + 1) & mask) {
    const std::uint64_t held = index.slots[slot];
    if (held == 0 || (HashOf(held) == hash && std::strcmp(key_at(PositionOf(held)), key) == 0)) return slot;
  }
}
// The free slot where a key of hash `hash`, known not to be held, goes.
inline std::uint32_t FreeSlot(const ListIndex& index, std::uint32_t hash) {
  const std::uint32_t mask = index.size - 1;
  std::uint32_t slot = hash & mask;
  while (index.slots[slot] != 0) slot = (slot + 1) & mask;
  return slot;
}
}  // namespace detail

// Makes room for one more element; see detail::MakeRoom.
template <typename Element>
bool MakeRoom(GrowingList<Element>* list) {
  void* items = list->items;
  bool ok = detail::MakeRoom(&items, &list->capacity, list->count, sizeof(Element));
  list->items = static_cast<Element*>(items);
  return ok;
}

// Frees the array, the index and the texts (those there are) and makes the
// list empty.
template <typename Element>
void ReleaseList(GrowingList<Element>* list) {
  void* items = list->items;
  detail::Release(&items, &list->capacity, &list->count);
  list->items = nullptr;
  detail::ReleaseIndex(&list->index);
  detail::ReleaseTexts(&list->texts);
}

// The position of the indexed element whose key (key_of(element), a
// terminated text) equals `key` byte for byte, or -1.
template <typename Element, typename KeyOf>
std::int32_t FindByKey(const GrowingList<Element>& list, const char* key, KeyOf key_of) {
  if (list.index.size == 0) return -1;
  auto key_at = [&](std::uint32_t position) { return key_of(list.items[position]); };
  const std::uint64_t held = list.index.slots[detail::Probe(list.index, key, detail::HashKey(key), key_at)];
  return held == 0 ? -1 : static_cast<std::int32_t>(detail::PositionOf(held));
}

// Enters the element at `position` into the index under key_of(element); its
// key must not be indexed yet. The index doubles when it would be more than
// half full. False when the host had no memory (message shown, FatalError
// called); the index is then as it was.
template <typename Element, typename KeyOf>
bool IndexElement(GrowingList<Element>* list, std::int32_t position, KeyOf key_of) {
  ListIndex& index = list->index;
  if ((index.used + 1) * 2 > index.size) {
    ListIndex grown;
    grown.size = index.size == 0 ? 1024 : index.size * 2;
    grown.slots = detail::NewSlots(grown.size);
    if (grown.slots == nullptr) return false;
    for (std::uint32_t slot = 0; slot < index.size; ++slot) {
      const std::uint64_t held = index.slots[slot];
      if (held != 0) grown.slots[detail::FreeSlot(grown, detail::HashOf(held))] = held;
    }
    grown.used = index.used;
    detail::FreeSlots(index.slots);
    index = grown;
  }
  const std::uint32_t hash = detail::HashKey(key_of(list->items[position]));
  index.slots[detail::FreeSlot(index, hash)] = detail::SlotOf(hash, static_cast<std::uint32_t>(position));
  ++index.used;
  return true;
}

// Keeps at most `limit` bytes of `text` (null: the empty text) in the list's
// texts and puts its offset in `offset`. The pool doubles when full. False
// when the host had no memory (message shown, FatalError called).
bool KeepText(TextPool* pool, const char* text, std::size_t limit, std::uint32_t* offset);

// The text kept at `offset`.
inline const char* KeptText(const TextPool& pool, std::uint32_t offset) { return pool.bytes + offset; }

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
