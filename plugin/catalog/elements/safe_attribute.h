// A host text made safe for a double-quoted attribute, in a buffer of its
// own (text/xml_safe.h): a text that needs nothing is copied unchanged.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "text/escape.h"
#include "text/piece_format.h"
#include "text/xml_safe.h"

namespace shoplink::catalog {

// Asks an Attribute to clean its text with text::BlankMarkup first, in the
// same pass (text::BlankMarkupAttribute): the text is cleaned in place.
struct BlankMarkupFirst {};
inline constexpr BlankMarkupFirst kBlankMarkupFirst{};

// Says that an Attribute's text lies in a field that holds the text's NUL
// (a record's text once terminated, a collector's buffer), of Length bytes
// unless given, so that the field may be read a word at a time.
struct InField {};
inline constexpr InField kInField{};

template <std::size_t Length>
class Attribute {
 public:
  // An empty text (a field left blank, as many are) is taken here: the
  // filters make nothing of it, and the host's trim is not asked.
  explicit Attribute(const char* value) {
    if (value == nullptr || value[0] == '\0') {
      Empty();
    } else {
      length_ = text::XmlSafeAttribute(value, buffer_, &plain_).size();
    }
  }
  Attribute(InField, std::span<const char> field) {
    if (field[0] == '\0') {
      Empty();
    } else {
      length_ = text::XmlSafeAttributeInField(field, buffer_, &plain_).size();
    }
  }
  Attribute(InField, const char* value) : Attribute(kInField, std::span<const char>(value, Length)) {}
  Attribute(BlankMarkupFirst, char* value) {
    if (value[0] == '\0') {
      Empty();
    } else {
      length_ = text::BlankMarkupAttribute(value, buffer_, &plain_).size();
    }
  }

  // The safe text with its length, which a writer can take without a
  // search for the NUL, in a buffer a short text is copied from whole.
  text::PaddedText view() const { return {buffer_, length_, plain_}; }

 private:
  void Empty() {
    buffer_[0] = '\0';
    plain_ = true;
    length_ = 0;
  }

  static constexpr std::size_t kSize = text::XmlSafeBufferSize(Length);
  char buffer_[kSize > text::PaddedText::kReach ? kSize : text::PaddedText::kReach];
  bool plain_;
  std::size_t length_;
};

// The longest dictionary text the writers take.
inline constexpr std::size_t kDictionaryTextLength = 255;

}  // namespace shoplink::catalog
