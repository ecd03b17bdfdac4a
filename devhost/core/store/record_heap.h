// Room for a large store's records before they are packed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace devhost::store {

// Prepares the process heap for about `bytes` of small blocks to come: the
// room is taken at once and marked for large pages, so that packing a large
// store's records does not fault in its memory one small page at a time.
// When it goes out of scope, the part of the room the records did not reach
// is marked for small pages again: what the process takes afterwards (the
// scans, whatever the plug-in asks of the heap) is then faulted in page by
// page where it is written, instead of a whole fresh 2 MB page at its first
// byte, which where memory is fresh costs milliseconds. Does nothing for
// small amounts, or where the C library or the system offers no such thing.
// What is allocated, and its contents, stay the same.
class RecordHeapRoom {
 public:
  explicit RecordHeapRoom(std::size_t bytes);
  ~RecordHeapRoom();
  RecordHeapRoom(const RecordHeapRoom&) = delete;
  RecordHeapRoom& operator=(const RecordHeapRoom&) = delete;

 private:
  std::vector<std::pair<std::uintptr_t, std::uintptr_t>> marked_;  // [start, end) marked for large pages
};

}  // namespace devhost::store
