// printf-style formatting of the writers' pieces without the C library's
// formatter: the conversions the writers use (%s %c %d %i %u %x %X with the
// flags '-' and '0', a width, a precision for strings, the lengths hh h l ll
// z, and %f with a precision) give exactly the text vsnprintf gives in the C
// locale (numbers through std::to_chars, which rounds as printf does: to the
// nearest, halves to even). A format with anything else is handed to
// vsnprintf whole.
//
// A format is read once into its literal runs and conversions and kept by
// its address (up to 128 formats of up to 511 bytes and 32 conversions); it
// is read again whenever its text is no longer the one kept, so a format
// built in a reused buffer is formatted as it now reads. Single-threaded,
// like the host.
#pragma once

#include <cstdarg>
#include <cstddef>

namespace shoplink::text {

// Like vsnprintf: writes at most capacity - 1 bytes and a terminating NUL
// (nothing for capacity 0) and returns the length of the whole formatted
// text, or a negative number when the format cannot be formatted.
int FormatPiece(char* out, std::size_t capacity, const char* format, std::va_list arguments);

}  // namespace shoplink::text
