// BlankMarkup cleans a host record's text in place: it never writes past the
// text's NUL, never makes it longer, and leaves no markup character or line
// end behind.
#include <cstring>

#include "fuzz_support.h"
#include "text/escape.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<char> input = shoplink::fuzz::HostText(data, size);
  std::size_t before = std::strlen(input.data());
  // Exactly the text and its NUL: AddressSanitizer sees any write past it.
  std::vector<char> record(input.begin(), input.end());
  char* cleaned = shoplink::text::BlankMarkup(record.data());
  if (cleaned != record.data()) std::abort();
  std::size_t after = std::strlen(cleaned);
  if (after > before) std::abort();
  for (std::size_t i = 0; i < after; ++i) {
    if (std::strchr("<&>\"'\\\r\n", cleaned[i]) != nullptr) std::abort();
  }
  return 0;
}
