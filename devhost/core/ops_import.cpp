// The host's universal import (docs/orders.md).
//
// SaveImportDefinition (record, name): keeps the 1633 bytes as
//   "definitions/<name>.def" in the installation folder; 0, or -1 when there
//   is no record, the name is not a plain file name or the file cannot be
//   written.
// RunUniversalImport (silent, name, mode, 0, 0, 0, 0): imports the order
//   file named by the saved definition into the store and shows the summary
//   (unless silent); the mode bits are recorded, not interpreted. Returns the
//   number of orders imported, or -1 when the definition was never saved.
#include <cstdio>

#include "devhost/core/codepage.h"
#include "devhost/core/import/definitions.h"
#include "devhost/core/import/import_journal.h"
#include "devhost/core/import/universal_import.h"
#include "devhost/core/operations.h"
#include "devhost/core/ui/terminal.h"
#include "devhost/core/ui/transcript.h"
#include "devhost/core/ui/windows.h"

namespace {

constexpr const char* kSummaryTitle = "Import uniwersalny";

}  // namespace

DEVHOST_OP i32 torlen_SaveImportDefinition(const void* definition, const char* name) {
  const std::string given = name != nullptr ? name : "";
  if (definition == nullptr) {
    std::fprintf(stderr, "devhost: SaveImportDefinition: no record for \"%s\"\n", given.c_str());
    return -1;
  }
  const auto* bytes = static_cast<const unsigned char*>(definition);
  devhost::import::SavedDefinitionCalls().push_back(
      {given, devhost::import::DefinitionBytes(bytes, bytes + devhost::import::kDefinitionSize)});
  std::string error;
  if (!devhost::import::SaveDefinition(given, bytes, &error)) {
    std::fprintf(stderr, "devhost: SaveImportDefinition: %s\n", error.c_str());
    return -1;
  }
  return 0;
}

DEVHOST_OP i32 torlen_RunUniversalImport(i32 silent, const char* name, i32 mode, i32 a, i32 b, i32 c, i32 d) {
  devhost::import::ImportRunCall call;
  call.silent = silent;
  call.definition = name != nullptr ? name : "";
  call.mode = mode;
  call.extra[0] = a, call.extra[1] = b, call.extra[2] = c, call.extra[3] = d;
  std::string error;
  std::optional<devhost::import::DefinitionBytes> definition = devhost::import::LoadDefinition(call.definition, &error);
  i32 result = -1;
  if (!definition) {
    call.summary = error + "\n";
  } else {
    devhost::import::ImportSummary summary = devhost::import::ImportWithDefinition(*definition);
    call.order_file_present = summary.order_file_present;
    call.summary = summary.text;
    result = summary.imported;
  }
  const std::string host_text = devhost::Utf8ToHost(call.summary);
  if (silent != 0) {
    devhost::ui::DrawNote("(universal import) " + call.summary);
  } else {
    devhost::ui::ShowOkWindow("import-summary", kSummaryTitle, host_text, 0, result, true);
  }
  devhost::import::ImportRunCalls().push_back(std::move(call));
  return result;
}
