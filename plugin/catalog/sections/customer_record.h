// The customer record of host table 35 (1536 bytes): the fields the customer
// element reads. Texts are host text whose room reaches to the next field
// read; the discount and the quantity value are in thousandths, the balance
// limit in ten-thousandths.
#pragma once

#include <cstddef>
#include <cstdint>

#include "catalog/record/record_fields.h"

namespace shoplink::catalog {

inline constexpr int kCustomerTable = 35;

#pragma pack(push, 1)
struct CustomerLayout {
  unsigned char head[2];
  char symbol[17];
  char name[101];
  char address[56];  // one line: street, house number, postal code and city
  char nip[14];
  std::uint16_t payment;  // key into dictionary 151
  std::int16_t term;
  char surname[31];
  std::int32_t discount;
  std::int16_t price_level;
  unsigned char gap1[136];
  double balance_limit;
  char phone[206];
  char info3[50];
  std::int32_t quantity1;
  unsigned char gap2[20];
  std::int16_t payer;
  unsigned char gap3[198];
  char email[677];
  std::int32_t number;  // 0: not exported
};
#pragma pack(pop)

static_assert(offsetof(CustomerLayout, symbol) == 2);
static_assert(offsetof(CustomerLayout, name) == 19);
static_assert(offsetof(CustomerLayout, address) == 120);
static_assert(offsetof(CustomerLayout, nip) == 176);
static_assert(offsetof(CustomerLayout, payment) == 190);
static_assert(offsetof(CustomerLayout, term) == 192);
static_assert(offsetof(CustomerLayout, surname) == 194);
static_assert(offsetof(CustomerLayout, discount) == 225);
static_assert(offsetof(CustomerLayout, price_level) == 229);
static_assert(offsetof(CustomerLayout, balance_limit) == 367);
static_assert(offsetof(CustomerLayout, phone) == 375);
static_assert(offsetof(CustomerLayout, info3) == 581);
static_assert(offsetof(CustomerLayout, quantity1) == 631);
static_assert(offsetof(CustomerLayout, payer) == 655);
static_assert(offsetof(CustomerLayout, email) == 855);
static_assert(offsetof(CustomerLayout, number) == 1532);
static_assert(sizeof(CustomerLayout) == 1536);

// The text fields of a customer, by offset and width.
struct CustomerText {
  std::size_t offset;
  std::size_t width;
};
#define SHOPLINK_CUSTOMER_TEXT(member) \
  CustomerText { offsetof(CustomerLayout, member), sizeof(CustomerLayout::member) }
inline constexpr CustomerText kCustomerSymbol = SHOPLINK_CUSTOMER_TEXT(symbol);
inline constexpr CustomerText kCustomerName = SHOPLINK_CUSTOMER_TEXT(name);
inline constexpr CustomerText kCustomerAddress = SHOPLINK_CUSTOMER_TEXT(address);
inline constexpr CustomerText kCustomerNip = SHOPLINK_CUSTOMER_TEXT(nip);
inline constexpr CustomerText kCustomerSurname = SHOPLINK_CUSTOMER_TEXT(surname);
inline constexpr CustomerText kCustomerPhone = SHOPLINK_CUSTOMER_TEXT(phone);
inline constexpr CustomerText kCustomerInfo3 = SHOPLINK_CUSTOMER_TEXT(info3);
inline constexpr CustomerText kCustomerEmail = SHOPLINK_CUSTOMER_TEXT(email);
#undef SHOPLINK_CUSTOMER_TEXT

// The widest customer text field.
inline constexpr std::size_t kCustomerTextMax = sizeof(CustomerLayout::email);

// A customer record: the host's buffer or a caller's copy.
struct CustomerRecord {
  unsigned char* bytes;
  static constexpr std::size_t kSize = sizeof(CustomerLayout);

  const unsigned char* payment_key() const { return bytes + offsetof(CustomerLayout, payment); }
  std::int16_t term() const { return ReadAt<std::int16_t>(bytes, offsetof(CustomerLayout, term)); }
  std::int32_t discount() const { return ReadAt<std::int32_t>(bytes, offsetof(CustomerLayout, discount)); }
  std::int16_t price_level() const { return ReadAt<std::int16_t>(bytes, offsetof(CustomerLayout, price_level)); }
  double balance_limit() const { return ReadAt<double>(bytes, offsetof(CustomerLayout, balance_limit)); }
  std::int32_t quantity1() const { return ReadAt<std::int32_t>(bytes, offsetof(CustomerLayout, quantity1)); }
  std::int16_t payer() const { return ReadAt<std::int16_t>(bytes, offsetof(CustomerLayout, payer)); }
  std::int32_t number() const { return ReadAt<std::int32_t>(bytes, offsetof(CustomerLayout, number)); }
};

}  // namespace shoplink::catalog
