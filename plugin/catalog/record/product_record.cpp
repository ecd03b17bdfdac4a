/*
 * Writes texts into the fixed-width fields of a product record and ends those that fill their
 * field without a NUL. The text setters share PutText; the conversion unit has its own writer
 * because it may use its full width.
 */
#include "catalog/record/product_record.h"

namespace shoplink::catalog {
namespace {

struct TextField {
  std::size_t offset;
  std::size_t width;
};

using L = ProductTableLayout;
// A text field added to the layout needs a row here, or TerminateTexts passes over it.
constexpr TextField kTerminatedTexts[] = {
    {offsetof(L, name), sizeof(L::name)},
    {offsetof(L, symbol), sizeof(L::symbol)},
    {offsetof(L, index_code), sizeof(L::index_code)},
    {offsetof(L, unit), sizeof(L::unit)},
    {offsetof(L, producer), sizeof(L::producer)},
    {offsetof(L, short_name), sizeof(L::short_name)},
    {offsetof(L, pkwiu), sizeof(L::pkwiu)},
    {offsetof(L, key), sizeof(L::key)},
    {offsetof(L, description), sizeof(L::description)},
    {offsetof(L, change_date), sizeof(L::change_date)},
};

}  // namespace

void ProductRecord::PutText(std::size_t offset, std::size_t width, const char* text) const {
  // One byte is kept for the NUL, which the memset supplies: `unit`, 18 bytes wide, takes at most
  // 17 characters.
  const std::size_t length = strnlen(text, width - 1);
  // The field is cleared before the copy, so `text` must not point into it.
  std::memset(bytes_ + offset, 0, width);
  std::memcpy(bytes_ + offset, text, length);
}

void ProductRecord::set_conv_unit(const char* text) const {
  constexpr std::size_t kWidth = sizeof(L::conv_unit);
  std::memset(bytes_ + offsetof(L, conv_unit), 0, kWidth);
  std::memcpy(bytes_ + offsetof(L, conv_unit), text, strnlen(text, kWidth));
}

void ProductRecord::TerminateTexts() const {
  for (const TextField& field : kTerminatedTexts) {
    unsigned char& last = bytes_[field.offset + field.width - 1];
    // A field whose last byte is its NUL (the common case) needs no search.
    if (last != 0 && memchr(Text(field.offset), '\0', field.width) == nullptr) last = 0;
  }
}

}  // namespace shoplink::catalog
