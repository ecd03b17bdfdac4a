// Host dates in records: the one place the store turns the files' ISO dates
// into the host's date text and back.
//
// A host date field is 9 bytes: "YYYYMMDD" and a NUL; an empty date is 9 NUL
// bytes. (The host's date operations read the same form.)
#pragma once

#include <string>
#include <string_view>

namespace devhost::store {

inline constexpr std::size_t kHostDateSize = 9;

// "2024-03-05" -> "20240305" with its NUL in `field` (9 bytes); "" -> all NUL.
// False with a reason when the text is not a real calendar date.
bool PackHostDate(std::string_view iso, char* field, std::string* problem);

// The ISO text of a host date field; "" for an empty one. A field that holds
// no valid date is written as it stands between angle brackets, so that it
// is visible and refused when read back.
std::string UnpackHostDate(const char* field);

}  // namespace devhost::store
