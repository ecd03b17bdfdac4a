// Turning host values into the texts the documents carry: formatted texts,
// dates, additional-field values, slugs, product identifiers and the parts of
// a file path; and the status box with a formatted text.
//
// Every output buffer is given with its capacity (a char array converts to a
// std::span<char> by itself); a longer result is cut there and always
// terminated. An empty span stands for "no output".
//
// Numbers are formatted as the C library formats them in the C locale (a
// point is the decimal separator, no thousands separators; see
// piece_format.h); halves are rounded as the C library rounds them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "frame/host_api.h"
#include "text/piece_format.h"

namespace shoplink::text {

// Formats the arguments by the format F (see piece_format.h) into `buffer`,
// cut at its capacity. Returns the length written.
template <PieceFormat F, typename... Args>
std::size_t FormatText(std::span<char> buffer, const Args&... arguments) {
  if (buffer.empty()) return 0;
  PieceSink sink(buffer.data(), buffer.size());
  FormatPiece<F>(sink, arguments...);
  sink.Finish();
  return sink.size();
}

// Host date as "%04d-%02d-%02d" of its year, month and day (SplitDate): the
// 5th of March 2024 gives 2024-03-05. The buffer holds at least 11 bytes.
char* FormatDate(std::span<char> buffer, const char* host_date);
// FormatDate, returning the date's length instead. A date holds digits and
// hyphens only.
std::size_t FormatDateLength(std::span<char> buffer, const char* host_date);

// The product identifier: the warehouse in decimal with at least two digits,
// then the record number taken as unsigned 16-bit with at least five.
// Warehouse 3 and record 125 give 0300125. Writers put the format straight
// into their element formats; FormatProductId writes it alone.
inline constexpr std::size_t kProductIdSize = 17;  // the longest: 11 + 5 digits and the NUL
char* FormatProductId(std::span<char> buffer, int warehouse, std::uint16_t record_number);

// Additional-field data types as the host keeps them.
enum FieldType : int {
  kFieldText = 0,
  kFieldEmail = 1,
  kFieldWww = 2,
  kFieldFile = 3,
  kFieldImage = 4,
  kFieldAmount = 5,    // double, ten-thousandths
  kFieldQuantity = 6,  // int32, ten-thousandths
  kFieldDate = 7,      // host date
  kFieldFlag = 8,      // int32, zero or not
  kFieldProduct = 9,
  kFieldDuration = 10,  // int16 kind (0 years, 1 months, 2 days), then int16 count
  kFieldInteger = 11,   // int16
  kFieldBits = 12,
  kFieldBinary = 13,
};

// The name "typ_danych" carries for a data type (host text), or null for a
// type outside 0 to 13, which is written as its number.
const char* FieldTypeName(int type);

// The text of an additional field's stored value. Text types, and any type
// outside 0 to 13, copy the stored text; amounts "%.2f" and quantities
// "%.3f" of value × 0.0001; dates through DateToText; flags "tak" or "nie";
// durations "%d rok|lata|lat", "%d mies.", "%d dni" or empty for another
// kind; integers "%d". Returns buffer.data().
char* FormatFieldValue(std::span<char> buffer, int type, const void* value);

// The Polish word for a count of years: rok, lata or lat.
const char* YearWord(int count);

// Lower-case ASCII slug of a host text, in the shared escape buffer of
// escape.h: letters lower-cased, digits kept, Polish letters without their
// marks, every other byte a hyphen; as many bytes as the input (hyphens are
// neither merged nor trimmed). "Kawa Ziarnista 1kg" gives kawa-ziarnista-1kg.
const char* MakeSlug(const char* text);

// The slug of a category: 4000 "KAT_GLOWNA", above 4000 the number, 0
// "KAT_GL", any other the slug of its name from dictionary 103. Returns
// `buffer` for the first three, else the shared escape buffer.
const char* CategorySlug(std::int16_t category, std::span<char> buffer);

// Splits a Windows path (at most 255 characters of it are looked at) into
// name, extension (without the full stop), drive ("C:") and directory (ending
// in a backslash, ".\" when the path has none). Every output starts empty.
// C:\foto\kubek.jpg gives C:, \foto\, kubek and jpg.
void SplitPath(const char* path, std::span<char> name, std::span<char> extension, std::span<char> drive,
               std::span<char> directory);

// The status box (or message) with a text the host formats from `format` and
// the arguments: MessageBoxFormatted with 0 as its first argument. Returns
// the host's result.
template <typename... Args>
std::int32_t FormattedMessageBox(const char* title, const char* format, std::int32_t style, Args... args) {
  return host::MessageBoxFormatted(0, title, format, style, args...);
}

}  // namespace shoplink::text
