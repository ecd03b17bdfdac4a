// Reading and writing fields of host records at their byte offsets.
//
// Each record layout is declared once as a packed structure whose members
// stand at the host's offsets (checked with static_assert); the accessors
// read the host's bytes at offsetof() of a member with memcpy, so a record
// buffer is never read through a structure pointer and alignment does not
// matter. Numbers are little-endian, as on every platform the plug-in runs.
#pragma once

#include <cstddef>
#include <cstring>

namespace shoplink::catalog {

template <typename T>
T ReadAt(const unsigned char* record, std::size_t offset) {
  T value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

template <typename T>
void WriteAt(unsigned char* record, std::size_t offset, T value) {
  std::memcpy(record + offset, &value, sizeof value);
}

// A text field copied out of a record: at most Width bytes, always
// terminated, so a field the host left without its NUL is cut at its end
// instead of running into the next field.
template <std::size_t Width>
struct FieldText {
  char text[Width + 1] = {};
  const char* c_str() const { return text; }
  char* data() { return text; }
  bool empty() const { return text[0] == '\0'; }
};

template <std::size_t Width>
FieldText<Width> TextAt(const unsigned char* record, std::size_t offset) {
  FieldText<Width> field;
  const char* source = reinterpret_cast<const char*>(record + offset);
  std::memcpy(field.text, source, strnlen(source, Width));
  return field;
}

// Writes a (shorter or equal) text back into its field: its bytes and, when
// there is room, the NUL.
template <std::size_t Width>
void PutTextAt(unsigned char* record, std::size_t offset, const FieldText<Width>& field) {
  std::size_t length = strnlen(field.text, Width);
  std::memcpy(record + offset, field.text, length);
  if (length < Width) record[offset + length] = '\0';
}

}  // namespace shoplink::catalog
