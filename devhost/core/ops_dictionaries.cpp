// The dictionaries' texts, from the store (dictionaries.txt, with the
// category names as dictionary 103 and the group names as 127).
//
// GetDictionaryText (buffer, size, key, dictionary): the text of the key,
// the empty text for an unknown key or dictionary. Keys are 16-bit numbers
// read from `key`, except in dictionary 123 (conversion units), whose keys are
// texts of up to 4 characters, terminated or not. With a buffer the text is
// copied into it: at most size - 1 characters when `size` is positive, the
// whole text (at most 120 characters) when `size` is 0; the result is then
// the buffer. Without a buffer the result is the host's own text, valid
// until the store is loaded again.
#include <cstring>
#include <memory>

#include "devhost/core/operations.h"
#include "devhost/core/store/store.h"

namespace {

const char* TextOf(const void* key, i32 dictionary) {
  const std::string* text = devhost::store::ActiveStore()->DictionaryText(dictionary, key);
  return text ? text->c_str() : "";
}

// The text copied into the plug-in's buffer: apart, so that the usual call
// (no buffer: the host's own text) keeps nothing for after the look-up.
[[gnu::noinline]] const char* CopiedText(char* buffer, i32 size, const void* key, i32 dictionary) {
  const char* found = TextOf(key, dictionary);
  std::size_t length = std::strlen(found);
  if (size > 0 && length > static_cast<std::size_t>(size) - 1) length = static_cast<std::size_t>(size) - 1;
  if (size < 0) length = 0;
  std::memcpy(buffer, found, length);
  buffer[length] = '\0';
  return buffer;
}

}  // namespace

DEVHOST_OP const char* torlen_GetDictionaryText(char* buffer, i32 size, const void* key, i32 dictionary) {
  return buffer == nullptr ? TextOf(key, dictionary) : CopiedText(buffer, size, key, dictionary);
}
