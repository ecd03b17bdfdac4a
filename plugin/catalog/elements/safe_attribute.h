// A host text made safe for a double-quoted attribute, in a buffer of its
// own (text/xml_safe.h): a text that needs nothing is copied unchanged.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/escape.h"
#include "text/xml_safe.h"

namespace shoplink::catalog {

// Asks an Attribute to clean its text with text::BlankMarkup first, in the
// same pass (text::BlankMarkupAttribute): the text is cleaned in place.
struct BlankMarkupFirst {};
inline constexpr BlankMarkupFirst kBlankMarkupFirst{};

template <std::size_t Length>
class Attribute {
 public:
  explicit Attribute(const char* value)
      : length_(text::XmlSafeAttribute(value != nullptr ? value : "", buffer_).size()) {}
  Attribute(BlankMarkupFirst, char* value) : length_(text::BlankMarkupAttribute(value, buffer_).size()) {}

  // The safe text with its length, which a writer can take without a
  // search for the NUL.
  std::string_view view() const { return {buffer_, length_}; }

 private:
  char buffer_[text::XmlSafeBufferSize(Length)];
  std::size_t length_;
};

// The longest dictionary text the writers take.
inline constexpr std::size_t kDictionaryTextLength = 255;

}  // namespace shoplink::catalog
