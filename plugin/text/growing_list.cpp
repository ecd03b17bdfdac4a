#include "text/growing_list.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "frame/host_api.h"
#include "text/text_messages.h"

namespace shoplink::text {
namespace {

constexpr std::int32_t kOutOfMemoryCode = 1472;

// The result is a constant false, so a caller can report and fail in one return statement;
// NewSlots ignores it and returns null.
bool OutOfMemory() {
  host::ShowMessage(messages::kListOutOfMemory.c_str());
  host::FatalError(kOutOfMemoryCode);
  return false;
}

}  // namespace

namespace detail {

bool MakeRoom(void** items, std::int32_t* capacity, std::int32_t count, std::size_t element_size) {
  if (count < *capacity && *items != nullptr) return true;
  const std::int64_t grown = static_cast<std::int64_t>(*capacity) + std::max(kListGrowth, *capacity / 2);
  const std::uint64_t bytes = static_cast<std::uint64_t>(grown) * element_size;
  // A size the host's 32-bit allocator cannot take is a failed allocation.
  if (bytes > std::numeric_limits<std::uint32_t>::max()) return OutOfMemory();
  // The old block stays valid when the host refuses, so the list keeps it.
  void* block = host::MemRealloc(*items, static_cast<std::uint32_t>(bytes));
  if (block == nullptr) return OutOfMemory();
  *items = block;
  *capacity = static_cast<std::int32_t>(grown);
  return true;
}

void Release(void** items, std::int32_t* capacity, std::int32_t* count) {
  if (*items != nullptr) host::MemFree(*items);
  *items = nullptr;
  *capacity = 0;
  *count = 0;
}

// The reset also sets the size to 0, which makes FindByKey answer -1 without touching the freed
// slots.
void ReleaseIndex(ListIndex* index) {
  FreeSlots(index->slots);
  *index = ListIndex{};
}

void ReleaseTexts(TextPool* pool) {
  if (pool->bytes != nullptr) host::MemFree(pool->bytes);
  *pool = TextPool{};
}

// FNV-1a: keys are short texts.
std::uint32_t HashKey(const char* key) {
  std::uint32_t hash = 2166136261u;
  // Bytes are read as unsigned, so a Polish letter above 0x7F hashes alike whether or not char is
  // signed.
  for (const unsigned char* byte = reinterpret_cast<const unsigned char*>(key); *byte != 0; ++byte) {
    hash = (hash ^ *byte) * 16777619u;
  }
  return hash;
}

std::uint64_t* NewSlots(std::uint32_t size) {
  if (size > std::numeric_limits<std::uint32_t>::max() / sizeof(std::uint64_t)) {
    OutOfMemory();
    return nullptr;
  }
  void* slots = host::MemAlloc(size, sizeof(std::uint64_t));
  if (slots == nullptr) OutOfMemory();
  return static_cast<std::uint64_t*>(slots);
}

void FreeSlots(std::uint64_t* slots) {
  if (slots != nullptr) host::MemFree(slots);
}

}  // namespace detail

bool KeepText(TextPool* pool, const char* text, std::size_t limit, std::uint32_t* offset) {
  if (text == nullptr) text = "";
  const std::size_t length = strnlen(text, limit);
  const std::uint64_t needed = static_cast<std::uint64_t>(pool->used) + length + 1;
  // With 65530 bytes used, a text of 10 needs 65541 with its NUL, so a pool of 65536 doubles to
  // 131072.
  if (needed > pool->capacity) {
    std::uint64_t grown = pool->capacity == 0 ? 65536 : static_cast<std::uint64_t>(pool->capacity) * 2;
    while (grown < needed) grown *= 2;
    // Doubling 2147483648 gives one more than 32 bits hold; the cut to the maximum keeps that last
    // step usable.
    if (grown > std::numeric_limits<std::uint32_t>::max()) grown = std::numeric_limits<std::uint32_t>::max();
    if (grown < needed) return OutOfMemory();
    void* block = host::MemRealloc(pool->bytes, static_cast<std::uint32_t>(grown));
    if (block == nullptr) return OutOfMemory();
    pool->bytes = static_cast<char*>(block);
    pool->capacity = static_cast<std::uint32_t>(grown);
  }
  std::memcpy(pool->bytes + pool->used, text, length);
  pool->bytes[pool->used + length] = '\0';
  *offset = pool->used;
  pool->used += static_cast<std::uint32_t>(length + 1);
  return true;
}

bool AddImageUpload(ImageUploadList* list, const char* local_path, const char* remote_name) {
  const std::size_t path_length = std::strlen(local_path);
  const std::size_t name_length = std::strlen(remote_name);
  if (path_length >= sizeof(ImageUploadRecord::local_path) || name_length >= sizeof(ImageUploadRecord::remote_name)) {
    return false;
  }
  if (!MakeRoom(list)) return false;
  auto path_of = [](const ImageUploadRecord& record) { return record.local_path; };
  if (FindByKey(*list, local_path, path_of) >= 0) return false;
  ImageUploadRecord& record = list->items[list->count];
  std::memcpy(record.local_path, local_path, path_length + 1);
  std::memcpy(record.remote_name, remote_name, name_length + 1);
  // IndexElement reads the key back from the array, so the record must be written first. If it
  // fails, the count has not moved and the record stays outside the list.
  if (!IndexElement(list, list->count, path_of)) return false;
  ++list->count;
  return true;
}

bool AddDescribedProduct(DescribedProductSet* set, const char* key) {
  const std::size_t length = std::strlen(key);
  if (length >= sizeof(DescribedProductKey::text)) return true;
  // Room is made before the look-up, so even a key already held can make the array grow.
  if (!MakeRoom(set)) return false;
  auto text_of = [](const DescribedProductKey& element) { return element.text; };
  if (FindByKey(*set, key, text_of) >= 0) return false;
  std::memcpy(set->items[set->count].text, key, length + 1);
  if (!IndexElement(set, set->count, text_of)) return false;
  ++set->count;
  return true;
}

}  // namespace shoplink::text
