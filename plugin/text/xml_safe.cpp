#include "text/xml_safe.h"

#include <cstring>

namespace shoplink::text {
namespace {

// Appends `length` bytes when they fit with the terminating NUL; false (and
// nothing appended) when they do not.
bool Append(std::span<char> buffer, std::size_t* used, const char* piece, std::size_t length) {
  if (*used + length >= buffer.size()) return false;
  std::memcpy(buffer.data() + *used, piece, length);
  *used += length;
  return true;
}

bool IsForbiddenControl(unsigned char byte) { return byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r'; }

// What an attribute needs for one byte: null for the byte itself, "" to drop it.
const char* AttributeReplacement(unsigned char byte) {
  switch (byte) {
    case '"':
      return "&quot;";
    case '<':
      return "&lt;";
    case '&':
      return "&amp;";
    case '\t':
      return "&#9;";
    case '\n':
      return "&#10;";
    case '\r':
      return "&#13;";
    default:
      return IsForbiddenControl(byte) ? "" : nullptr;
  }
}

}  // namespace

char* XmlSafeAttribute(const char* text, std::span<char> buffer) {
  if (buffer.empty()) return buffer.data();
  std::size_t used = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    const char* replacement = AttributeReplacement(static_cast<unsigned char>(*p));
    bool fits =
        replacement ? Append(buffer, &used, replacement, std::strlen(replacement)) : Append(buffer, &used, p, 1);
    if (!fits) break;
  }
  buffer[used] = '\0';
  return buffer.data();
}

char* XmlSafeCData(const char* text, std::span<char> buffer) {
  if (buffer.empty()) return buffer.data();
  static constexpr char kSplitEnd[] = "]]]]><![CDATA[>";
  std::size_t used = 0;
  for (const char* p = text; *p != '\0'; ++p) {
    bool fits = true;
    if (std::strncmp(p, "]]>", 3) == 0) {
      fits = Append(buffer, &used, kSplitEnd, sizeof kSplitEnd - 1);
      p += 2;
    } else if (!IsForbiddenControl(static_cast<unsigned char>(*p))) {
      fits = Append(buffer, &used, p, 1);
    }
    if (!fits) break;
  }
  buffer[used] = '\0';
  return buffer.data();
}

}  // namespace shoplink::text
