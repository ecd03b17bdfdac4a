// What a preview compares of two documents the plug-in wrote: the sections
// with their element counts, and the products by identifier with their
// attributes and photos. Documents are read with libexpat.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace devhost::preview {

using Attributes = std::vector<std::pair<std::string, std::string>>;  // in document order

struct OutlineProduct {
  // The identifier; a sale unit of the update, which carries its product's
  // identifier, adds its own symbol: "0000001 KAW-001-6".
  std::string id;
  Attributes attributes;
  std::vector<std::string> photos;  // "foto" and every "dod_obrazek" photo, non-empty, in order
};

struct DocumentOutline {
  // Each section (a child of the root without attributes) with the number of
  // elements it holds; elements that stand straight in the root (a price
  // list's products) are counted under their own name.
  std::vector<std::pair<std::string, int>> sections;
  std::vector<OutlineProduct> products;  // every "produkt", in document order
};

// Reads a whole UTF-8 document; false with the parser's message and line.
bool ReadDocumentOutline(const std::string& document, DocumentOutline* outline, std::string* error);

struct AttributeChange {
  std::string name;
  std::string before;  // "" with had_before false: the attribute is new
  std::string after;   // "" with has_after false: the attribute is gone
  bool had_before = true;
  bool has_after = true;
};

struct ProductChange {
  std::string id;
  std::vector<AttributeChange> attributes;
};

struct OutlineComparison {
  std::vector<std::string> added;    // identifiers, in the new document's order
  std::vector<std::string> removed;  // identifiers, in the old document's order
  std::vector<ProductChange> changed;
};

// Products matched by identifier; the first product of an identifier counts.
// Linear in the two documents.
OutlineComparison CompareOutlines(const DocumentOutline& before, const DocumentOutline& after);

}  // namespace devhost::preview
