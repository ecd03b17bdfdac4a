// What the order file reader needs of an XML parser: start tags with their
// attributes, end tags and text, each with its line, from a document read
// as UTF-8. Linux reads with expat, Windows with the platform's XmlLite.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace devhost::import {

using XmlAttributes = std::vector<std::pair<std::string, std::string>>;  // UTF-8

class XmlEvents {
 public:
  virtual ~XmlEvents() = default;
  virtual void Start(const std::string& name, const XmlAttributes& attributes, int line) = 0;
  virtual void End(int line) = 0;
  virtual void Text(const std::string& text, int line) = 0;
  // True when the reader should stop (the document is refused).
  virtual bool Stopped() const = 0;
};

// Parses the whole document; false with the parser's reason, line and
// column when it is not well-formed (or not UTF-8).
bool ParseXml(const std::string& bytes, XmlEvents& events, std::string* error);

}  // namespace devhost::import
