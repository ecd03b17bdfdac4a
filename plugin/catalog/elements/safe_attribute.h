// A host text made safe for a double-quoted attribute, in a buffer of its
// own (text/xml_safe.h): a text that needs nothing is copied unchanged.
#pragma once

#include <cstddef>

#include "text/xml_safe.h"

namespace shoplink::catalog {

template <std::size_t Length>
class Attribute {
 public:
  explicit Attribute(const char* value) { text::XmlSafeAttribute(value != nullptr ? value : "", buffer_); }
  const char* c_str() const { return buffer_; }

 private:
  char buffer_[text::XmlSafeBufferSize(Length)];
};

// The longest dictionary text the writers take.
inline constexpr std::size_t kDictionaryTextLength = 255;

}  // namespace shoplink::catalog
