// The order file read with the platform's XmlLite, loaded when first needed
// (no import library comes with the cross compiler).
#include <shlwapi.h>
#include <windows.h>
#include <xmllite.h>

#include <cstdio>

#include "devhost/core/import/xml_events.h"

namespace devhost::import {
namespace {

using CreateReaderFunction = HRESULT(WINAPI*)(REFIID, void**, IMalloc*);
using CreateInputFunction = HRESULT(WINAPI*)(IUnknown*, IMalloc*, LPCWSTR, BOOL, LPCWSTR, IXmlReaderInput**);

// Holds one COM reference and releases it when the scope ends, on early returns too. It must not
// be copied, or the reference would be released twice.
template <typename T>
struct Released {
  T* object = nullptr;
  ~Released() {
    if (object != nullptr) object->Release();
  }
};

// The first call measures, the second fills. Zero length returns early because the Windows call
// treats it as an error.
std::string Utf8(const WCHAR* text, UINT length) {
  if (length == 0) return "";
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(length), out.data(), size, nullptr, nullptr);
  return out;
}

std::string Failure(HRESULT result, IXmlReader* reader) {
  UINT line = 0;
  UINT column = 0;
  reader->GetLineNumber(&line);
  reader->GetLinePosition(&column);
  char text[96];
  std::snprintf(text, sizeof text, "not well-formed (XmlLite error 0x%08lX) (line %u, column %u)",
                static_cast<unsigned long>(result), line, column);
  return text;
}

}  // namespace

bool ParseXml(const std::string& bytes, XmlEvents& events, std::string* error) {
  // Loaded once per process and never unloaded; a failed load is remembered as well, so later
  // calls fail without trying again.
  static HMODULE module = LoadLibraryW(L"xmllite.dll");
  auto create_reader =
      module
          ? reinterpret_cast<CreateReaderFunction>(reinterpret_cast<void*>(GetProcAddress(module, "CreateXmlReader")))
          : nullptr;
  auto create_input = module ? reinterpret_cast<CreateInputFunction>(reinterpret_cast<void*>(
                                   GetProcAddress(module, "CreateXmlReaderInputWithEncodingName")))
                             : nullptr;
  if (create_reader == nullptr || create_input == nullptr) {
    *error = "the platform's XML reader (xmllite.dll) is not available";
    return false;
  }
  Released<IStream> stream{
      SHCreateMemStream(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<UINT>(bytes.size()))};
  Released<IXmlReader> reader;
  Released<IXmlReaderInput> input;
  // Each object goes straight into its holder, so when a later step fails the earlier ones are
  // still released.
  if (stream.object == nullptr ||
      FAILED(create_reader(__uuidof(IXmlReader), reinterpret_cast<void**>(&reader.object), nullptr)) ||
      FAILED(create_input(stream.object, nullptr, L"utf-8", FALSE, nullptr, &input.object))) {
    *error = "the platform's XML reader could not be started";
    return false;
  }
  // A document with a DOCTYPE makes Read fail and is reported as not well-formed.
  reader.object->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit);
  if (FAILED(reader.object->SetInput(input.object))) {
    *error = "the platform's XML reader could not be started";
    return false;
  }
  XmlNodeType type;
  HRESULT result;
  // Read gives S_OK for each node, S_FALSE at the end and a failure code for a fault, so the loop
  // ends both ways and the check after it tells them apart.
  while ((result = reader.object->Read(&type)) == S_OK) {
    // Taken before the walk over the attributes moves the reader, so that Start gets the element's
    // own line.
    UINT line = 0;
    reader.object->GetLineNumber(&line);
    const WCHAR* text = nullptr;
    UINT length = 0;
    if (type == XmlNodeType_Element) {
      reader.object->GetLocalName(&text, &length);
      const std::string name = Utf8(text, length);
      // Asked while the reader still stands on the element, before it moves to the attributes.
      const bool empty = reader.object->IsEmptyElement() != FALSE;
      XmlAttributes attributes;
      for (HRESULT at = reader.object->MoveToFirstAttribute(); at == S_OK; at = reader.object->MoveToNextAttribute()) {
        // The text belongs to the reader and lasts only until it moves, so each name and value is
        // converted at once.
        reader.object->GetLocalName(&text, &length);
        std::string attribute = Utf8(text, length);
        reader.object->GetValue(&text, &length);
        attributes.emplace_back(std::move(attribute), Utf8(text, length));
      }
      reader.object->MoveToElement();
      events.Start(name, attributes, static_cast<int>(line));
      // XmlLite reports no end node for an element like <a/>, so its End is sent here; the
      // receiver gets the same pairs as from expat.
      if (empty && !events.Stopped()) events.End(static_cast<int>(line));
    } else if (type == XmlNodeType_EndElement) {
      events.End(static_cast<int>(line));
    } else if (type == XmlNodeType_Text || type == XmlNodeType_CDATA || type == XmlNodeType_Whitespace) {
      // Whitespace between elements is passed on as text too; comments and processing instructions
      // are dropped.
      reader.object->GetValue(&text, &length);
      events.Text(Utf8(text, length), static_cast<int>(line));
    }
    // Stopping counts as success here: the receiver already knows why it refused the document.
    if (events.Stopped()) return true;
  }
  if (FAILED(result)) {
    *error = Failure(result, reader.object);
    return false;
  }
  return true;
}

}  // namespace devhost::import
