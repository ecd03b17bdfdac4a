#include "text/growing_list.h"

#include <cstring>
#include <limits>

#include "frame/host_api.h"
#include "text/text_messages.h"

namespace shoplink::text {
namespace {

constexpr std::int32_t kOutOfMemoryCode = 1472;

bool OutOfMemory() {
  host::ShowMessage(messages::kListOutOfMemory.c_str());
  host::FatalError(kOutOfMemoryCode);
  return false;
}

}  // namespace

namespace detail {

bool MakeRoom(void** items, std::int32_t* capacity, std::int32_t count, std::size_t element_size) {
  if (count < *capacity && *items != nullptr) return true;
  const std::int64_t grown = static_cast<std::int64_t>(*capacity) + kListGrowth;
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

}  // namespace detail

bool AddImageUpload(ImageUploadList* list, const char* local_path, const char* remote_name) {
  const std::size_t path_length = std::strlen(local_path);
  const std::size_t name_length = std::strlen(remote_name);
  if (path_length >= sizeof(ImageUploadRecord::local_path) || name_length >= sizeof(ImageUploadRecord::remote_name)) {
    return false;
  }
  if (!MakeRoom(list)) return false;
  for (std::int32_t i = 0; i < list->count; ++i) {
    if (std::strcmp(list->items[i].local_path, local_path) == 0) return false;
  }
  ImageUploadRecord& record = list->items[list->count];
  std::memcpy(record.local_path, local_path, path_length + 1);
  std::memcpy(record.remote_name, remote_name, name_length + 1);
  ++list->count;
  return true;
}

bool AddDescribedProduct(DescribedProductSet* set, const char* key) {
  const std::size_t length = std::strlen(key);
  if (length >= sizeof(DescribedProductKey::text)) return true;
  if (!MakeRoom(set)) return false;
  for (std::int32_t i = 0; i < set->count; ++i) {
    if (std::strcmp(set->items[i].text, key) == 0) return false;
  }
  std::memcpy(set->items[set->count].text, key, length + 1);
  ++set->count;
  return true;
}

}  // namespace shoplink::text
