/*
 * Feeds a whole document to expat in one call and passes its start, end and text callbacks on as
 * XmlEvents. The callbacks reach the parser and the receiver through a Context on ParseXml's
 * stack. A receiver that asks to stop is no parse failure: ParseXml then returns true and leaves
 * the error alone.
 */
#include <expat.h>

#include "devhost/core/import/xml_events.h"

namespace devhost::import {
namespace {

struct Context {
  XML_Parser parser;
  XmlEvents* events;
  int Line() const { return static_cast<int>(XML_GetCurrentLineNumber(parser)); }
  // XML_FALSE ends the parse for good; XML_Parse then reports an error status, which ParseXml
  // tells from a real fault by asking Stopped again.
  void StopIfAsked() {
    if (events->Stopped()) XML_StopParser(parser, XML_FALSE);
  }
};

}  // namespace

bool ParseXml(const std::string& bytes, XmlEvents& events, std::string* error) {
  Context context{XML_ParserCreate("UTF-8"), &events};
  XML_SetUserData(context.parser, &context);
  XML_SetElementHandler(
      context.parser,
      [](void* data, const XML_Char* name, const XML_Char** attributes) {
        auto* c = static_cast<Context*>(data);
        XmlAttributes list;
        // Expat gives names and values in turn, ended by a null pointer.
        for (const XML_Char** a = attributes; *a != nullptr; a += 2) list.emplace_back(a[0], a[1]);
        c->events->Start(name, list, c->Line());
        c->StopIfAsked();
      },
      [](void* data, const XML_Char*) {
        auto* c = static_cast<Context*>(data);
        c->events->End(c->Line());
        c->StopIfAsked();
      });
  XML_SetCharacterDataHandler(context.parser, [](void* data, const XML_Char* text, int length) {
    auto* c = static_cast<Context*>(data);
    c->events->Text(std::string(text, static_cast<std::size_t>(length)), c->Line());
  });
  const XML_Status status = XML_Parse(context.parser, bytes.data(), static_cast<int>(bytes.size()), XML_TRUE);
  bool ok = true;
  // Expat counts columns from 0, hence the 1 added for the message.
  if (status != XML_STATUS_OK && !events.Stopped()) {
    *error = std::string(XML_ErrorString(XML_GetErrorCode(context.parser))) + " (line " +
             std::to_string(XML_GetCurrentLineNumber(context.parser)) + ", column " +
             std::to_string(XML_GetCurrentColumnNumber(context.parser) + 1) + ")";
    ok = false;
  }
  XML_ParserFree(context.parser);
  return ok;
}

}  // namespace devhost::import
