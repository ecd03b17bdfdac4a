// The host records the product export reads: the product (table 49), an
// additional field (table 227) and a stock card entry (table 51).
//
// Each layout is a packed structure whose members stand at the host's byte
// offsets, checked below; the views read and write the host's bytes at
// offsetof() of a member, so a host buffer is never accessed through a
// structure pointer. The host owns the buffers; a view only borrows one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "catalog/record/record_fields.h"

namespace shoplink::catalog {

// Bits of the product's `flags`.
inline constexpr std::uint32_t kFlagInactive = 0x20;
inline constexpr std::uint32_t kFlagWeb = 0x40;  // keeps a product off the shop (some installations: on)
inline constexpr std::uint32_t kFlagRoundingBlock = 0x80;
inline constexpr std::uint32_t kFlagWholeOnly = 0x800;
inline constexpr std::uint32_t kFlagPromotion = 0x1000000;

inline constexpr std::int32_t kProductTableNumber = 49;
inline constexpr std::int32_t kProductCardTableNumber = 51;
inline constexpr std::int32_t kExtraFieldTableNumber = 227;
// Owner table numbers of additional fields.
inline constexpr std::int32_t kProductFieldOwner = 433;
inline constexpr std::int32_t kCustomerFieldOwner = 431;

// Dictionaries.
inline constexpr std::int32_t kVatDictionary = 83;
inline constexpr std::int32_t kCategoryDictionary = 103;
inline constexpr std::int32_t kConversionUnitDictionary = 123;

#pragma pack(push, 1)
struct ProductTableLayout {
  char unused_0[2];
  char name[121];
  char symbol[17];
  char index_code[17];
  char unit[18];
  std::int32_t stock;  // thousandths
  char unused_179[48];
  char vat_rate[4];        // key of dictionary 83
  double purchase_net;     // ten-thousandths
  double purchase_gross;   // ten-thousandths
  double net_price[10];    // levels 1 to 10, ten-thousandths
  double gross_price[10];  // levels 1 to 10, ten-thousandths
  char unused_407[42];
  std::int32_t min_stock;  // thousandths
  char unused_453[4];
  char producer[26];
  char short_name[41];
  std::int16_t group;
  std::int16_t category;
  char pkwiu[15];
  char key[11];
  char conv_unit[4];         // key of dictionary 123; not terminated when all 4 bytes are used
  std::int32_t conv_factor;  // ten-thousandths
  std::uint32_t flags;
  char unused_566[40];
  char description[103];
  std::int32_t tandem_number;
  char unused_713[4];
  std::int16_t tandem_warehouse;
  char unused_719[93];
  std::int16_t change_hour;
  char unused_814[61];
  std::int16_t color;
  char unused_877[130];
  std::int16_t change_minsec;
  std::int32_t pack_quantity;  // thousandths
  char change_date[9];         // host date
  std::uint16_t number;        // record number within the warehouse; 0: an empty record
};

struct ExtraFieldLayout {
  std::int32_t owner_number;
  std::int16_t owner_sub;  // the warehouse for products, 0 for customers
  std::int16_t data_type;  // 0 to 13 (text/format.h)
  char unused_8[54];
  char label[41];
  char value[1945];  // stored as the data type says
};

struct ProductCardLayout {
  char unused_0[136];
  unsigned char card_has_expiry;
  char unused_137[33];
  std::int32_t entry_quantity;    // thousandths
  std::int32_t entry_adjustment;  // thousandths
  char unused_178[59];
  char card_expiry[9];  // host date
  char unused_246[182];
  std::int32_t card_counts;  // 0: the entry is passed over
  char unused_432[3];
};
#pragma pack(pop)

static_assert(sizeof(ProductTableLayout) == 1024);
static_assert(offsetof(ProductTableLayout, name) == 2);
static_assert(offsetof(ProductTableLayout, symbol) == 123);
static_assert(offsetof(ProductTableLayout, index_code) == 140);
static_assert(offsetof(ProductTableLayout, unit) == 157);
static_assert(offsetof(ProductTableLayout, stock) == 175);
static_assert(offsetof(ProductTableLayout, vat_rate) == 227);
static_assert(offsetof(ProductTableLayout, purchase_net) == 231);
static_assert(offsetof(ProductTableLayout, purchase_gross) == 239);
static_assert(offsetof(ProductTableLayout, net_price) == 247);
static_assert(offsetof(ProductTableLayout, gross_price) == 327);
static_assert(offsetof(ProductTableLayout, min_stock) == 449);
static_assert(offsetof(ProductTableLayout, producer) == 457);
static_assert(offsetof(ProductTableLayout, short_name) == 483);
static_assert(offsetof(ProductTableLayout, group) == 524);
static_assert(offsetof(ProductTableLayout, category) == 526);
static_assert(offsetof(ProductTableLayout, pkwiu) == 528);
static_assert(offsetof(ProductTableLayout, key) == 543);
static_assert(offsetof(ProductTableLayout, conv_unit) == 554);
static_assert(offsetof(ProductTableLayout, conv_factor) == 558);
static_assert(offsetof(ProductTableLayout, flags) == 562);
static_assert(offsetof(ProductTableLayout, description) == 606);
static_assert(offsetof(ProductTableLayout, tandem_number) == 709);
static_assert(offsetof(ProductTableLayout, tandem_warehouse) == 717);
static_assert(offsetof(ProductTableLayout, change_hour) == 812);
static_assert(offsetof(ProductTableLayout, color) == 875);
static_assert(offsetof(ProductTableLayout, change_minsec) == 1007);
static_assert(offsetof(ProductTableLayout, pack_quantity) == 1009);
static_assert(offsetof(ProductTableLayout, change_date) == 1013);
static_assert(offsetof(ProductTableLayout, number) == 1022);

// 2048 bytes: the largest additional-field record the host keeps, so that
// GetExtraField never writes past the plug-in's buffer.
static_assert(sizeof(ExtraFieldLayout) == 2048);
static_assert(offsetof(ExtraFieldLayout, owner_number) == 0);
static_assert(offsetof(ExtraFieldLayout, owner_sub) == 4);
static_assert(offsetof(ExtraFieldLayout, data_type) == 6);
static_assert(offsetof(ExtraFieldLayout, label) == 62);
static_assert(offsetof(ExtraFieldLayout, value) == 103);

static_assert(sizeof(ProductCardLayout) == 435);
static_assert(offsetof(ProductCardLayout, card_has_expiry) == 136);
static_assert(offsetof(ProductCardLayout, entry_quantity) == 170);
static_assert(offsetof(ProductCardLayout, entry_adjustment) == 174);
static_assert(offsetof(ProductCardLayout, card_expiry) == 237);
static_assert(offsetof(ProductCardLayout, card_counts) == 428);

inline constexpr std::size_t kProductRecordSize = sizeof(ProductTableLayout);
inline constexpr std::size_t kExtraFieldRecordSize = sizeof(ExtraFieldLayout);

// The product record in a host buffer of 1024 bytes. Text accessors point
// into the buffer: the writers clean some texts in place, as the host never
// writes this buffer back.
class ProductRecord {
 public:
  using L = ProductTableLayout;
  explicit ProductRecord(unsigned char* bytes) : bytes_(bytes) {}
  unsigned char* bytes() const { return bytes_; }

  char* name() const { return Text(offsetof(L, name)); }
  char* symbol() const { return Text(offsetof(L, symbol)); }
  char* index_code() const { return Text(offsetof(L, index_code)); }
  char* unit() const { return Text(offsetof(L, unit)); }
  char* producer() const { return Text(offsetof(L, producer)); }
  char* short_name() const { return Text(offsetof(L, short_name)); }
  char* pkwiu() const { return Text(offsetof(L, pkwiu)); }
  char* key() const { return Text(offsetof(L, key)); }
  char* description() const { return Text(offsetof(L, description)); }
  const char* change_date() const { return Text(offsetof(L, change_date)); }
  // Dictionary keys, handed to GetDictionaryText as pointers.
  const void* vat_rate_key() const { return bytes_ + offsetof(L, vat_rate); }
  // 4 bytes, not terminated when all 4 are used.
  const char* conv_unit() const { return Text(offsetof(L, conv_unit)); }

  std::int32_t stock() const { return Get<std::int32_t>(offsetof(L, stock)); }
  double purchase_net() const { return Get<double>(offsetof(L, purchase_net)); }
  double purchase_gross() const { return Get<double>(offsetof(L, purchase_gross)); }
  // Level 1 to 10.
  double net_price(int level) const { return Get<double>(offsetof(L, net_price) + 8 * (level - 1)); }
  double gross_price(int level) const { return Get<double>(offsetof(L, gross_price) + 8 * (level - 1)); }
  std::int32_t min_stock() const { return Get<std::int32_t>(offsetof(L, min_stock)); }
  std::int16_t group() const { return Get<std::int16_t>(offsetof(L, group)); }
  std::int16_t category() const { return Get<std::int16_t>(offsetof(L, category)); }
  std::int32_t conv_factor() const { return Get<std::int32_t>(offsetof(L, conv_factor)); }
  std::uint32_t flags() const { return Get<std::uint32_t>(offsetof(L, flags)); }
  std::int32_t tandem_number() const { return Get<std::int32_t>(offsetof(L, tandem_number)); }
  std::int16_t tandem_warehouse() const { return Get<std::int16_t>(offsetof(L, tandem_warehouse)); }
  std::int16_t color() const { return Get<std::int16_t>(offsetof(L, color)); }
  std::int16_t change_hour() const { return Get<std::int16_t>(offsetof(L, change_hour)); }
  std::int16_t change_minsec() const { return Get<std::int16_t>(offsetof(L, change_minsec)); }  // minute * 60 + second
  std::int32_t pack_quantity() const { return Get<std::int32_t>(offsetof(L, pack_quantity)); }
  std::uint16_t number() const { return Get<std::uint16_t>(offsetof(L, number)); }

  // Writers: the host's side of the record (tests build records with them).
  // Text writers copy at most the field's width less one and terminate.
  void set_name(const char* text) const { PutText(offsetof(L, name), sizeof(L::name), text); }
  void set_symbol(const char* text) const { PutText(offsetof(L, symbol), sizeof(L::symbol), text); }
  void set_index_code(const char* text) const { PutText(offsetof(L, index_code), sizeof(L::index_code), text); }
  void set_unit(const char* text) const { PutText(offsetof(L, unit), sizeof(L::unit), text); }
  void set_producer(const char* text) const { PutText(offsetof(L, producer), sizeof(L::producer), text); }
  void set_short_name(const char* text) const { PutText(offsetof(L, short_name), sizeof(L::short_name), text); }
  void set_pkwiu(const char* text) const { PutText(offsetof(L, pkwiu), sizeof(L::pkwiu), text); }
  void set_key(const char* text) const { PutText(offsetof(L, key), sizeof(L::key), text); }
  void set_description(const char* text) const { PutText(offsetof(L, description), sizeof(L::description), text); }
  // Up to 4 bytes; all 4 used leave no NUL.
  void set_conv_unit(const char* text) const;
  // A host date text ("YYYYMMDD").
  void set_change_date(const char* text) const { PutText(offsetof(L, change_date), sizeof(L::change_date), text); }
  void set_stock(std::int32_t value) const { Put(offsetof(L, stock), value); }
  void set_purchase_net(double value) const { Put(offsetof(L, purchase_net), value); }
  void set_purchase_gross(double value) const { Put(offsetof(L, purchase_gross), value); }
  void set_net_price(int level, double value) const { Put(offsetof(L, net_price) + 8 * (level - 1), value); }
  void set_gross_price(int level, double value) const { Put(offsetof(L, gross_price) + 8 * (level - 1), value); }
  void set_min_stock(std::int32_t value) const { Put(offsetof(L, min_stock), value); }
  void set_group(std::int16_t value) const { Put(offsetof(L, group), value); }
  void set_category(std::int16_t value) const { Put(offsetof(L, category), value); }
  void set_conv_factor(std::int32_t value) const { Put(offsetof(L, conv_factor), value); }
  void set_flags(std::uint32_t value) const { Put(offsetof(L, flags), value); }
  void set_tandem(std::int16_t warehouse, std::int32_t number) const {
    Put(offsetof(L, tandem_warehouse), warehouse);
    Put(offsetof(L, tandem_number), number);
  }
  void set_color(std::int16_t value) const { Put(offsetof(L, color), value); }
  void set_change_time(std::int16_t hour, std::int16_t minsec) const {
    Put(offsetof(L, change_hour), hour);
    Put(offsetof(L, change_minsec), minsec);
  }
  void set_pack_quantity(std::int32_t value) const { Put(offsetof(L, pack_quantity), value); }
  void set_number(std::uint16_t value) const { Put(offsetof(L, number), value); }
  void set_vat_rate(std::int16_t key) const { Put(offsetof(L, vat_rate), key); }

  // Puts a NUL into the last byte of every text field that has none, so that
  // no text runs into the next field or past the record. The conversion
  // unit, which may fill its 4 bytes, is left alone.
  void TerminateTexts() const;

 private:
  char* Text(std::size_t offset) const { return reinterpret_cast<char*>(bytes_ + offset); }
  void PutText(std::size_t offset, std::size_t width, const char* text) const;
  template <typename T>
  T Get(std::size_t offset) const {
    return ReadAt<T>(bytes_, offset);
  }
  template <typename T>
  void Put(std::size_t offset, T value) const {
    WriteAt<T>(bytes_, offset, value);
  }
  unsigned char* bytes_;
};

// An additional field's record in a buffer of kExtraFieldRecordSize bytes.
class ExtraFieldRecord {
 public:
  using L = ExtraFieldLayout;
  explicit ExtraFieldRecord(unsigned char* bytes) : bytes_(bytes) {}
  unsigned char* bytes() const { return bytes_; }

  std::int32_t owner_number() const { return ReadAt<std::int32_t>(bytes_, offsetof(L, owner_number)); }
  std::int16_t owner_sub() const { return ReadAt<std::int16_t>(bytes_, offsetof(L, owner_sub)); }
  std::int16_t data_type() const { return ReadAt<std::int16_t>(bytes_, offsetof(L, data_type)); }
  const char* label() const { return reinterpret_cast<const char*>(bytes_ + offsetof(L, label)); }
  const void* value() const { return bytes_ + offsetof(L, value); }
  const char* value_text() const { return reinterpret_cast<const char*>(bytes_ + offsetof(L, value)); }

  // Terminates the label and the value text at the ends of their fields.
  void TerminateTexts() const {
    bytes_[offsetof(L, label) + sizeof(L::label) - 1] = 0;
    bytes_[kExtraFieldRecordSize - 1] = 0;
  }

 private:
  unsigned char* bytes_;
};

// A stock card entry in table 51's record buffer.
class ProductCardRecord {
 public:
  using L = ProductCardLayout;
  explicit ProductCardRecord(const unsigned char* bytes) : bytes_(bytes) {}

  bool card_has_expiry() const { return bytes_[offsetof(L, card_has_expiry)] != 0; }
  std::int32_t entry_quantity() const { return ReadAt<std::int32_t>(bytes_, offsetof(L, entry_quantity)); }
  std::int32_t entry_adjustment() const { return ReadAt<std::int32_t>(bytes_, offsetof(L, entry_adjustment)); }
  std::int32_t card_counts() const { return ReadAt<std::int32_t>(bytes_, offsetof(L, card_counts)); }
  // The host date, copied out with its NUL.
  void CopyExpiry(char (&date)[sizeof(L::card_expiry) + 1]) const {
    std::memcpy(date, bytes_ + offsetof(L, card_expiry), sizeof(L::card_expiry));
    date[sizeof(L::card_expiry)] = '\0';
  }

 private:
  const unsigned char* bytes_;
};

}  // namespace shoplink::catalog
