// The address split: every part stays within its size and is NUL-terminated,
// and the parts are pieces of the address, never bytes from elsewhere.
#include <cstring>
#include <string_view>

#include "catalog/sections/address_split.h"
#include "fuzz_support.h"

namespace {

namespace catalog = shoplink::catalog;

template <std::size_t N>
std::string_view Part(const char (&part)[N]) {
  std::size_t length = strnlen(part, N);
  if (length == N) std::abort();  // no NUL
  return {part, length};
}

void CheckPiece(std::string_view part, std::string_view address) {
  if (!part.empty() && address.find(part) == std::string_view::npos) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<char> input = shoplink::fuzz::HostText(data, size);
  std::string_view address(input.data());
  catalog::AddressParts plain;
  catalog::SplitAddress(input.data(), &plain);
  catalog::AddressParts numbered;
  catalog::SplitHouseNumber(input.data(), &numbered);
  for (const catalog::AddressParts* parts : {&plain, &numbered}) {
    CheckPiece(Part(parts->street), address);
    CheckPiece(Part(parts->house_number), address);
    CheckPiece(Part(parts->postal_code), address);
    CheckPiece(Part(parts->city), address);
  }
  if (!Part(plain.house_number).empty()) std::abort();
  if (Part(plain.postal_code) != Part(numbered.postal_code) || Part(plain.city) != Part(numbered.city)) std::abort();
  return 0;
}
