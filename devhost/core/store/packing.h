// One field's value: from its text in a store file into the record, and
// back.
//
//   text      UTF-8 in the file, host code page in the record. A text that
//             does not fit its field, or holds a character the host code
//             page lacks, is refused (never cut).
//   fixed     natural units with a decimal point (or comma): a stock of
//             "12.5" is 12500 thousandths, a price of "19.99" is 199900.0
//             ten-thousandths. More decimals than the field keeps are
//             refused.
//   date      ISO "2024-03-05"; empty for none.
//   flags     bit names or numbers (decimal or 0x...), separated by blanks,
//             commas or '|': "web inactive", "0x40".
//   enum      a name or a number.
//   code      up to five parts "5.3" (the rest 0).
#pragma once

#include <string>
#include <string_view>

#include "devhost/core/store/layouts.h"

namespace devhost::store {

// Writes element `element` (0 for a single field) of `field` into `record`.
// False with the reason in `problem` (without table, record or field name:
// the caller adds them).
bool PackField(const FieldLayout& field, int element, std::string_view value, unsigned char* record,
               std::string* problem);

// The file text of element `element` of `field`; empty when the element holds
// its zero value (empty text, 0, no date), so that the writer can leave it out.
std::string UnpackField(const FieldLayout& field, int element, const unsigned char* record);

// The UTF-8 text in the host code page, refused when the code page lacks one
// of its characters.
bool ToHostText(std::string_view utf8, std::string* host, std::string* problem);

}  // namespace devhost::store
