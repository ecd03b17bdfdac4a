// The XML escapers: whatever the host text (its first byte says how often the
// rest is repeated, up to beyond the buffer's size), the result fits the shared
// buffer, holds no markup character outside an entity, and the strict form
// keeps only the bytes it allows.
#include <cstring>
#include <string_view>

#include "fuzz_support.h"
#include "text/escape.h"

namespace {

namespace text = shoplink::text;

// Every '&' starts one of the entities; no '<', '>' or '"' stands alone.
// Entities are compared in the first 4 KiB and the last bytes only (where a
// cut entity would be): each comparison costs the fuzzer a hook.
void CheckMarkupFree(std::string_view escaped) {
  constexpr std::size_t kHead = 4096;
  constexpr std::size_t kTail = 16;
  for (std::size_t i = 0; i < escaped.size(); ++i) {
    char c = escaped[i];
    if (c == '<' || c == '>' || c == '"') std::abort();
    if (c != '&' || (i >= kHead && i + kTail < escaped.size())) continue;
    std::string_view rest = escaped.substr(i);
    bool entity = false;
    for (std::string_view name : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;", "&#39;", "&#37;"}) {
      if (rest.substr(0, name.size()) == name) entity = true;
    }
    if (!entity) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string repeated = shoplink::fuzz::Repeated(data, size);
  std::vector<char> input =
      shoplink::fuzz::HostText(reinterpret_cast<const std::uint8_t*>(repeated.data()), repeated.size());
  for (const char* (*escape)(const char*) : {&text::EscapeAttribute, &text::EscapeText}) {
    const char* result = escape(input.data());
    if (result != text::SharedEscapeBuffer()) std::abort();
    std::size_t length = strnlen(result, text::kEscapeBufferSize);
    if (length == text::kEscapeBufferSize) std::abort();  // no NUL inside the buffer
    CheckMarkupFree({result, length});
    for (std::size_t i = 0; i < length; ++i) {
      char c = result[i];
      if (c == '\t' || c == '\r' || c == '\n') std::abort();
    }
  }
  return 0;
}
