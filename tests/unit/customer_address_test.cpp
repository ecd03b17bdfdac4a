// Splitting a customer's one-line address into street, house number, postal
// code and city.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "catalog/sections/address_split.h"
#include "text/host_text.h"

namespace {

using shoplink::catalog::AddressParts;
using shoplink::catalog::SplitAddress;
using shoplink::catalog::SplitHouseNumber;
using namespace shoplink::text_literals;

struct Case {
  std::string address;  // host text
  std::string street, house_number, postal_code, city;
};

// Long enough to hold "00-950 Warszawa" and its blanks up to column 25.
const std::string kColumn25 = std::string("00-950 Warszawa") + std::string(10, ' ') + "D\x92uga 5";

TEST(CustomerAddress, SplitsEveryArrangement) {
  const std::string dluga = "D\x92uga";  // Długa in host text
  const Case cases[] = {
      // code, city, street
      {"00-950 Warszawa ul. " + dluga + " 12a/3", "ul. " + dluga, "12a/3", "00-950", "Warszawa"},
      // street, code, city: the comma before the code is a separator and goes
      {"ul. " + dluga + " 12 m 4, 00-950 Warszawa", "ul. " + dluga + " 12 m 4", "", "00-950", "Warszawa"},
      // code and city fill the first 25 columns, the street follows
      {kColumn25, dluga, "5", "00-950", "Warszawa"},
      // a marker without a code
      {"ul. " + dluga + " 5", "", "", "", ""},
      // neither code nor marker
      {"Warszawa", "", "", "", "Warszawa"},
      {"  Warszawa  ", "", "", "", "Warszawa"},
      // the code ends the address
      {dluga + " 5, 00-950", "", "", "", ""},
      // without a marker the street starts at the beginning; a street that
      // ends in a separator gives no number
      {dluga + " 5, 00-950 Warszawa", dluga + " 5", "", "00-950", "Warszawa"},
      {dluga + " 5 00-950 Warszawa", dluga, "5", "00-950", "Warszawa"},
      // markers in any letter case; the last code and marker count
      {"UL. Kwiatowa 7/3 01-234 Krak\xa2w", "UL. Kwiatowa", "7/3", "01-234", "Krak\xa2w"},
      {"os. Lecha 4-6 60-101 Pozna\xa4", "os. Lecha", "4-6", "60-101", "Pozna\xa4"},
      {"ul. Stara 1, ul. Nowa 2 60-101 Pozna\xa4", "ul. Nowa", "2", "60-101", "Pozna\xa4"},
      {"00-950 Warszawa 01-234 Krak\xa2w ul. Nowa 2", "ul. Nowa", "2", "01-234", "Krak\xa2w"},
      // a marker between the code and the city
      {"00-950 ul. " + dluga + " 5 Warszawa", "", "", "", ""},
      // seven digits are no postal code
      {"00-9501 Warszawa", "", "", "", "00-9501 Warszawa"},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    AddressParts parts;
    SplitHouseNumber(c.address.c_str(), &parts);
    EXPECT_EQ(parts.street, c.street) << c.address;
    EXPECT_EQ(parts.house_number, c.house_number) << c.address;
    EXPECT_EQ(parts.postal_code, c.postal_code) << c.address;
    EXPECT_EQ(parts.city, c.city) << c.address;
  }
}

// Where the number's tail stops, and streets without a number.
TEST(CustomerAddress, HouseNumberTail) {
  struct Tail {
    std::string street_in;  // after "00-950 Warszawa "
    std::string street, house_number;
  };
  const Tail cases[] = {
      {"ul. Polna 12a", "ul. Polna", "12a"},
      {"ul. Polna 12 a", "ul. Polna 12 a", ""},  // a letter after a blank is not part of a number
      {"ul. Polna12", "ul. Polna", "12"},        // the street keeps its last letter
      {"ul. Polna,12", "ul. Polna", "12"},       // a separator goes
      {"ul. Polna", "ul. Polna", ""},            // no number: the last letter stays
      {"ul. Polna,", "ul. Polna", ""},           // a trailing separator goes
      {"ul. Polna;", "ul. Polna", ""},
      {"ul. 3 Maja 1/2", "ul. 3 Maja", "1/2"},
      {"ul. Polna 1234567890123456", "ul. Polna 1234567890123456", ""},  // 16 characters do not fit
      {"ul. Polna 123456789012345", "ul. Polna", "123456789012345"},     // 15 do
  };
  for (const Tail& c : cases) {
    const std::string address = "00-950 Warszawa " + c.street_in;
    AddressParts parts;
    SplitHouseNumber(address.c_str(), &parts);
    EXPECT_EQ(parts.street, c.street) << c.street_in;
    EXPECT_EQ(parts.house_number, c.house_number) << c.street_in;
  }
}

// The street's first character is never taken: a street made of a number
// stays whole.
TEST(CustomerAddress, FirstCharacterIsNeverExamined) {
  AddressParts parts;
  SplitHouseNumber("12, 00-950 Warszawa", &parts);
  EXPECT_STREQ(parts.street, "12");
  EXPECT_STREQ(parts.house_number, "");
  SplitHouseNumber("1a 5 00-950 Warszawa", &parts);
  EXPECT_STREQ(parts.street, "1a");
  EXPECT_STREQ(parts.house_number, "5");
}

// SplitAddress alone leaves the number in the street.
TEST(CustomerAddress, SplitAddressKeepsTheNumber) {
  AddressParts parts;
  std::strcpy(parts.house_number, "old");
  SplitAddress("ul. Polna 5, 00-950 Warszawa", &parts);
  EXPECT_STREQ(parts.street, "ul. Polna 5,");
  EXPECT_STREQ(parts.postal_code, "00-950");
  EXPECT_STREQ(parts.city, "Warszawa");
}

// Only 255 characters of the address are read; a text longer than that does
// not overrun the parts.
TEST(CustomerAddress, LongAddress) {
  const std::string address = "00-950 Warszawa ul. " + std::string(400, 'x') + " 5";
  AddressParts parts;
  SplitHouseNumber(address.c_str(), &parts);
  EXPECT_EQ(std::string(parts.street), "ul. " + std::string(255 - 20, 'x'));
  EXPECT_STREQ(parts.house_number, "");
}

}  // namespace
