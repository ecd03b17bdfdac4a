// Test support: a document read back with a real XML parser (expat), as a
// small tree of elements, so that tests check well-formedness and the exact
// values a shop's parser would see.
#pragma once

#include <expat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace shoplink::testing {

struct XmlElement {
  std::string name;
  std::vector<std::pair<std::string, std::string>> attributes;  // in document order
  std::string text;                                             // character data, CDATA included
  std::vector<XmlElement> children;

  // The attribute's value, or null when the element has none of that name.
  const std::string* Attribute(const std::string& attribute) const {
    for (const auto& [key, value] : attributes) {
      if (key == attribute) return &value;
    }
    return nullptr;
  }
  // The attribute's value, or "<missing>".
  std::string operator[](const std::string& attribute) const {
    const std::string* value = Attribute(attribute);
    return value ? *value : "<missing>";
  }
  std::vector<std::string> AttributeNames() const {
    std::vector<std::string> names;
    for (const auto& attribute : attributes) names.push_back(attribute.first);
    return names;
  }
};

// Parses a whole UTF-8 document. False with expat's message and line in
// `error` when it is not well-formed.
inline bool ParseXml(const std::string& document, XmlElement* root, std::string* error) {
  struct State {
    std::vector<XmlElement*> open;
    XmlElement* root;
    bool have_root = false;
  } state{{}, root};
  *root = XmlElement{};
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &state);
  XML_SetElementHandler(
      parser,
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        auto* s = static_cast<State*>(data);
        XmlElement* element;
        if (s->open.empty()) {
          element = s->root;
        } else {
          s->open.back()->children.emplace_back();
          element = &s->open.back()->children.back();
        }
        element->name = name;
        for (const XML_Char** a = attributes; *a != nullptr; a += 2) element->attributes.emplace_back(a[0], a[1]);
        s->open.push_back(element);
      },
      [](void* data, const XML_Char*) { static_cast<State*>(data)->open.pop_back(); });
  XML_SetCharacterDataHandler(parser, [](void* data, const XML_Char* text, int length) {
    auto* s = static_cast<State*>(data);
    if (!s->open.empty()) s->open.back()->text.append(text, static_cast<std::size_t>(length));
  });
  const bool ok = XML_Parse(parser, document.data(), static_cast<int>(document.size()), 1) == XML_STATUS_OK;
  if (!ok && error) {
    *error = std::string(XML_ErrorString(XML_GetErrorCode(parser))) + " at line " +
             std::to_string(XML_GetCurrentLineNumber(parser)) + ", column " +
             std::to_string(XML_GetCurrentColumnNumber(parser));
  }
  XML_ParserFree(parser);
  return ok;
}

// A fragment of elements framed as a document: the declaration, a root and
// a section element around it.
inline std::string FramedDocument(const std::string& fragment, const std::string& section = "sekcja") {
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<katalog>\n<" + section + ">\n" + fragment + "</" + section +
         ">\n</katalog>\n";
}

// Parses a framed fragment and returns the section's elements; fails the
// test (through the returned flag) when it is not well-formed.
inline bool ParseFragment(const std::string& fragment, std::vector<XmlElement>* elements, std::string* error) {
  XmlElement root;
  if (!ParseXml(FramedDocument(fragment), &root, error)) return false;
  *elements = root.children.empty() ? std::vector<XmlElement>{} : root.children.front().children;
  return true;
}

// The schema in docs/schemas for a document the plug-in writes, by the
// document's file name; empty for a name without one.
inline std::string SchemaFor(const std::string& name) {
  static const std::pair<std::regex, std::string> kSchemas[] = {
      {std::regex("data\\.xml"), "data.xsd"},
      {std::regex("towary\\.xml"), "towary.xsd"},
      {std::regex("upd\\.xml"), "upd.xsd"},
      {std::regex("Cennik([1-9]|10)\\.xml"), "cennik.xsd"},
      {std::regex("product\\.xml"), "product.xsd"},
      {std::regex("kontrahent\\.xml"), "kontrahent.xsd"},
      {std::regex("zamowienia\\.(txt|xml)"), "orders.xsd"},
  };
  for (const auto& [pattern, schema] : kSchemas) {
    if (std::regex_match(name, pattern)) return schema;
  }
  return {};
}

// Checks a whole document against the schema of its file name with xmllint
// (libxml2-utils). True when it fits or the name has no schema; false with
// xmllint's report in `error` otherwise.
inline bool FitsItsSchema(const std::string& document, const std::string& name, std::string* error) {
  const std::string schema = SchemaFor(name);
  if (schema.empty()) return true;
  const std::filesystem::path copy =
      std::filesystem::temp_directory_path() / ("schema-check-" + std::to_string(::getpid()) + "-" + name);
  std::ofstream(copy, std::ios::binary) << document;
  const std::string command =
      "xmllint --noout --schema '" SHOPLINK_SCHEMA_DIR "/" + schema + "' '" + copy.string() + "' 2>&1";
  std::string report;
  FILE* run = ::popen(command.c_str(), "r");
  if (run != nullptr) {
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, run) != nullptr) report += buffer;
  }
  const int status = run != nullptr ? ::pclose(run) : -1;
  std::filesystem::remove(copy);
  if (status == 0) return true;
  if (error) *error = report.empty() ? "xmllint could not be run" : report;
  return false;
}

}  // namespace shoplink::testing
