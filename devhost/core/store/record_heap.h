// Room for a large store's records before they are packed.
#pragma once

#include <cstddef>

namespace devhost::store {

// Prepares the process heap for about `bytes` of small blocks to come: the
// room is taken at once and marked for large pages, so that packing a large
// store's records does not fault in its memory one small page at a time.
// Does nothing for small amounts, or where the C library or the system offers
// no such thing. What is allocated, and its contents, stay the same.
void PrepareRecordHeap(std::size_t bytes);

}  // namespace devhost::store
