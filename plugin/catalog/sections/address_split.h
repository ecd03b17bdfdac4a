// Taking a customer's one-line address apart into street, house number,
// postal code and city, for the shop's separate address fields. The whole
// line is always sent as well, so an address that fits no arrangement below
// loses nothing: its parts just stay empty.
//
// Recognised arrangements (positions found in the line):
//   code, city, street   "00-950 Warszawa ul. Długa 12a/3"; without a street
//                        marker the street starts at column 25 (the code and
//                        the city fill the first 25 columns)
//   street, code, city   "ul. Długa 12, 00-950 Warszawa" ("Długa 12, 00-950
//                        Warszawa" too: without a marker the street starts
//                        at the beginning)
//   city alone           "Warszawa": neither a code nor a marker
// A postal code is two digits, a hyphen and three digits not followed by a
// digit (the last one in the line counts); a street marker is "ul." or
// "os." in any letter case (the last one counts). Any other arrangement (a
// marker without a code, a marker between the code and the city, a code
// that ends the line) leaves all parts empty.
//
// House number: the tail of the street made of digits, hyphens, slashes and
// letters that directly follow a digit ("12a", "7/3", "4-6"). The street's
// first character is never taken. Where the number's tail stops:
//   - on a blank or a separator (comma, semicolon, colon): that character
//     goes, the rest is the street;
//   - on any other character ("Długa12"): it stays with the street, which
//     keeps its full name.
// When the street's last character does not belong to a number (a street
// without number), no number is split off; the last character stays unless
// it is a separator, so "ul. Długa 12 m 4," gives the street
// "ul. Długa 12 m 4" and no number. A number tail longer than the 15
// characters of its part is not split off: the street stays whole.
#pragma once

#include <cstddef>

namespace shoplink::catalog {

// At most this many characters of an address are looked at.
inline constexpr std::size_t kAddressWorkLength = 255;
inline constexpr std::size_t kHouseNumberLength = 15;
inline constexpr std::size_t kPostalCodeLength = 6;

// Host texts, NUL-terminated.
struct AddressParts {
  char street[kAddressWorkLength + 1] = {};
  char house_number[kHouseNumberLength + 1] = {};
  char postal_code[kPostalCodeLength + 1] = {};
  char city[kAddressWorkLength + 1] = {};
};

// Fills the street, postal code and city of `parts` from `address` (each
// trimmed of blanks); the house number is left empty.
void SplitAddress(const char* address, AddressParts* parts);

// SplitAddress, then moves the house number from the end of the street into
// its own part.
void SplitHouseNumber(const char* address, AddressParts* parts);

}  // namespace shoplink::catalog
