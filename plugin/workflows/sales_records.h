// The host records the sales-document workflows read and write: the document
// header (table 44), one item of a document (table 45), and the product
// fields an item is completed from.
//
// Each layout is a packed structure whose members stand at the host's byte
// offsets, checked below; the code reads and writes the host's bytes at
// offsetof() of a member (catalog/record/record_fields.h), never through a
// structure pointer. The host owns every buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace shoplink::workflows {

inline constexpr std::int32_t kSalesTableNumber = 44;
inline constexpr std::int32_t kSalesDocTableNumber = 45;
inline constexpr std::int32_t kProductTableNumber = 49;

#pragma pack(push, 1)
struct SalesTableLayout {
  char unused_0[2];
  char order_id[17];      // the shop's order identifier; "Anulowane" once cancelled
  char order_id_alt[17];  // a second identifier field
  char unused_36[194];
  unsigned char status_pending;  // non-zero: the status is still to be sent
  char unused_231[172];
  unsigned char entry_flags;  // bit 0: entries without a link to the warehouse
  char unused_404[1];
  char recipient_name[31];
  char remarks[993];  // reaches to ready_flag
  std::int16_t ready_flag;
  char unused_1431[22];
  std::int32_t customer_number;  // 0: none
  char unused_1457[12];
};

struct SalesDocTableLayout {
  char unused_0[123];
  char symbol[17];
  char unused_140[140];
  char item_pkwiu[15];
  char unused_295[172];
  std::int32_t sales_value;  // completed from the product's for profile 31
  char unused_471[38];
  std::int16_t warehouse;
  std::uint16_t product_number;  // 0: a free-text item; a product's record number, up to 65535
  char unused_513[2];
};

// The fields of a product record (table 49) an item is completed from.
struct ProductSalesFields {
  char unused_0[407];
  std::int32_t sales_value;
  char unused_411[117];
  char pkwiu[15];
  char unused_543[481];
};

// The customer record's surname (table 35).
struct CustomerSurnameField {
  char unused_0[194];
  char surname[31];
  char unused_225[1311];
};
#pragma pack(pop)

static_assert(sizeof(SalesTableLayout) == 1469);
static_assert(offsetof(SalesTableLayout, order_id) == 2);
static_assert(offsetof(SalesTableLayout, order_id_alt) == 19);
static_assert(offsetof(SalesTableLayout, status_pending) == 230);
static_assert(offsetof(SalesTableLayout, entry_flags) == 403);
static_assert(offsetof(SalesTableLayout, recipient_name) == 405);
static_assert(offsetof(SalesTableLayout, remarks) == 436);
static_assert(offsetof(SalesTableLayout, ready_flag) == 1429);
static_assert(offsetof(SalesTableLayout, customer_number) == 1453);

static_assert(sizeof(SalesDocTableLayout) == 515);
static_assert(offsetof(SalesDocTableLayout, symbol) == 123);
static_assert(offsetof(SalesDocTableLayout, item_pkwiu) == 280);
static_assert(offsetof(SalesDocTableLayout, sales_value) == 467);
static_assert(offsetof(SalesDocTableLayout, warehouse) == 509);
static_assert(offsetof(SalesDocTableLayout, product_number) == 511);

static_assert(sizeof(ProductSalesFields) == 1024);
static_assert(offsetof(ProductSalesFields, sales_value) == 407);
static_assert(offsetof(ProductSalesFields, pkwiu) == 528);

static_assert(sizeof(CustomerSurnameField) == 1536);
static_assert(offsetof(CustomerSurnameField, surname) == 194);

inline constexpr std::size_t kSalesRecordSize = sizeof(SalesTableLayout);
inline constexpr std::size_t kSalesDocRecordSize = sizeof(SalesDocTableLayout);
inline constexpr std::size_t kCustomerRecordSize = sizeof(CustomerSurnameField);

}  // namespace shoplink::workflows
