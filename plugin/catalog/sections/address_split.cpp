#include "catalog/sections/address_split.h"

#include <algorithm>
#include <cstring>

#include "frame/host_api.h"

namespace shoplink::catalog {
namespace {

// The C locale's character tests: bytes from 0x80 up are neither digits nor
// letters.
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsSeparator(char c) { return c == ',' || c == ';' || c == ':'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Two digits, a hyphen, three digits, then anything but a digit (the NUL
// included).
bool PostalCodeAt(const char* text, std::size_t length, std::size_t i) {
  if (i + 6 > length) return false;
  return IsDigit(text[i]) && IsDigit(text[i + 1]) && text[i + 2] == '-' && IsDigit(text[i + 3]) &&
         IsDigit(text[i + 4]) && IsDigit(text[i + 5]) && !IsDigit(text[i + 6]);
}

bool StreetMarkerAt(const char* text, std::size_t length, std::size_t i) {
  if (i + 3 > length) return false;
  const char a = Lower(text[i]), b = Lower(text[i + 1]), c = text[i + 2];
  return c == '.' && ((a == 'u' && b == 'l') || (a == 'o' && b == 's'));
}

// Copies at most `count` characters from `from` (a position inside the text)
// into `out`, which holds kAddressWorkLength characters.
void Take(const char* text, std::size_t length, long from, long count, char* out, std::size_t capacity) {
  out[0] = '\0';
  if (from < 0 || static_cast<std::size_t>(from) >= length || count <= 0) return;
  std::size_t n = std::min(static_cast<std::size_t>(count), length - static_cast<std::size_t>(from));
  n = std::min(n, capacity - 1);
  std::memcpy(out, text + from, n);
  out[n] = '\0';
}

bool BelongsToHouseNumber(const char* street, std::size_t k) {
  const char c = street[k];
  return IsDigit(c) || c == '-' || c == '/' || (IsAlpha(c) && k > 0 && IsDigit(street[k - 1]));
}

}  // namespace

void SplitAddress(const char* address, AddressParts* parts) {
  parts->street[0] = parts->postal_code[0] = parts->city[0] = '\0';
  char work[kAddressWorkLength + 1] = {};
  host::CopyText(work, address, static_cast<host::i32>(kAddressWorkLength));
  work[kAddressWorkLength] = '\0';
  const std::size_t length = std::strlen(work);
  if (length == 0) return;

  long a = -1, b = -1, c = -1;  // street, city, postal code; -1: not found
  for (std::size_t i = 0; i < length; ++i) {
    if (PostalCodeAt(work, length, i)) {
      c = static_cast<long>(i);
      b = c + 7;
    }
    if (StreetMarkerAt(work, length, i)) a = static_cast<long>(i);
  }
  const long end = static_cast<long>(length);
  if (b > end) b = -1;  // the code ends the address
  if (a == -1 && c != -1) a = (c == 0) ? 25 : 0;

  if (c < b && b < a) {  // code, city, street
    Take(work, length, c, static_cast<long>(kPostalCodeLength), parts->postal_code, sizeof parts->postal_code);
    Take(work, length, b, a - b, parts->city, sizeof parts->city);
    Take(work, length, a, end - a, parts->street, sizeof parts->street);
  } else if (a < c && c < b) {  // street, code, city
    Take(work, length, c, static_cast<long>(kPostalCodeLength), parts->postal_code, sizeof parts->postal_code);
    Take(work, length, b, end - b, parts->city, sizeof parts->city);
    Take(work, length, a, c - a, parts->street, sizeof parts->street);
  } else if (a == -1 && b == -1 && c == -1) {  // neither code nor marker
    std::memcpy(parts->city, work, length + 1);
  }
  host::TrimBlanks(parts->city);
  host::TrimBlanks(parts->postal_code);
  host::TrimBlanks(parts->street);
}

void SplitHouseNumber(const char* address, AddressParts* parts) {
  SplitAddress(address, parts);
  parts->house_number[0] = '\0';
  char* street = parts->street;
  const std::size_t length = std::strlen(street);
  if (length < 2) return;

  std::size_t k = length - 1;
  while (k >= 1 && BelongsToHouseNumber(street, k)) --k;
  if (k == 0) return;  // every character down to the second one belongs

  if (k == length - 1) {  // no number at all
    if (IsSeparator(street[k])) street[k] = '\0';
    return;
  }
  const std::size_t tail = length - 1 - k;
  if (tail > kHouseNumberLength) return;
  std::memcpy(parts->house_number, street + k + 1, tail + 1);
  if (IsBlank(street[k]) || IsSeparator(street[k])) {
    street[k] = '\0';
  } else {
    street[k + 1] = '\0';
  }
}

}  // namespace shoplink::catalog
