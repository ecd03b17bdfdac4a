/*
 * Turns an XML document into an outline in one expat pass, then compares two outlines in memory.
 * ReadDocumentOutline lends a Reader to the Start and End callbacks, which share the current depth
 * and the open product through it. CompareOutlines matches products by identifier through hash
 * containers and compares only their attributes, not sections or photos.
 */
#include "devhost/core/preview/document_outline.h"

#include <expat.h>

#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace devhost::preview {
namespace {

struct Reader {
  DocumentOutline* outline;
  int depth = 0;
  // Whether the root's child being read is a section (it has no attributes).
  bool in_section = false;
  // Null outside a product. While it is set, a nested "produkt" gets no entry of its own, though
  // its "dod_obrazek" photos go to the open product.
  OutlineProduct* product = nullptr;
  int product_depth = 0;
};

const std::string* Find(const Attributes& attributes, const char* name) {
  for (const auto& [key, value] : attributes) {
    if (key == name) return &value;
  }
  return nullptr;
}

void Start(void* data, const XML_Char* name, const XML_Char** attributes) {
  auto* r = static_cast<Reader*>(data);
  ++r->depth;
  const std::string tag = name;
  Attributes list;
  for (const XML_Char** a = attributes; *a != nullptr; a += 2) list.emplace_back(a[0], a[1]);
  auto& sections = r->outline->sections;
  // The root has depth 1. For <a><b><c/><c/></b></a> the section b starts at 0 here and ends at 2;
  // elements below depth 3 are not counted.
  if (r->depth == 2 && list.empty()) {
    sections.emplace_back(tag, 0);
    r->in_section = true;
  } else if (r->depth == 2) {
    // An element straight in the root (a price list's products): counted
    // under its own name.
    if (sections.empty() || sections.back().first != tag) sections.emplace_back(tag, 0);
    // Only neighbours share an entry: with attributes on each, produkt, produkt, x, produkt gives
    // produkt 2, x 1, produkt 1.
    ++sections.back().second;
    r->in_section = false;
  } else if (r->depth == 3 && r->in_section) {
    ++sections.back().second;
  }
  if (tag == "produkt" && r->product == nullptr) {
    OutlineProduct product;
    if (const std::string* id = Find(list, "id")) product.id = *id;
    const std::string* symbol = Find(list, "symbol");
    // Only the presence of "symbol_oryg" matters, even when it is empty; the text added is the
    // value of "symbol".
    if (Find(list, "symbol_oryg") != nullptr && symbol != nullptr) product.id += " " + *symbol;
    if (const std::string* photo = Find(list, "foto"); photo != nullptr && !photo->empty()) {
      product.photos.push_back(*photo);
    }
    // Moved only after the lookups above, because they search list.
    product.attributes = std::move(list);
    r->outline->products.push_back(std::move(product));
    r->product = &r->outline->products.back();
    r->product_depth = r->depth;
  } else if (tag == "dod_obrazek" && r->product != nullptr) {
    if (const std::string* photo = Find(list, "foto"); photo != nullptr && !photo->empty()) {
      r->product->photos.push_back(*photo);
    }
  }
}

void End(void* data, const XML_Char*) {
  auto* r = static_cast<Reader*>(data);
  // Compared before the decrement, so the product closes at the depth it opened with and the end
  // of an element inside it leaves it open.
  if (r->product != nullptr && r->depth == r->product_depth) r->product = nullptr;
  --r->depth;
}

}  // namespace

bool ReadDocumentOutline(const std::string& document, DocumentOutline* outline, std::string* error) {
  *outline = DocumentOutline{};
  // The products vector must not move while a product is open: reserve by
  // the count of start tags, an upper bound.
  std::size_t tags = 0;
  // This also matches longer names such as <produkty, which merely reserves more room than needed.
  for (std::size_t at = document.find("<produkt"); at != std::string::npos; at = document.find("<produkt", at + 1)) {
    ++tags;
  }
  outline->products.reserve(tags);
  std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"), XML_ParserFree);
  if (!parser) {
    *error = "out of memory";
    return false;
  }
  Reader reader{outline};
  XML_SetUserData(parser.get(), &reader);
  XML_SetElementHandler(parser.get(), Start, End);
  // The final 1 says that the whole text is here, so a document cut short is an error. On failure
  // the outline keeps what was read before it.
  if (XML_Parse(parser.get(), document.data(), static_cast<int>(document.size()), 1) != XML_STATUS_OK) {
    *error = std::string(XML_ErrorString(XML_GetErrorCode(parser.get()))) + " at line " +
             std::to_string(XML_GetCurrentLineNumber(parser.get()));
    return false;
  }
  return true;
}

OutlineComparison CompareOutlines(const DocumentOutline& before, const DocumentOutline& after) {
  OutlineComparison comparison;
  std::unordered_map<std::string, const OutlineProduct*> old_products;
  // emplace leaves an existing key alone, so the first product of an identifier stays; the
  // pointers lead into before, which must outlive the map.
  for (const OutlineProduct& product : before.products) old_products.emplace(product.id, &product);
  std::unordered_set<std::string> seen;
  for (const OutlineProduct& product : after.products) {
    if (!seen.insert(product.id).second) continue;
    auto found = old_products.find(product.id);
    if (found == old_products.end()) {
      comparison.added.push_back(product.id);
      continue;
    }
    ProductChange change{product.id, {}};
    const Attributes& old_attributes = found->second->attributes;
    // Going from a=1, b=2 to b=3, c=4 reports b changed and c new here, and a gone in the next
    // loop. Attribute order alone is no change.
    for (const auto& [name, value] : product.attributes) {
      const std::string* old_value = Find(old_attributes, name.c_str());
      if (old_value == nullptr) {
        change.attributes.push_back({name, "", value, false, true});
      } else if (*old_value != value) {
        change.attributes.push_back({name, *old_value, value, true, true});
      }
    }
    for (const auto& [name, value] : old_attributes) {
      if (Find(product.attributes, name.c_str()) == nullptr)
        change.attributes.push_back({name, value, "", true, false});
    }
    if (!change.attributes.empty()) comparison.changed.push_back(std::move(change));
  }
  for (const OutlineProduct& product : before.products) {
    // The address test lets only the first of several old products with one identifier through, so
    // a removed identifier is listed once.
    if (seen.count(product.id) == 0 && old_products.at(product.id) == &product)
      comparison.removed.push_back(product.id);
  }
  return comparison;
}

}  // namespace devhost::preview
