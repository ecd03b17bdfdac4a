// Filters that make host text safe inside XML.
//
// EscapeAttribute, EscapeText and MakeSlug (format.h) write their result into
// one shared static buffer and return a pointer to it. A result is valid only
// until the next call of any of them: pass it straight into one _fprintfUTF
// call or copy it first. Not reentrant; the host calls the plug-in on one
// thread, one call at a time.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace shoplink::text {

// Size of the shared escape buffer. Input is read for at most this many
// bytes; the result and its NUL fit in it. A result that would not fit stops
// before the first replacement that does not fit whole, so an entity is never
// cut.
inline constexpr std::size_t kEscapeBufferSize = 0x32000;

// The shared escape buffer.
char* SharedEscapeBuffer();

// Strict escaping for attribute values: keeps ASCII letters and digits, the
// 18 Polish letters and space ( ) * + , - . / : _; replaces " < > & ' % by
// entities; drops every other byte (other punctuation, control bytes, tab and
// line ends, other bytes from 0x80 up).
const char* EscapeAttribute(const char* text);

// Lenient escaping: replaces " < > & ' by entities, turns tab, carriage
// return and line feed into one space each and copies every other byte
// unchanged.
const char* EscapeText(const char* text);

// Cleans `text` in place: trims it with the host's TrimText, then replaces
// each < & > " ' \ and line end by a space. Returns `text`, so a call can
// stand as a format argument. `text` may be a host record buffer.
char* BlankMarkup(char* text);

// Drops from `text`, in place, the control bytes XML cannot carry: those
// below 0x20 but tab, line feed and carriage return. Returns `text`.
char* DropControlBytes(char* text);

// BlankMarkup, then DropControlBytes, with one pass over the text after the
// trim. Returns `text`.
char* BlankMarkupDroppingControls(char* text);

// BlankMarkup(text), then the cleaned text copied into `copy` as CopyText
// copies it (at most copy.size() - 1 bytes) and the copy cleaned with
// BlankMarkupDroppingControls: the same bytes in `text` and in `copy`. One
// pass after the trim where the copy's trim has nothing to take (the trimmed
// text neither starts nor ends with a byte BlankMarkup blanks, and fits
// whole). `copy` holds at least one byte and is not inside `text`. Returns
// copy.data().
char* BlankMarkupInto(char* text, std::span<char> copy);

// No length known (BlankMarkupInto).
inline constexpr std::size_t kNoPlainLength = ~std::size_t{0};

// BlankMarkupInto, setting `plain_length` to the copy's length where it
// knows that each byte of the copy is the same in the host code page and in
// UTF-8, and to kNoPlainLength otherwise.
char* BlankMarkupInto(char* text, std::span<char> copy, std::size_t* plain_length);

// BlankMarkup(text), then the cleaned text made safe for an attribute into
// `buffer` as XmlSafeAttribute (xml_safe.h) makes it, with one pass after
// the trim: the same bytes in `text` and in `buffer`, cut at the buffer's
// capacity alike. Returns what XmlSafeAttribute returns.
std::string_view BlankMarkupAttribute(char* text, std::span<char> buffer);

// BlankMarkupAttribute, saying in `plain` whether the result is plain
// (xml_safe.h).
std::string_view BlankMarkupAttribute(char* text, std::span<char> buffer, bool* plain);

}  // namespace shoplink::text
