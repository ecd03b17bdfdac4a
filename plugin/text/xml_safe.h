// Host texts that reach a document as stored (symbols, abbreviations, tax
// numbers, dictionary texts, additional-field data) can hold anything the
// host lets a user type. These filters keep every document well-formed
// whatever such a text holds, and change nothing in a text that needs no
// change: a plain symbol is written byte for byte.
//
// Unlike the escapers of escape.h they write into a buffer of the caller's,
// so several results can stand in one _fprintfUTF call beside an
// EscapeAttribute result.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

namespace shoplink::text {

// The buffer that holds the safe form of any text of `length` bytes: every
// byte may become a six-byte entity.
constexpr std::size_t XmlSafeBufferSize(std::size_t length) { return 6 * length + 1; }

// A host text for a double-quoted attribute value, written into `buffer`:
// " < & become &quot; &lt; &amp;; tab, line feed and carriage return become
// &#9; &#10; &#13; (so that a parser reads them back instead of turning them
// into spaces); the other control bytes below 0x20, which XML cannot carry,
// are dropped; every other byte (> and ' included) is copied. A result that
// would not fit stops before the first piece that does not fit whole.
// Always terminated (an empty buffer takes nothing). Returns what it wrote,
// the NUL left out, so that a writer takes the length as it is.
std::string_view XmlSafeAttribute(const char* text, std::span<char> buffer);

// XmlSafeAttribute, saying in `plain` whether each byte of the result is
// the same in the host code page and in UTF-8 (false may also mean not
// known).
std::string_view XmlSafeAttribute(const char* text, std::span<char> buffer, bool* plain);

// XmlSafeAttribute of the text in `field`, which holds the text's NUL (a
// record's text field once terminated, a buffer of the collector's): the
// same result, with the field read a word at a time where the buffer holds
// it whole, since every byte of the field may be read.
std::string_view XmlSafeAttributeInField(std::span<const char> field, std::span<char> buffer, bool* plain);

// A host text for the inside of a CDATA section, written into `buffer`: each
// "]]>" is split across two sections ("]]]]><![CDATA[>") so that the data
// reads back unchanged; control bytes below 0x20 other than tab, line feed
// and carriage return are dropped; every other byte is copied. Capacity as
// above. Returns buffer.data().
char* XmlSafeCData(const char* text, std::span<char> buffer);

}  // namespace shoplink::text
